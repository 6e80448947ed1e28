#pragma once

#include "WCKPerson.h"

#include "platform/ui/Alert.h"
#include "platform/ui/HelpProvider.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class QAction;
class QMenu;
class QMenuBar;

// The application's delegate: prepares the process-wide settings before any
// store opens, drives the launch, queues the files and URLs handed over while
// launching and opens them at once afterwards, and answers help URLs.
// Found by modules as the service "WABMenuController".
class WABMenuController : public QObject, public platform::HelpProvider
{
    Q_OBJECT

public:
    static WABMenuController *sharedInstance();
    static void resetSharedInstance(); // tests

    // Defaults from the "UserDefaults" resource, the "3_SyncEnabled"
    // migration and the Communications folder.
    static void prepareDefaults();
    // Empties (or creates) the private temporary folder; run only once this
    // process is the single instance. A folder that is a link or belongs to
    // another user is refused: false, with *error.
    static bool prepareTemporaryFolder(QString *error = nullptr);
    // What a later launch tells before it ends when the running copy does
    // not take its files and URLs: another copy holds the databases.
    static platform::AlertRequest anotherInstanceRunningAlert();
    // Sets the first-run flag when the data folder does not exist yet, then
    // copies the previous contact product's data folder ("NV4Contact" beside
    // it) in its place when there is one and the data folder is still missing.
    static void checkFirstRun();
    // Has the helper give the stores up and starts reading the address book
    // while the launch goes on; run once this process is the single instance,
    // after checkFirstRun(). A launch without it does both when it finishes.
    static void openStoresAhead();

    ~WABMenuController() override;

    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    // Seconds before the queued files are replayed (tests shorten it).
    void setReplayDelay(int milliseconds);

    // Files and URLs handed to the program: queued while launching, opened
    // at once afterwards (several at a time are imported together).
    void openFilesAndUrls(const QStringList &files, const QStringList &urls);
    Q_INVOKABLE bool openFile(const QString &path);
    Q_INVOKABLE void openURL(const QString &url);
    // A launch with nothing to open while running: show the main window.
    void reopen();

    bool isLaunching() const;
    Q_INVOKABLE void addFileToOpenPathes(const QString &path);
    Q_INVOKABLE void addURLToOpenPathes(const QString &url);
    Q_INVOKABLE QStringList fileToOpenPathes() const;
    Q_INVOKABLE QStringList urlToOpenPathes() const;

    Q_INVOKABLE QObject *activeSubController() const;
    Q_INVOKABLE void setActiveSubController(QObject *controller);

    // The help page of a key from the "HelpURLs" resource; only http and
    // https addresses are answered.
    Q_INVOKABLE QUrl helpURLForKey(const QString &key) const override;
    Q_INVOKABLE void openHelpURL(const QUrl &url) override;
    static QUrl helpURLFromTable(const QVariantMap &table, const QString &key);

    // The main menu: the dynamic menus of the bar are rebuilt as they open.
    void attachMainMenu(QMenuBar *bar);
    // Rebuilds one of the dynamic menus (category, export, plug-ins, send
    // mail); any other menu is left alone.
    Q_INVOKABLE void menuNeedsUpdate(QMenu *menu);
    // The main menu's items are validated by the main window controller.
    Q_INVOKABLE bool validateMenuItem(QAction *item);
    // The contacts selected in the shown module (its selectedContactUniqueIds).
    QList<WCKPersonPtr> selectedContactsOfActiveModule() const;
    // Process names whose running copy the day-board commands need (tests).
    static void setHelperRunningCheck(bool (*check)());

