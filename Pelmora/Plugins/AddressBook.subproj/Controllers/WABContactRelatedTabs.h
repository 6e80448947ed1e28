#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QStackedWidget;
class WTKNMNavigationBar;

// The panes under the contact list that show what the selected contacts
// take part in: the tasks and the events of the contacts. Each pane is the
// tab of another module, found by its class name ("WABTaskForContactController",
// "WABEventForContactController"); it is asked for its `displayView` the
// first time it is shown and given the selected contacts' unique ids
// (`updateTasksWithContacts`, `updateEventsWithContacts`) while it is shown.
// A module that is not there leaves its button disabled.
class WABContactRelatedTabs : public QWidget
{
    Q_OBJECT

public:
    static inline const QString tabKey = QStringLiteral("ContactTabIdentifier");

    explicit WABContactRelatedTabs(QWidget *parent = nullptr);
    ~WABContactRelatedTabs() override;

    // The tab of the saved identifier (the tasks for any other value), once.
    void startTabViews();
    void showTab(int index);
    int shownTab() const { return m_shown; }
    WTKNMNavigationBar *navigationBar() const { return m_bar; }
    QWidget *tabView(int index) const;

    // The contacts selected in the list, by unique id.
    void setContacts(const QStringList &contactIds);

    // The tab of a saved identifier: 1 the events, 0 the tasks otherwise.
    static int tabForIdentifier(const QString &identifier);

private:
    void updateShownTab();

    WTKNMNavigationBar *m_bar = nullptr;
    QStackedWidget *m_stack = nullptr;
    QPointer<QWidget> m_views[2];
    QStringList m_contacts;
    int m_shown = -1;
    bool m_started = false;
};
