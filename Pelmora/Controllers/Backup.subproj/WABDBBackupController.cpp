#include "WABDBBackupController.h"

#include "WABApplication.h"
#include "WABBackupWriter.h"
#include "WABLocalStores.h"
#include "WABServices.h"

#include "WABProjectLocalManager.h"
#include "WBRKEventManager.h"
#include "WBRKTodoManager.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/objectstore/BackupPackage.h"
#include "platform/ui/Alert.h"
#include "platform/ui/PackageOpenPanel.h"
#include "platform/foundation/InstallLayout.h"
#include "platform/objectstore/ObjectStoreError.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QProgressDialog>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

namespace {

QWidget *mainWindow()
{
    QMainWindow *window = nullptr;
    WABServices::send(QStringLiteral("WABController"), "mainWindow", Q_RETURN_ARG(QMainWindow *, window));
    return window;
}

void presentError(const QString &description, const QString &suggestion)
{
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Critical;
    request.messageText = description;
    request.informativeText = suggestion;
    platform::Alert::run(request, nullptr);
}

// Saves the contact store and the task, event and project stores, in this
// order; answers the message of the first that fails.
QString saveMainStores()
{
    if (!platform::ABAddressBook::sharedAddressBook()->save())
        return QStringLiteral("The local AddressBook can't be saved.");
    // The program's own stores; one that is absent has nothing to save.
    // The caller tells the user of the first failure.
    platform::ObjectStoreError failure;
    if (WBRKTodoManager *tasks = WABLocalStores::tasks(); tasks && !tasks->saveToArchive(&failure))
        return QStringLiteral("The local tasks can't be saved.");
    if (WBRKEventManager *events = WABLocalStores::events(); events && !events->saveToArchive(&failure))
        return QStringLiteral("The local events can't be saved.");
    if (WABProjectLocalManager *projects = WABLocalStores::projects(); projects && !projects->saveToArchive(&failure))
        return QStringLiteral("The local projects can't be saved.");
    return {};
}

} // namespace

struct WABDBBackupController::Private
{
    QString dataFolder;
    QString backupedFile;
    std::function<QString(bool, const QString &)> chooser;
    std::function<bool(const QString &, const QString &)> launcher;
    std::function<void()> quit;
    QPointer<QProgressDialog> progress; // shown from the chosen path until the writing ends
};

WABDBBackupController *WABDBBackupController::sharedInstance()
{
    static WABDBBackupController *instance = new WABDBBackupController;
    return instance;
}

WABDBBackupController::WABDBBackupController(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
}

WABDBBackupController::~WABDBBackupController() = default;

void WABDBBackupController::setDataFolder(const QString &folder) { d->dataFolder = folder; }
void WABDBBackupController::setPathChooser(std::function<QString(bool, const QString &)> chooser) { d->chooser = std::move(chooser); }
void WABDBBackupController::setRestorerLauncher(std::function<bool(const QString &, const QString &)> launcher) { d->launcher = std::move(launcher); }
void WABDBBackupController::setQuitHandler(std::function<void()> quit) { d->quit = std::move(quit); }
QString WABDBBackupController::backupedFile() const { return d->backupedFile; }

QString WABDBBackupController::proposedName()
{
    return QStringLiteral("Pelmora Backup-%1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmm")));
}

bool WABDBBackupController::backupDB()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString proposed = QDir(documents).filePath(proposedName());
    QString path;
    if (d->chooser) {
        path = d->chooser(true, proposed);
    } else {
        QFileDialog dialog(mainWindow(), QStringLiteral("Backup"), proposed);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QStringLiteral("Pelmora Backup (*.plmbackup)"));
        dialog.setDefaultSuffix(QStringLiteral("plmbackup"));
        // A package is a folder: its replacement is confirmed below, for the
        // very path that will be replaced.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.selectFile(proposedName());
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().constFirst();
    }
    if (path.isEmpty() || !confirmReplacement(path))
        return true;
    // The progress shows for a moment before the writing holds the main
    // thread, so the user sees the backup begin.
    showProgress();
    QTimer::singleShot(1000, this, [this, path] { delayedBackupToFile(path); });
    return true;
}

bool WABDBBackupController::backupToFile(const QString &path)
{
    if (!confirmReplacement(path))
        return false;
    showProgress();
    return delayedBackupToFile(path);
}

bool WABDBBackupController::confirmReplacement(const QString &path)
{
    const QString package = WABBackupWriter::packagePathFor(path);
    if (!QFileInfo::exists(package))
        return true;
    platform::AlertRequest request;
    request.messageText = QStringLiteral("\"%1\" already exists. Do you want to replace it?").arg(QFileInfo(package).fileName());
    request.informativeText = QStringLiteral("The backup already at this place will be replaced by the new one.");
    request.buttons = {QStringLiteral("Replace"), QStringLiteral("Cancel")};
    return platform::Alert::run(request, mainWindow()).button == 0;
}

