#include "BRController.h"

#include "BRStoreRestorer.h"
#include "BRStrings.h"
#include "BRWindow.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/HelperProtocol.h"
#include "platform/ipc/SingleInstance.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

namespace {

const char *restoreDomain = "com.norvale.PLMBackupRestore";

// An error of the restore itself, its texts already looked up.
platform::backup::PackageError restoreError(const QString &description, const QString &reason = {})
{
    return {QString::fromLatin1(restoreDomain), -1, description, reason, {}, {}};
}

} // namespace

struct BRController::Private
{
    QString packagePath;
    Settings settings;
    QDBusConnection bus;
    std::unique_ptr<BRWindow> window;
    QDBusServiceWatcher *watcher = nullptr;
    QTimer *timeout = nullptr;
    std::function<bool(const QString &, const QString &, QString *)> copier;
    // Lives from the contacts to the end of the other stores, so a required
    // store that cannot go in puts the old contacts back too.
    std::unique_ptr<BRStoreRestorer> restorer;
    int step = 0;
    bool failed = false;
};

BRController::BRController(const QString &packagePath, const Settings &settings, const QDBusConnection &bus,
                           QObject *parent)
    : QObject(parent), d(new Private{packagePath, settings, bus, std::make_unique<BRWindow>(), nullptr, nullptr, {}, {}, 0, false})
{
    if (d->settings.dataFolder.isEmpty())
        d->settings.dataFolder = platform::paths::applicationSupportFolder();
    d->timeout = new QTimer(this);
    d->timeout->setSingleShot(true);
    connect(d->window->continueButton(), &QPushButton::clicked, this, &BRController::continueRestore);
    connect(d->window->cancelButton(), &QPushButton::clicked, this, &BRController::quitRequested);
    connect(d->window->quitButton(), &QPushButton::clicked, this, &BRController::quitRequested);
    connect(d->window->quitAndLaunchButton(), &QPushButton::clicked, this, [this] {
        Q_EMIT launchRequested();
        Q_EMIT quitRequested();
    });
}

BRController::~BRController() = default;

BRWindow *BRController::window() const
{
    return d->window.get();
}

int BRController::currentStep() const
{
    return d->step;
}

void BRController::setCopier(std::function<bool(const QString &, const QString &, QString *)> copier)
{
    d->copier = std::move(copier);
}

platform::backup::PackageError BRController::invalidBackupError()
{
    return restoreError(brText("Can't restore given Pelmora backup because it is invalid!"));
}

QString BRController::launchFirstOf(const QStringList &programs)
{
    for (const QString &program : programs) {
        if (!program.isEmpty() && QProcess::startDetached(program, {}))
            return program;
    }
    return {};
}

void BRController::start()
{
    if (!platform::backup::looksLikePackage(d->packagePath)) {
        fail(invalidBackupError());
        return;
    }
    d->window->setPackage(d->packagePath);
    d->window->showStep(BRWindow::Warning);
}

void BRController::continueRestore()
{
    if (d->failed || d->step + 1 >= BRWindow::StepCount)
        return;
    enterStep(d->step + 1);
}

void BRController::enterStep(int step)
{
    d->step = step;
    d->window->showStep(step);
    switch (step) {
    case BRWindow::Preflight: {
        const QDBusConnectionInterface *names = d->bus.interface();
        if (names && names->isServiceRegistered(d->settings.mainServiceName).value()) {
            waitForMainProgram();
        } else {
            d->window->setStepText(brText("Validating Pelmora backup..."));
            d->window->setBusy(true);
            QTimer::singleShot(d->settings.validationDelayMs, this, &BRController::validate);
        }
        break;
    }
    case BRWindow::Contacts:
        stopHelperThenRestoreContacts();
        break;
    case BRWindow::Stores:
        restoreStores();
        break;
    default:
        break;
    }
}

void BRController::waitForMainProgram()
{
    d->window->setStepText(brText("Waiting for Pelmora to quit..."));
    d->window->setBusy(true);
    delete d->watcher;
    // Waited for as long as it takes (it may be asking the user about unsaved
    // work); Cancel stays offered.
    d->watcher = new QDBusServiceWatcher(d->settings.mainServiceName, d->bus,
                                         QDBusServiceWatcher::WatchForUnregistration, this);
    connect(d->watcher, &QDBusServiceWatcher::serviceUnregistered, this, &BRController::mainProgramGone);
    // Asked without waiting for an answer: the name going away is the answer.
    QDBusMessage quit = QDBusMessage::createMethodCall(d->settings.mainServiceName,
                                                       QString::fromLatin1(platform::SingleInstance::objectPath),
                                                       QString::fromLatin1(platform::SingleInstance::interfaceName),
                                                       QStringLiteral("Quit"));
    quit.setAutoStartService(false);
    d->bus.send(quit);
    // It may have gone between the check and the watch.
    if (!d->bus.interface()->isServiceRegistered(d->settings.mainServiceName).value())
        QTimer::singleShot(0, this, &BRController::mainProgramGone);
}

