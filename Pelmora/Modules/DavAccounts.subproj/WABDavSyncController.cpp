#include "WABDavSyncController.h"

#include "WABDavAccountStore.h"
#include "WABDavAccountsPreferences.h"
#include "WABDavSyncEngine.h"
#include "WABPreferencePanes.h"
#include "WABServices.h"

#include "WABCategoryController.h"
#include "WBRKEventManager.h"
#include "WDVKSession.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ContextNotification.h"
#include "platform/ui/Alert.h"

#include <QProgressDialog>
#include <QSet>
#include <QTimer>

#include <map>

namespace {

QString syncText(const char *key)
{
    return platform::localizedString(key, QStringLiteral("NV4Strings"));
}

std::unique_ptr<WABDavSyncController> &sharedSyncController()
{
    static std::unique_ptr<WABDavSyncController> controller;
    return controller;
}

constexpr int kDefaultIntervalMinutes = 15;
constexpr int kDefaultChangeDelayMs = 5000;
// A first sync shows its progress once it has taken this long.
constexpr int kProgressAfterMs = 1500;

WABDavLocalStores localStores()
{
    WABDavLocalStores stores;
    QObject *events = nullptr;
    if (!WABServices::send(QStringLiteral("WABEventLocalModel"), "eventManagerObject", Q_RETURN_ARG(QObject *, events)))
        WABServices::send(QStringLiteral("WABEventLocalModel"), "eventManager", Q_RETURN_ARG(QObject *, events));
    stores.events = qobject_cast<WBRKEventManager *>(events);
    WABServices::send(QStringLiteral("WABTaskLocalModel"), "todoManagerObject", Q_RETURN_ARG(QObject *, stores.tasks));
    stores.contacts = platform::ABAddressBook::sharedAddressBook();
    stores.categories = WABCategoryController::sharedInstance();
    return stores;
}

} // namespace

struct WABDavSyncController::Job
{
    QString accountIdentifier;
    WABDavCollection collection;
};

struct WABDavSyncController::Private
{
    QTimer intervalTimer;
    QTimer changeTimer;
    bool running = false;
    // The pass under way (or the next one) was asked for by the user: its
    // failures are shown even when shown before.
    bool userAsked = false;
    // A sync was asked for during a pass: another pass follows.
    bool again = false;
    QList<Job> queue;
    int jobsDone = 0;
    int jobsTotal = 0;
    std::optional<Job> current;
    // Passwords read for the pass under way, by account; a null string for
    // an account whose password could not be read.
    QHash<QString, QString> passwords;
    QHash<QString, std::shared_ptr<WDVKSession>> sessions;
    std::map<QString, std::unique_ptr<WABDavSyncEngine>> engines;
    // The collections whose last failure was shown already.
    QSet<QString> alerted;
    QHash<QString, QString> statuses;
    // The accounts as they were before their last change.
    QList<WABDavAccount> known;
    QPointer<QProgressDialog> progress;
    int changeDelay = 0;
    bool started = false;
};

WABDavSyncController *WABDavSyncController::sharedInstance()
{
    std::unique_ptr<WABDavSyncController> &controller = sharedSyncController();
    if (!controller)
        controller.reset(new WABDavSyncController);
    return controller.get();
}

void WABDavSyncController::resetSharedInstance()
{
    sharedSyncController().reset();
}

WABDavSyncController::WABDavSyncController()
    : d(new Private)
{
    WABDavAccountStore *store = WABDavAccountStore::sharedInstance();
    d->known = store->accounts();
    connect(store, &WABDavAccountStore::accountsChanged, this, &WABDavSyncController::accountsChanged);

    const platform::UserDefaults &settings = platform::UserDefaults::standardUserDefaults();
    const QVariant minutes = settings.objectForKey(QLatin1String(intervalKey));
    const qint64 interval = minutes.isValid() ? minutes.toLongLong() : kDefaultIntervalMinutes;
    if (interval > 0)
        d->intervalTimer.setInterval(std::chrono::minutes(interval));
    connect(&d->intervalTimer, &QTimer::timeout, this, [this] { schedule(0, false); });
    d->changeTimer.setSingleShot(true);
    connect(&d->changeTimer, &QTimer::timeout, this, &WABDavSyncController::startPass);

    // A saved change goes to the servers a little later (several changes
    // in a row make one sync). The syncs' own saves are not changes to send.
    const QVariant delay = settings.objectForKey(QLatin1String(changeDelayKey));
    d->changeDelay = delay.isValid() ? delay.toInt() : kDefaultChangeDelayMs;
}