void WABDBBackupController::showProgress()
{
    if (!d->progress) {
        d->progress = new QProgressDialog(QString(), QString(), 0, 0, mainWindow());
        d->progress->setWindowModality(Qt::WindowModal);
        d->progress->setMinimumDuration(0);
        d->progress->setAutoClose(false);
        d->progress->setAutoReset(false);
    }
    d->progress->setLabelText(QStringLiteral("Preparing Backup..."));
    d->progress->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WABDBBackupController::endProgress()
{
    if (d->progress) {
        d->progress->close();
        d->progress->deleteLater();
        d->progress = nullptr;
    }
}

bool WABDBBackupController::delayedBackupToFile(const QString &path)
{
    WABBackupWriter writer(d->dataFolder.isEmpty() ? platform::paths::applicationSupportFolder() : d->dataFolder);
    writer.setStatus([this](const QString &status) {
        if (!d->progress)
            return;
        d->progress->setLabelText(status);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    writer.setSaveStores(saveMainStores);
    const WABBackupWriter::Result result = writer.write(path);
    endProgress();
    d->backupedFile = result.packagePath;
    if (!result.ok) {
        presentError(QStringLiteral("Backup failed!"), result.failure);
        return false;
    }
    // A store that was never created is only logged (its NOK line); one that
    // is there but could not be copied is told, so the backup is not taken
    // for complete.
    if (!result.failed.isEmpty()) {
        platform::AlertRequest request;
        request.style = platform::AlertRequest::Style::Warning;
        request.messageText = QStringLiteral("Backup done, but some data could not be saved.");
        request.informativeText = QStringLiteral("Could not be copied: %1.").arg(result.failed.join(QStringLiteral("; ")));
        platform::Alert::run(request, mainWindow());
    }
    return true;
}

bool WABDBBackupController::restoreDB()
{
    QString path;
    if (d->chooser) {
        path = d->chooser(false, QDir::homePath());
    } else {
        // One backup package, chosen as a single item; other folders are
        // only gone through.
        platform::PackageOpenPanel panel(mainWindow(), QStringLiteral("Restore"), QDir::homePath(),
                                         {QStringLiteral("plmbackup")});
        if (panel.exec() == QDialog::Accepted)
            path = panel.chosenPackage();
    }
    if (path.isEmpty())
        return false;
    return restoreDBFromFile(path);
}

bool WABDBBackupController::restoreDBFromFile(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isDir())
        return false;
    // Checked as the restorer checks it, before anything is closed or quit.
    const platform::backup::PackageError error = platform::backup::validatePackage(path);
    if (!error.isValid()) {
        presentError(error.description, error.failureReason);
        return false;
    }
    platform::AlertRequest request;
    request.messageText = QStringLiteral("Are you sure you want to restore data from the selected file?");
    request.informativeText
        = QStringLiteral("Your actual data will be overwritten.\nPelmora will quit and run a separate restore application.");
    request.buttons = {QStringLiteral("Restore"), QStringLiteral("Cancel")};
    if (platform::Alert::run(request, mainWindow()).button == 0)
        startRestore(info.absoluteFilePath());
    return true;
}

void WABDBBackupController::startRestore(const QString &package)
{
    for (const char *sharing : {"WABRDVController", "WABMosswickController", "WABHalvernController"})
        WABServices::send(QString::fromLatin1(sharing), "stopSharingServer");
    for (const char *windows : {"WABContactLocalWindowController", "WABGroupWindowController",
                                "WABTaskLocalWindowController", "WABEventLocalWindowController",
                                "WABComCenterWindowController"}) {
        bool closed = true;
        if (WABServices::send(QString::fromLatin1(windows), "closeAllWindows", Q_RETURN_ARG(bool, closed)) && !closed)
            return;
    }
    for (const char *sharing : {"WABMosswickController", "WABHalvernController"}) {
        QObject *model = nullptr;
        WABServices::send(QString::fromLatin1(sharing), "dataModel", Q_RETURN_ARG(QObject *, model));
        QObject *windows = nullptr;
        WABServices::send(model, "windowController", Q_RETURN_ARG(QObject *, windows));
        bool closed = true;
        WABServices::send(windows, "closeAllWindows", Q_RETURN_ARG(bool, closed));
    }
    WABServices::send(QStringLiteral("WABTrashController"), "emptyTrash");

    const QString restorer = platform::InstallLayout::ofRunningProgram().internalProgramFolder()
        + QStringLiteral("/PLMBackupRestore");
    if (!QFileInfo::exists(package))
        return;
    platform::log(QStringLiteral("startRestore going to restore file:%1").arg(package));
    const bool started = d->launcher ? d->launcher(restorer, package)
                                     : (QFileInfo(restorer).isExecutable() && QProcess::startDetached(restorer, {package}));
    if (started) {
        if (d->quit)
            d->quit();
        else
            WABApplication::requestQuit();
        return;
    }
    presentError(QStringLiteral("Can't find the external application to restore!"),
                 QStringLiteral("Can't restore the backup file you selected because Pelmora did not found "
                                "\"Pelmora Data Restorer\" application!"));
}
