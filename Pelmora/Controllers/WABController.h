#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QLineEdit;
class QMainWindow;
class WABMainWindowCommands;
class WABModuleSwitcher;

// The main window controller: host of the modules, the main window, the
// loaded plug-ins, the start-up and quit sequences. One per process, found by
// modules and plug-ins as the service "WABController".
class WABController : public QObject
{
    Q_OBJECT

public:
    // Module tags of the module switcher and of "3_WABDefaultMode".
    enum ModuleTag { Contacts = 0, Tasks = 1, Events = 2, ComCenter = 3, Projects = 4 };

    static WABController *sharedInstance();
    // Makes the instance (its plug-ins loaded) and the frame of its main
    // window, without the modules, which sharedInstance() then builds into
    // it. Nothing of the frame needs the contacts' book: the start makes it
    // while the book is still being read.
    static void prepareSharedInstance();
    // Forgets the instance (tests); the next sharedInstance makes a new one.
    static void resetSharedInstance();

    // The installation's own plug-in folder (lib/pelmora/plugins).
    static QString installedPluginFolder();

    ~WABController() override;

    Q_INVOKABLE QMainWindow *mainWindow() const;
    Q_INVOKABLE QObject *activeMainController() const;
    Q_INVOKABLE QString sessionId() const;
    Q_INVOKABLE bool worksWhenModal() const { return true; }
    Q_INVOKABLE bool shouldLogExceptions() const;
    Q_INVOKABLE void setShouldLogExceptions(bool on);

    // The loaded-feature flags.
    Q_INVOKABLE bool isABLoaded() const { return true; }
    Q_INVOKABLE bool isTaskLoaded() const { return true; }
    Q_INVOKABLE bool isEventLoaded() const { return true; }
    Q_INVOKABLE bool isComLoaded() const { return true; }
    Q_INVOKABLE bool isProjectLoaded() const { return true; }
    Q_INVOKABLE bool isPhoneLoaded() const;
    Q_INVOKABLE bool isTrashLoaded() const;
    Q_INVOKABLE bool isYPLoaded() const;
    Q_INVOKABLE bool isPDLoaded() const;
    Q_INVOKABLE bool isFaxLoaded() const;
    Q_INVOKABLE bool isMapLoaded() const;
    Q_INVOKABLE bool isSyncLoaded() const;
    Q_INVOKABLE bool isNoteLoaded() const;
    Q_INVOKABLE bool isDocumentLoaded() const;
    Q_INVOKABLE bool isMBLoaded() const;
    Q_INVOKABLE bool isSubscribeLoaded() const;
    Q_INVOKABLE bool isSyncMobileLoaded() const;
    bool isFeatureLoaded(const QString &bundleIdentifier) const;

    // Loads every Qt plug-in of folder (none from anywhere else); a plug-in
    // whose metadata names a known bundle identifier sets its flag. A phone
    // plug-in (its metadata says so) is opened when the phone controller is
    // first asked for. Answers the files that loaded or wait for that.
    QStringList loadPlugins(const QString &folder);

    // Accepted and without effect.
    Q_INVOKABLE void enableInterface() {}
    Q_INVOKABLE void disableInterface() {}
    Q_INVOKABLE void backupBeforeSyncing() {}
    Q_INVOKABLE void setStatusWithString(const QString &, const QImage &) {}
    Q_INVOKABLE void selectPlugin(QObject *) {}

    // Start-up (after launch) and its second half (also sent by the first-run
    // assistant when it ends).
    Q_INVOKABLE void applicationIsStarting();
    Q_INVOKABLE void _commonApplicationIsStarting();
    // The presence controller and the chat-transcript scanner, made and
    // started: by a start, or by the first-run assistant's last step.
    Q_INVOKABLE void startPresenceAndChatScanner();

    // The quit sequence: false cancels the quit.
    Q_INVOKABLE bool applicationShouldTerminate();

    // Replays the files and URLs queued during launch.
    Q_INVOKABLE void openDoubleClickedFiles();