void WABDavSyncController::applicationIsStarting()
{
    if (d->started)
        return;
    d->started = true;
    if (d->intervalTimer.interval() > 0)
        d->intervalTimer.start();
    // Each synced mirror's changes are queued as they are saved, from now
    // on: the engines are there before anyone edits (their passwords come
    // with their first sync).
    for (const WABDavAccount &account : WABDavAccountStore::sharedInstance()->accounts()) {
        std::shared_ptr<WDVKSession> &session = d->sessions[account.identifier];
        if (!session)
            session = WDVKSession::initWithHostURL(account.serverUrl, account.username, QString());
        for (const WABDavAccountCollection &entry : account.syncedCollections())
            engineFor({account.identifier, entry.collection}, session)->findOrCreateLocalMirror();
    }
    // Saves of events and tasks, and of contacts. A save that changed
    // nothing (a sync that found nothing new saves its stores too) is no
    // reason to sync, or syncs would follow one another for ever.
    const auto changed = [this](bool anything) {
        if (anything && d->started && !d->running && !WABDavAccountStore::sharedInstance()->accounts().isEmpty())
            schedule(d->changeDelay, false);
    };
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, platform::DidSaveNotification, nullptr, [changed](const platform::Notification &note) {
        changed(!note.object.canConvert<platform::ContextNotification>()
                || !note.object.value<platform::ContextNotification>().isEmpty());
    });
    center.addObserver(this, platform::kABDatabaseChangedNotification, nullptr,
                       [changed](const platform::Notification &note) { changed(!note.userInfo.isEmpty()); });
    schedule(d->changeDelay, false);
}

void WABDavSyncController::applicationIsTerminating()
{
    d->started = false;
    d->intervalTimer.stop();
    d->changeTimer.stop();
    d->queue.clear();
    d->current.reset();
    for (auto &[key, engine] : d->engines) {
        engine->disconnect(this);
        if (engine->isRunning())
            engine->cancel();
    }
    d->engines.clear();
    d->running = false;
    delete d->progress;
}

WABDavSyncController::~WABDavSyncController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // A sync stopped here resumes at the next start: each step is kept.
    for (auto &[key, engine] : d->engines)
        engine->disconnect(this);
    d->engines.clear();
    delete d->progress;
}

QString WABDavSyncController::engineKey(const QString &accountIdentifier, const WABDavCollection &collection)
{
    return accountIdentifier + QLatin1Char('|') + QString::number(int(collection.kind)) + QLatin1Char('|')
        + collection.path;
}

bool WABDavSyncController::isSyncing() const
{
    return d->running;
}

QString WABDavSyncController::statusText(const QString &accountIdentifier) const
{
    return d->statuses.value(accountIdentifier);
}

void WABDavSyncController::syncNow()
{
    WABDavAccountStore *store = WABDavAccountStore::sharedInstance();
    if (store->accounts().isEmpty()) {
        WABPreferencePanes::openPrefWithClient(WABDavAccountsPreferences::sharedInstance());
        return;
    }
    bool anyTicked = false;
    for (const WABDavAccount &account : store->accounts())
        anyTicked = anyTicked || !account.syncedCollections().isEmpty();
    if (!anyTicked) {
        platform::AlertRequest request;
        request.style = platform::AlertRequest::Style::Informational;
        request.messageText = syncText("Nothing is chosen to sync.");
        request.informativeText
            = syncText("Tick the calendars, task lists and address books to keep in step in Preferences > Accounts.");
        request.buttons = {syncText("Open Accounts"), syncText("Cancel")};
        platform::Alert::show(request, nullptr, [](const platform::AlertAnswer &answer) {
            if (answer.button == 0)
                WABPreferencePanes::openPrefWithClient(WABDavAccountsPreferences::sharedInstance());
        });
        return;
    }
    schedule(0, true);
}