void BRController::mainProgramGone()
{
    if (d->step != BRWindow::Preflight || !d->watcher)
        return;
    // Called from the watcher's own signal.
    d->watcher->deleteLater();
    d->watcher = nullptr;
    d->window->setStepText(brText("Validating Pelmora backup..."));
    QTimer::singleShot(0, this, &BRController::validate);
}

void BRController::validate()
{
    if (d->failed)
        return;
    const platform::backup::PackageError error = platform::backup::validatePackage(d->packagePath);
    d->window->setBusy(false);
    if (!error.isValid()) {
        d->window->setStepText(brText("Provided Pelmora backup validation failed!"));
        // The package check speaks English; what the user reads comes from
        // this program's strings table.
        fail(error.localized([](const QString &english) { return brText(english); }));
        return;
    }
    d->window->setStepText(brText("Provided Pelmora backup successfully validated!"));
    QTimer::singleShot(d->settings.validationDelayMs, this, &BRController::continueRestore);
}

void BRController::stopHelperThenRestoreContacts()
{
    d->window->setStepText(brText("Asking Pelmora Helper to quit..."));
    d->window->setBusy(true);
    const QDBusConnectionInterface *names = d->bus.interface();
    if (!names || !names->isServiceRegistered(d->settings.helperServiceName).value()) {
        QTimer::singleShot(0, this, &BRController::restoreContacts);
        return;
    }
    // The helper holds the task and event stores open: it is asked to quit
    // over its own name (never by process name) and waited for, a bounded time.
    delete d->watcher;
    d->watcher = new QDBusServiceWatcher(d->settings.helperServiceName, d->bus,
                                         QDBusServiceWatcher::WatchForUnregistration, this);
    auto proceed = [this] {
        if (d->step != BRWindow::Contacts || !d->timeout->isActive())
            return;
        d->timeout->stop();
        restoreContacts();
    };
    connect(d->watcher, &QDBusServiceWatcher::serviceUnregistered, this, proceed);
    d->timeout->disconnect();
    connect(d->timeout, &QTimer::timeout, this, [this] {
        platform::log(QStringLiteral("Pelmora Restorer: Pelmora Helper did not quit; restoring anyway"));
        restoreContacts();
    });
    d->timeout->start(d->settings.helperTimeoutMs);
    QDBusMessage quit = QDBusMessage::createMethodCall(d->settings.helperServiceName,
                                                       QString::fromLatin1(platform::helper::helperObjectPath),
                                                       QString::fromLatin1(platform::helper::helperInterface),
                                                       QStringLiteral("Quit"));
    quit.setAutoStartService(false);
    d->bus.send(quit);
}

void BRController::restoreContacts()
{
    if (d->failed)
        return;
    d->window->setStepText(brText("Restoring your contacts..."));
    d->restorer = std::make_unique<BRStoreRestorer>(d->packagePath, d->settings.dataFolder);
    d->restorer->setCopier(d->copier);
    const BRStoreRestorer::Result result = d->restorer->restore({platform::backup::contactsEntry()});
    d->window->setBusy(false);
    if (!result.ok) {
        fail(restoreError(brText("Can't restore the backup contacts!"), result.error));
        return;
    }
    platform::log(QStringLiteral("AddressBook database restored from a backup copy!"));
    QTimer::singleShot(0, this, &BRController::continueRestore);
}

void BRController::restoreStores()
{
    d->window->setBusy(true);
    Q_ASSERT(d->restorer);
    d->restorer->setProgress([this](const QString &text) { d->window->setStepText(brText(text)); });
    const BRStoreRestorer::Result result = d->restorer->restore(platform::backup::storeEntries());
    // The old files moved aside go now: what is in place stays.
    d->restorer.reset();
    d->window->setBusy(false);
    if (!result.ok) {
        fail(restoreError(brText("Your Pelmora data could not be restored."),
                          result.error + QLatin1Char('\n') + brText("The data Pelmora held before is unchanged.")));
        return;
    }
    platform::UserDefaults defaults(d->settings.defaultsDomain, d->settings.defaultsFolder);
    defaults.setBool(true, QStringLiteral("370_ForceRebuildMetadataFiles"));
    defaults.setBool(true, QStringLiteral("3_SyncAskForSlowSyncNextTime"));
    if (!defaults.synchronize())
        platform::log(QStringLiteral("Pelmora Restorer: failed to reset Pelmora preferences!"));
    d->window->setFailures(result.failures);
    enterStep(BRWindow::End);
}

void BRController::fail(const platform::backup::PackageError &error)
{
    if (d->failed)
        return;
    d->failed = true;
    d->timeout->stop();
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Critical;
    request.messageText = error.description;
    request.informativeText = error.failureReason;
    platform::Alert::show(request, d->window.get(), [this](const platform::AlertAnswer &) { Q_EMIT quitRequested(); });
}
