#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>

class QAction;
class QMenu;
class WABMainWindow;
class WABModuleSwitcher;

// What the main window controller does for the window's controls: the
// search field (search, syntax and case settings per module, show a text
// without searching), menu validation for the module shown, the sharing and
// search menus as they open, the toolbar label toggle and customisation, and
// the toolbar buttons kept in step with the windows they open.
class WABMainWindowCommands : public QObject
{
    Q_OBJECT

public:
    WABMainWindowCommands(WABMainWindow *window, WABModuleSwitcher *switcher, QObject *parent = nullptr);
    ~WABMainWindowCommands() override;

    // Search field.
    void searchActivated();
    void searchSyntaxActivated(QAction *item);
    void resetSearch();
    void tintin(const QString &text);
    void setSearchFieldEnabled(bool enabled);
    void findActivated();
    void refreshSearchMenu();

    // Menus.
    bool validateMenuItem(QAction *item);
    void refreshSharingMenu();
    void hideToolbarLabelActivated();
    void customizeToolbarActivated();
    // The label setting at start: icons only when "3.6_HideToolbarLabels" is set.
    void applyStoredLabelSetting();

    // The sharing services running; the sharing button shows connected while any is.
    void sharingServiceStatusDidChange(const void *service, bool activated);
    int activeSharingServiceCount() const { return int(m_activeSharingServices.size()); }

    // Turns a toolbar button on or off (the windows it opens came or went).
    void setButtonOn(const QString &identifier, bool on);

private:
    void observeNotifications();

    QPointer<WABMainWindow> m_window;
    QPointer<WABModuleSwitcher> m_switcher;
    QSet<const void *> m_activeSharingServices;
};
