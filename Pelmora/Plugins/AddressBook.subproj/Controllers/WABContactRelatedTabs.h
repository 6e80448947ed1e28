#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QStackedWidget;
class WTKNMNavigationBar;

// The panes under the contact list that show what the selected contacts
// take part in: the tasks, the events and the communications of the
// contacts. Each pane is the tab of another module, found by its class name
// ("WABTaskForContactController", "WABEventForContactController",
// "WABComCenterForContactController"); it is asked for its `displayView` the
// first time it is shown and given the selected contacts' unique ids
// (`updateTasksWithContacts`, `updateEventsWithContacts`,
// `displayRecordsForContactUIDs`, the last once the current event is over)
// while it is shown. Its identifier kept under "ContactTabIdentifier" is the
// class name, "ComCenter" for the communications.
// A module that is not there leaves its button disabled. The list adds
// panes of its own (the contact's file attachments) with `addTab`.
class WABContactRelatedTabs : public QWidget
{
    Q_OBJECT

public:
    static inline const QString tabKey = QStringLiteral("ContactTabIdentifier");

    explicit WABContactRelatedTabs(QWidget *parent = nullptr);
    ~WABContactRelatedTabs() override;

    // A pane of the list's own, its tab showing the title (the short title
    // when narrow) beside the picture of that name (WABTabviewArtwork): its
    // view is made when first shown, and `update` is called with the
    // selected contacts while it is shown. Returns its index, which is also
    // its tab's tag.
    int addTab(const QString &title, const QString &shortTitle, const QString &imageName, const QString &identifier,
               std::function<QWidget *()> makeView, std::function<void(const QStringList &)> update);

    // The tab of the saved identifier (the tasks for any other value), once,
    // and not after a tab was shown by showTab.
    void startTabViews();
    void showTab(int index);
    int shownTab() const { return m_shown; }
    // Whether the update now running is that of a tab being shown (rather
    // than of a change of the selected contacts).
    bool isShowingTab() const { return m_showing; }
    WTKNMNavigationBar *navigationBar() const { return m_bar; }
    QWidget *tabView(int index) const;

    // The contacts selected in the list, by unique id.
    void setContacts(const QStringList &contactIds);
    // At quit: the modules' tabs that were shown store their layout (a
    // tab may hear it twice, from its own module too).
    void applicationIsTerminating();

    // The tab of a saved identifier: 1 the events, 2 the communications, 0
    // the tasks otherwise (or a tab added by the list, under its identifier).
    int tabForIdentifier(const QString &identifier) const;

private:
    struct Tab
    {
        QString identifier;
        QString className;          // a module's tab: its controller's class
        const char *quit = nullptr; // what its controller is told at quit
        std::function<void(bool)> setShown; // told when its view is shown or leaves
        std::function<QWidget *()> makeView;
        std::function<void(const QStringList &)> update;
        QPointer<QWidget> view;
        bool owned = false; // a module's view is given back to it, the list's own stays here
    };
    int appendTab(const QString &title, const QString &shortTitle, const QString &imageName, Tab tab, bool enabled);
    void updateShownTab();

    WTKNMNavigationBar *m_bar = nullptr;
    QStackedWidget *m_stack = nullptr;
    QList<Tab> m_tabs;
    QStringList m_contacts;
    int m_shown = -1;
    bool m_showing = false;
    bool m_started = false;
};
