#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// The backup and restore commands: writes a backup package chosen in a save
// dialog (WABBackupWriter), and hands a package to the restorer program
// after checking it as the restorer will and closing the record windows.
class WABDBBackupController : public QObject
{
    Q_OBJECT

public:
    static WABDBBackupController *sharedInstance();
    explicit WABDBBackupController(QObject *parent = nullptr);
    ~WABDBBackupController() override;

    // The folder whose stores are saved (the data folder unless set, tests).
    void setDataFolder(const QString &folder);
    // Replaces the dialogs that choose a path (tests): answers the path, or
    // empty when cancelled.
    void setPathChooser(std::function<QString(bool forSave, const QString &proposed)> chooser);
    // Replaces the start of the restorer (tests): answers whether it started.
    void setRestorerLauncher(std::function<bool(const QString &program, const QString &package)> launcher);

    // Replaces the quit that follows a started restore (tests).
    void setQuitHandler(std::function<void()> quit);

    // The proposed name: "Pelmora Backup-yyyyMMddHHmm".
    static QString proposedName();

    // Asks for the path, then writes the package there a second after the
    // progress shows (delayedBackupToFile).
    Q_INVOKABLE bool backupDB();
    // Writes the package at path at once (confirming the replacement of an
    // existing package first); false when not written.
    bool backupToFile(const QString &path);
    // The writing itself under the progress, then what the user is told of
    // it; false when the backup failed.
    bool delayedBackupToFile(const QString &path);
    QString backupedFile() const;

    Q_INVOKABLE bool restoreDB();
    Q_INVOKABLE bool restoreDBFromFile(const QString &path);

private:
    bool confirmReplacement(const QString &path);
    void showProgress();
    void endProgress();
    void startRestore(const QString &package);

    struct Private;
    std::unique_ptr<Private> d;
};