    // The module switcher's selected module (ModuleTag).
    Q_INVOKABLE int selectedModuleTag() const;
    Q_INVOKABLE void selectModule(int tag);
    // The module shown first: "3_WABDefaultMode", else the older "WABDefaultMode".
    static int startModuleTag();

    Q_INVOKABLE void showMainWindow();
    // A start by the hidden login item: the window comes up minimised (the
    // desktop has no hidden applications) and counts as painted.
    void showMainWindowHidden();
    // Whether the main window has painted once. When it does,
    // "WABMainWindowDidPaintNotification" is posted: work of the start that
    // the first picture need not wait for waits for it.
    Q_INVOKABLE bool mainWindowPainted() const;
    static inline const QString mainWindowDidPaintNotification = QStringLiteral("WABMainWindowDidPaintNotification");
    // Enables the search field and the module switcher (the segments of
    // absent modules stay off).
    Q_INVOKABLE void enableSearchField();

    // The main window's parts and commands, reached by name from modules
    // and menus: module switching, search field, menu validation, toolbar.
    WABModuleSwitcher *moduleSwitcher() const;
    WABMainWindowCommands *windowCommands() const;
    Q_INVOKABLE QLineEdit *searchTextField() const;
    Q_INVOKABLE void setActiveMainController(QObject *controller);
    Q_INVOKABLE void contactButtonActivated(QObject *sender = nullptr) { moduleButtonActivated(Contacts, sender); }
    Q_INVOKABLE void taskButtonActivated(QObject *sender = nullptr) { moduleButtonActivated(Tasks, sender); }
    Q_INVOKABLE void eventButtonActivated(QObject *sender = nullptr) { moduleButtonActivated(Events, sender); }
    Q_INVOKABLE void comButtonActivated(QObject *sender = nullptr) { moduleButtonActivated(ComCenter, sender); }
    Q_INVOKABLE void projectButtonActivated(QObject *sender = nullptr) { moduleButtonActivated(Projects, sender); }
    void moduleButtonActivated(int tag, QObject *sender = nullptr);
    Q_INVOKABLE void searchActivated(QObject *sender = nullptr);
    Q_INVOKABLE void searchSyntaxActivated(QObject *item);
    Q_INVOKABLE void resetSearch();
    Q_INVOKABLE void tintin(const QString &text);
    Q_INVOKABLE void enableSearchTextField();
    Q_INVOKABLE void disableSearchTextField();
    Q_INVOKABLE void findActivated(QObject *sender = nullptr);
    Q_INVOKABLE void reloadMainWindow();
    Q_INVOKABLE bool validateMenuItem(QAction *item);
    Q_INVOKABLE QObject *trackingDetailsView() const;
    // The toolbar's controls (none when the item is not made).
    Q_INVOKABLE QObject *sharingStatusButton() const;
    Q_INVOKABLE QObject *categoryButton() const;
    Q_INVOKABLE QObject *syncButton() const;
    Q_INVOKABLE QObject *pickerButton() const;
    Q_INVOKABLE QObject *sunslateButton() const;
    Q_INVOKABLE QObject *btStatusButton() const;
    // The category panel tells its state: the category button follows it.
    Q_INVOKABLE void categoryPanelDidOpenOrClose(bool closing);
    Q_INVOKABLE int compareVersion(const QString &current, const QString &offered) const;

    // The preferences window (its panes are registered on first use).
    Q_INVOKABLE void startWindowPreferences();
    Q_INVOKABLE void openPrefWithClient(QObject *pane);
    Q_INVOKABLE void openPrefWithClient(QObject *pane, int tab);
    Q_INVOKABLE void openPrefWithSharingClient();
    Q_INVOKABLE void setFlagForDialogTaskTypeCompleted(bool flag);
    // Make Pelmora the desktop's address book or calendar.
    Q_INVOKABLE void applyPelmoraAsDefaultAddressBook();
    Q_INVOKABLE void applyPelmoraAsDefaultDateBook();

    // How long the start-up waits before the delayed checks (tests shorten them).
    void setDelayScale(double scale);

private:
    WABController();
    void makeMainWindowFrame();
    void buildMainWindow();
    void startHelper();

    struct Private;
    std::unique_ptr<Private> d;
};
