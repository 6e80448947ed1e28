#pragma once

#include "platform/ipc/HelperProtocol.h"
#include "platform/objectstore/BackupPackage.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <memory>

class BRWindow;
class BRStoreRestorer;
class QDBusServiceWatcher;
class QTimer;

// Where the restorer puts things and how long it waits.
struct BRRestoreSettings
{
    QString dataFolder;                // default: the application support folder
    QString mainServiceName = QString::fromLatin1(platform::helper::mainServiceName);
    QString helperServiceName = QString::fromLatin1(platform::helper::helperServiceName);
    QString defaultsDomain = QStringLiteral("com.norvale.Pelmora");
    QString defaultsFolder;            // default: the standard one
    int validationDelayMs = 1000;      // before validating, and before leaving step 1
    int helperTimeoutMs = 5000;        // the helper is waited for no longer
};

// Leads the user through the restore, one step of BRWindow at a time: quits
// the main program (its Quit() on the session bus, then waits until its name
// is gone), checks the package, quits the helper, restores the contact store,
// then the other stores, and sets the two defaults that make the main program
// rebuild its metadata files and ask for a slow synchronisation.
class BRController : public QObject
{
    Q_OBJECT

public:
    using Settings = BRRestoreSettings;

    explicit BRController(const QString &packagePath, const BRRestoreSettings &settings = {},
                          const QDBusConnection &bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);
    ~BRController() override;

    BRWindow *window() const;
    int currentStep() const;

    // Shows step 0, or presents the invalid-package error when the path is
    // not a package.
    void start();
    // The Continue button.
    void continueRestore();
    // Replaces the store copy (tests).
    void setCopier(std::function<bool(const QString &, const QString &, QString *)> copier);

    // Starts the first of the programs that can be started (empty entries
    // are skipped); the one started, or nothing.
    static QString launchFirstOf(const QStringList &programs);

    // Errors of the restore, as presented to the user.
    static platform::backup::PackageError invalidBackupError();

Q_SIGNALS:
    // The restorer is done (cancelled, failed or finished).
    void quitRequested();
    // The user asked to start Pelmora again.
    void launchRequested();

private:
    void enterStep(int step);
    void waitForMainProgram();
    void mainProgramGone();
    void validate();
    void stopHelperThenRestoreContacts();
    void restoreContacts();
    void restoreStores();
    void fail(const platform::backup::PackageError &error);

    struct Private;
    std::unique_ptr<Private> d;
};