void WABDavSyncController::schedule(int delayMs, bool userAsked)
{
    d->userAsked = d->userAsked || userAsked;
    if (d->running) {
        d->again = true;
        return;
    }
    d->changeTimer.start(delayMs);
}

void WABDavSyncController::startPass()
{
    if (d->running)
        return;
    d->queue.clear();
    for (const WABDavAccount &account : WABDavAccountStore::sharedInstance()->accounts())
        for (const WABDavAccountCollection &entry : account.syncedCollections())
            d->queue.append({account.identifier, entry.collection});
    if (d->queue.isEmpty()) {
        d->userAsked = false;
        return;
    }
    d->running = true;
    d->again = false;
    d->passwords.clear();
    d->jobsDone = 0;
    d->jobsTotal = int(d->queue.size());
    runNext();
}

void WABDavSyncController::runNext()
{
    d->current.reset();
    if (d->queue.isEmpty()) {
        d->running = false;
        d->userAsked = false;
        delete d->progress;
        emit syncFinished();
        if (d->again)
            schedule(0, false);
        return;
    }
    const Job job = d->queue.takeFirst();
    d->current = job;
    const auto known = d->passwords.constFind(job.accountIdentifier);
    if (known != d->passwords.constEnd()) {
        if (known->isNull()) { // reported with the account's first collection
            platform::log(QStringLiteral("WABDavSyncController: %1 not synced: its account failed").arg(job.collection.path));
            ++d->jobsDone;
            QTimer::singleShot(0, this, &WABDavSyncController::runNext);
        } else {
            runJob(job, *known);
        }
        return;
    }
    WABDavAccountStore *store = WABDavAccountStore::sharedInstance();
    QPointer<WABDavSyncController> self(this);
    store->readPassword(store->account(job.accountIdentifier), [self, job](const QString &password, const QString &error) {
        // The collection may have been unticked, or the program be quitting,
        // while the secret store answered.
        if (!self || !self->d->current
            || engineKey(self->d->current->accountIdentifier, self->d->current->collection)
                != engineKey(job.accountIdentifier, job.collection))
            return;
        if (!error.isEmpty()) {
            self->d->passwords.insert(job.accountIdentifier, QString());
            self->report(job, syncText("The account's password could not be read from the secret store (%1).").arg(error),
                         true);
            ++self->d->jobsDone;
            self->runNext();
            return;
        }
        self->d->passwords.insert(job.accountIdentifier, password.isNull() ? QStringLiteral("") : password);
        self->runJob(job, password);
    });
}

void WABDavSyncController::runJob(const Job &job, const QString &password)
{
    const WABDavAccount account = WABDavAccountStore::sharedInstance()->account(job.accountIdentifier);
    std::shared_ptr<WDVKSession> &session = d->sessions[job.accountIdentifier];
    if (!session || session->hostURL() != account.serverUrl || session->username() != account.username)
        session = WDVKSession::initWithHostURL(account.serverUrl, account.username, password);
    else
        session->setPassword(password);

    WABDavSyncEngine *engine = engineFor(job, session);
    WABDavSyncError error;
    if (engine->findOrCreateLocalMirror(&error).isEmpty() || !engine->start()) {
        if (!error)
            error = WABDavSyncError::make(WABDavSyncError::Kind::LocalStore);
        // Reported after this call returns, as an engine's own end is.
        QTimer::singleShot(0, this, [this, job, error] { jobFinished(job, WABDavSyncSummary(), error); });
    }
}

