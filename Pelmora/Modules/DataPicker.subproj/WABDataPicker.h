#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QPropertyAnimation;
class QStackedWidget;
class QWidget;
class WBRKEventManager;
class WBRKTodoManager;
class WTKTRNavigationBar;

// The data picker: a floating panel with four tabs (contacts, tasks, events,
// communications), each the list of another module's picker, from which
// records are dragged onto project steps and e-mail recipients. The panel
// fades in and out; "WABDataPickerVisible" remembers whether it is open, and
// its opening and closing are announced ("WABDataPickerWillShowWindow…",
// "…DidShowWindow…", "…WillCloseWindowNotification").
class WABDataPicker : public QObject
{
    Q_OBJECT
public:
    static WABDataPicker *sharedInstance();
    explicit WABDataPicker(QObject *parent = nullptr);
    ~WABDataPicker() override;

    // The tabs' identifiers, in order: "contact", "task", "event", "com".
    static QStringList tabIdentifiers();
    static QString titleForTab(const QString &identifier);

    Q_INVOKABLE void showPickerWindow();
    // Any other identifier changes nothing.
    Q_INVOKABLE void showTabWithIdentifier(const QString &identifier);
    // The contacts tab, listing the contacts that have an e-mail address.
    Q_INVOKABLE void selectEmailContactsItem();
    // The close button and the close box: fade out, then close.
    Q_INVOKABLE void pickerCloseActivated();
    bool isVisible() const { return m_visible; }

    QWidget *pickerWindow() const { return m_window; }
    // The row of tab buttons (nullptr before the panel is first shown).
    WTKTRNavigationBar *pickerNavView() const { return m_navigation; }
    QString currentTabIdentifier() const;
    // The content of a tab once it was shown (nullptr before).
    QWidget *tabView(const QString &identifier) const;

    // The task and event stores the pickers list; by default those of the
    // tasks and events modules.
    void setTodoManagerProvider(std::function<WBRKTodoManager *()> provider) { m_todoManager = std::move(provider); }
    void setEventManagerProvider(std::function<WBRKEventManager *()> provider) { m_eventManager = std::move(provider); }
    // The length of a fade in milliseconds.
    void setFadeDuration(int milliseconds);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadWindow();
    void closePanelForGood();
    void windowWillClose();

    QPointer<QWidget> m_window;
    QStackedWidget *m_tabs = nullptr;
    WTKTRNavigationBar *m_navigation = nullptr;
    QStringList m_shownTabs;
    QPropertyAnimation *m_fade = nullptr;
    bool m_visible = false;
    bool m_closing = false;
    int m_fadeDuration = 250;
    std::function<WBRKTodoManager *()> m_todoManager;
    std::function<WBRKEventManager *()> m_eventManager;
};