    // Menu commands (the responder chain's last link). Each takes the menu
    // item or control as sender.
public Q_SLOTS:
    // File > Send Mail when no list of the shown module takes it: a
    // template item writes from the template to the contacts of the
    // module's selection (or to nobody yet); "Without Template" needs them.
    void sendMailTo(QObject *sender);
    void export_(QObject *sender);
    void exportAll(QObject *sender);
    void hideToolbarLabelActivated(QObject *sender);
    void customizeToolbarActivated(QObject *sender);
    void todayActivated(QObject *sender);
    void allPeriodActivated(QObject *sender);
    void monthPeriodActivated(QObject *sender);
    void weekPeriodActivated(QObject *sender);
    void dayPeriodActivated(QObject *sender);
    // The period items of the Tasks and Events menus: the module comes
    // forward and shows the period the item carries ("periodMode").
    void taskPeriodMenuItemActivated(QObject *sender);
    void eventPeriodMenuItemActivated(QObject *sender);
    void nextYear(QObject *sender);
    void previousYear(QObject *sender);
    void nextMonth(QObject *sender);
    void previousMonth(QObject *sender);
    void contactViewMenuItemActivated(QObject *sender);
    void taskViewMenuItemActivated(QObject *sender);
    void eventViewMenuItemActivated(QObject *sender);
    void comViewMenuItemActivated(QObject *sender);
    void projectViewMenuItemActivated(QObject *sender);
    void aboutMenuItemActivated(QObject *sender);
    void assistantMenuItemActivated(QObject *sender);
    void prefMenuItemActivated(QObject *sender);
    void terminate(QObject *sender);
    void newCardMenuItemActivated(QObject *sender);
    void newGroupMenuItemActivated(QObject *sender);
    void newEnterpriseGroupMenuItemActivated(QObject *sender);
    void newSmartGroupMenuItemActivated(QObject *sender);
    void newTaskMenuItemActivated(QObject *sender);
    void newEventMenuItemActivated(QObject *sender);
    void newSmartTaskFilterMenuItemActivated(QObject *sender);
    void newSmartEventFilterMenuItemActivated(QObject *sender);
    void newSmartComFilterMenuItemActivated(QObject *sender);
    void newSmartProjectFilterMenuItemActivated(QObject *sender);
    void newCalendarSubscribeMenuItemActivated(QObject *sender);
    void newComChatMenuItemActivated(QObject *sender);
    void newComFaxMenuItemActivated(QObject *sender);
    void newComMailingMenuItemActivated(QObject *sender);
    void newComCallMenuItemActivated(QObject *sender);
    void newComSmsMenuItemActivated(QObject *sender);
    void newProjectMenuItemActivated(QObject *sender);
    void newMessageMenuItemActivated(QObject *sender);
    void newEmailingMessageMenuItemActivated(QObject *sender);
    void newEmailTemplateMenuItemActivated(QObject *sender);
    void exportGroupMenuItemActivated(QObject *sender);
    void importContacts(QObject *sender);
    void importTasks(QObject *sender);
    // The open panel for calendar files (.ics, .vcs), then their import.
    void importICalMenuItemActivated(QObject *sender);
    // Syncs the server accounts' collections (or opens the Accounts pane).
    void syncNowMenuItemActivated(QObject *sender);
    void backupDBMenuItemActivated(QObject *sender);
    void restoreDBMenuItemActivated(QObject *sender);
    void findMenuItemActivated(QObject *sender);
    void multipleEditContactMenuItemActivated(QObject *sender);
    void editGroupMenuItemActivated(QObject *sender);
    void deleteGroupMenuItemActivated(QObject *sender);
    void showContactsAsMenuItemActivated(QObject *sender);
    void showEventsAsMenuItemActivated(QObject *sender);
    void showMyCardMenuItemActivated(QObject *sender);
    void mainWindowMenuItemActivated(QObject *sender);
    void arrangeInFront(QObject *sender);
    void showCategoryInspectorMenuItemActivated(QObject *sender);
    void showDataPickerMenuItemActivated(QObject *sender);
    void showMergePanelMenuItemActivated(QObject *sender);
    void showSunslateMenuItemActivated(QObject *sender);
    void showQuickTaskMenuItemActivated(QObject *sender);
    void showSubscribeMenuItemActivated(QObject *sender);
    void showEmailTemplateMenuItemActivated(QObject *sender);
    void showHelpActivated(QObject *sender);
    void showProductPageActivated(QObject *sender);
    void showForumActivated(QObject *sender);
    void showFeedbackActivated(QObject *sender);
    void showConsoleLogActivated(QObject *sender);
    void searchSyntaxActivated(QObject *sender);
    void openPrefWithSharingClient(QObject *sender);

public:
    // The console log: this program's own log of the last 12 hours,
    // written into the private temporary folder. Empty with *error on failure.
    static QString writeConsoleLog(QString *error = nullptr);

private:
    void sendPeriodOfItem(QObject *item);
    WABMenuController();
    int activeModuleTag() const;
    // The module whose records File > Export writes: that of the list the
    // export commands reach, else the module shown.
    int exportedModuleTag() const;

    struct Private;
    std::unique_ptr<Private> d;
};