WABDavSyncEngine *WABDavSyncController::engineFor(const Job &job, const std::shared_ptr<WDVKSession> &session)
{
    std::unique_ptr<WABDavSyncEngine> &engine = d->engines[engineKey(job.accountIdentifier, job.collection)];
    if (!engine || engine->collection().displayName != job.collection.displayName
        || engine->collection().color != job.collection.color) {
        engine = std::make_unique<WABDavSyncEngine>(session, job.collection, localStores(),
                                                    WABDavSyncEngine::defaultStatePath());
        connect(engine.get(), &WABDavSyncEngine::progress, this, &WABDavSyncController::showProgress);
        // A name or colour changed on the server is kept with the account, so
        // the pane shows it and the next sync starts from it.
        connect(engine.get(), &WABDavSyncEngine::collectionChanged, this,
                [account = job.accountIdentifier](const WABDavCollection &collection) {
                    WABDavAccountStore::sharedInstance()->setCollectionLook(account, collection);
                });
        connect(engine.get(), &WABDavSyncEngine::finished, this,
                [this, job](const WABDavSyncSummary &summary, const WABDavSyncError &error) {
                    jobFinished(job, summary, error);
                });
    }
    return engine.get();
}

void WABDavSyncController::jobFinished(const Job &job, const WABDavSyncSummary &summary,
                                       const WABDavSyncError &error)
{
    ++d->jobsDone;
    const QString key = engineKey(job.accountIdentifier, job.collection);
    if (!error) {
        d->alerted.remove(key);
        d->alerted.remove(job.accountIdentifier);
        d->statuses.insert(job.accountIdentifier,
                           syncText("Last synced at %1.").arg(QLocale().toString(QTime::currentTime(), QLocale::ShortFormat)));
        emit statusChanged(job.accountIdentifier);
        if (!summary.keptCopies.isEmpty())
            tellKeptCopies(job, summary.keptCopies);
        platform::log(QStringLiteral("WABDavSyncController: %1 synced: %2 received, %3 sent")
                          .arg(job.collection.path)
                          .arg(summary.received)
                          .arg(summary.sent));
    } else if (error.kind != WABDavSyncError::Kind::Cancelled) {
        platform::log(QStringLiteral("WABDavSyncController: %1 failed: %2 (%3)")
                          .arg(job.collection.path, error.message, error.detail));
        // A refused password, or a server that cannot be trusted, fails each
        // collection of the account alike: the others are not tried in this
        // pass, and the account gets one alert.
        if (isAccountFailure(error.kind))
            d->passwords.insert(job.accountIdentifier, QString());
        report(job, error.message, isAccountFailure(error.kind));
    }
    runNext();
}

bool WABDavSyncController::isAccountFailure(WABDavSyncError::Kind kind)
{
    return kind == WABDavSyncError::Kind::WrongPassword || kind == WABDavSyncError::Kind::CredentialsWithheld
        || kind == WABDavSyncError::Kind::CertificateRefused;
}

void WABDavSyncController::report(const Job &job, const QString &message, bool wholeAccount)
{
    const WABDavAccount account = WABDavAccountStore::sharedInstance()->account(job.accountIdentifier);
    d->statuses.insert(job.accountIdentifier, message);
    emit statusChanged(job.accountIdentifier);
    // A failure of the whole account is shown once for the account.
    const QString key = wholeAccount ? job.accountIdentifier : engineKey(job.accountIdentifier, job.collection);
    // A failure that keeps coming back on the timer is shown once; a sync
    // the user asked for shows it again.
    if (d->alerted.contains(key) && !d->userAsked)
        return;
    d->alerted.insert(key);
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Warning;
    request.messageText = wholeAccount
        ? syncText("%1 could not be synced.").arg(account.title())
        : syncText("“%1” could not be synced with %2.")
              .arg(job.collection.displayName.isEmpty() ? job.collection.path : job.collection.displayName,
                   account.title());
    request.informativeText = message;
    request.buttons = {syncText("OK"), syncText("Open Accounts")};
    platform::Alert::show(request, nullptr, [](const platform::AlertAnswer &answer) {
        if (answer.button == 1)
            WABPreferencePanes::openPrefWithClient(WABDavAccountsPreferences::sharedInstance());
    });
}

