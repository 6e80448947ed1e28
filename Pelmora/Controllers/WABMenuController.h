#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <memory>

// The application's delegate: prepares the process-wide settings before any
// store opens, drives the launch, queues the files and URLs handed over while
// launching and opens them at once afterwards, and answers help URLs.
// Found by modules as the service "WABMenuController".
class WABMenuController : public QObject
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
    // Sets the first-run flag when the data folder does not exist yet.
    static void checkFirstRun();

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
    Q_INVOKABLE QUrl helpURLForKey(const QString &key) const;
    Q_INVOKABLE void openHelpURL(const QUrl &url);
    static QUrl helpURLFromTable(const QVariantMap &table, const QString &key);

private:
    WABMenuController();

    struct Private;
    std::unique_ptr<Private> d;
};