void WABDavSyncController::tellKeptCopies(const Job &job, const QStringList &copies)
{
    // Said once, when the conflict is met: the copies stay until the user
    // does something with them.
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Informational;
    request.messageText = syncText("A record changed both here and on the server in “%1” was kept twice.")
                              .arg(job.collection.displayName.isEmpty() ? job.collection.path : job.collection.displayName);
    request.informativeText
        = syncText("The later change is synced. The other one is kept on this computer only, as %1. Edit it or move it "
                   "to keep it on the server too.")
              .arg(QStringLiteral("“") + copies.join(QStringLiteral("”, “")) + QStringLiteral("”"));
    request.buttons = {syncText("OK")};
    platform::Alert::show(request, nullptr, [](const platform::AlertAnswer &) {});
}

void WABDavSyncController::showProgress(int done, int total)
{
    if (!d->current)
        return;
    if (!d->progress) {
        d->progress = new QProgressDialog;
        d->progress->setWindowTitle(syncText("Sync"));
        d->progress->setAttribute(Qt::WA_DeleteOnClose);
        d->progress->setWindowModality(Qt::NonModal);
        d->progress->setMinimumDuration(kProgressAfterMs);
        d->progress->setAutoClose(false);
        d->progress->setAutoReset(false);
        connect(d->progress, &QProgressDialog::canceled, this, [this] {
            d->queue.clear();
            for (auto &[key, engine] : d->engines)
                if (engine->isRunning())
                    engine->cancel();
        });
    }
    const WABDavAccount account = WABDavAccountStore::sharedInstance()->account(d->current->accountIdentifier);
    d->progress->setLabelText(syncText("Syncing “%1” with %2 (%3 of %4)…")
                                  .arg(d->current->collection.displayName, account.title())
                                  .arg(d->jobsDone + 1)
                                  .arg(d->jobsTotal));
    d->progress->setMaximum(std::max(total, 1));
    d->progress->setValue(std::min(done, std::max(total, 1)));
}

void WABDavSyncController::accountsChanged()
{
    const QList<WABDavAccount> before = std::exchange(d->known, WABDavAccountStore::sharedInstance()->accounts());
    QSet<QString> ticked;
    for (const WABDavAccount &account : std::as_const(d->known))
        for (const WABDavAccountCollection &entry : account.syncedCollections())
            ticked.insert(engineKey(account.identifier, entry.collection));
    bool newlyTicked = false;
    QSet<QString> wasTicked;
    for (const WABDavAccount &account : before)
        for (const WABDavAccountCollection &entry : account.syncedCollections()) {
            const QString key = engineKey(account.identifier, entry.collection);
            wasTicked.insert(key);
            if (ticked.contains(key))
                continue;
            // No longer synced: the link is forgotten, the local records stay.
            d->queue.removeIf([key](const Job &job) { return engineKey(job.accountIdentifier, job.collection) == key; });
            std::unique_ptr<WABDavSyncEngine> engine;
            if (auto found = d->engines.find(key); found != d->engines.end()) {
                engine = std::move(found->second);
                d->engines.erase(found);
                engine->disconnect(this);
                if (engine->isRunning())
                    engine->cancel();
                // The pass goes on without the end of that sync.
                if (d->current && engineKey(d->current->accountIdentifier, d->current->collection) == key) {
                    d->current.reset();
                    ++d->jobsDone;
                    QTimer::singleShot(0, this, &WABDavSyncController::runNext);
                }
            } else {
                engine = std::make_unique<WABDavSyncEngine>(
                    WDVKSession::initWithHostURL(account.serverUrl, account.username, QString()), entry.collection,
                    localStores(), WABDavSyncEngine::defaultStatePath());
            }
            WABDavSyncError error;
            if (!engine->forgetCollection(&error))
                platform::log(QStringLiteral("WABDavSyncController: %1 not forgotten: %2")
                                  .arg(entry.collection.path, error.detail));
            engine.release()->deleteLater();
        }
    for (const QString &key : std::as_const(ticked))
        newlyTicked = newlyTicked || !wasTicked.contains(key);
    QSet<QString> accounts;
    for (const WABDavAccount &account : std::as_const(d->known))
        accounts.insert(account.identifier);
    for (auto it = d->sessions.begin(); it != d->sessions.end();)
        it = accounts.contains(it.key()) ? std::next(it) : d->sessions.erase(it);
    if (newlyTicked)
        schedule(0, false);
}
