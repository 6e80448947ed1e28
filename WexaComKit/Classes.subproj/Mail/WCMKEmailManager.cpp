#include "WCMKEmailManager.h"

#include "WCMK107MboxImporter.h"
#include "WCMKConstants.h"
#include "WCMKContactSource.h"
#include "WCMKCoreEmail.h"
#include "WCMKEmail107MigrationManager.h"
#include "WCMKEmailPrefController.h"
#include "WCMKEmailPrefTab.h"
#include "WCMKKindArtwork.h"
#include "WCMKMessageDeletionDelegateProtocol.h"
#include "WCMKNoCacheMboxImporter.h"
#include "WCMKPersonConverter.h"
#include "WCMKRecordManager.h"
#include "WCMKStoreSupport.h"
#include "WEMKMailAppWrapper.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/mail/MailMessage.h"
#include "platform/mail/MaildirWatcher.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/Alert.h"

#include "WFKRelativeDateFormatter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QScopeGuard>
#include <QThread>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <exception>

using platform::ManagedObject;
using platform::ManagedObjectContext;

namespace {

QMutex s_emailManagerLock;
std::unique_ptr<WCMKEmailManager> s_emailManager;

const bool s_emailManagerRegistered = [] {
    WCMKRecordManager::registerManagerForSource(QStringLiteral("WCMKCoreEmail"),
        [] { return static_cast<WCMKRecordManagerProtocol *>(WCMKEmailManager::sharedInstance()); });
    return true;
}();

const QString kAll = kWCMKLabelAll;
const QString kIn = kWCMKLabelIn;
const QString kOut = kWCMKLabelOut;
const QString kWindow = QStringLiteral(
    "((sendingDate >= %@ AND sendingDate < %@) OR (receptionDate >= %@ AND receptionDate < %@))");

// A failed save or fetch of e-mail records is logged and shown to the user,
// on the main thread and without waiting: the store keeps its changes for a
// later save.
void presentStoreFailure(const QString &caller, const QString &problem)
{
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Critical;
    request.messageText = WCMKLocalized(QStringLiteral("The stored emails could not be updated!"));
    request.informativeText = WCMKLocalized(QStringLiteral("%1\n\n%2")).arg(caller, problem);
    QObject *application = QCoreApplication::instance();
    if (!application)
        return;
    QMetaObject::invokeMethod(
        application, [request] { platform::Alert::show(request, nullptr); }, Qt::QueuedConnection);
}

bool storeSave(ManagedObjectContext *context, const QString &caller)
{
    QString problem;
    if (WCMKStore::save(context, caller, &problem))
        return true;
    if (context)
        presentStoreFailure(caller, problem);
    return false;
}

QList<ManagedObject *> storeFetch(ManagedObjectContext *context, const QString &entity, const QString &format = {},
    const QVariantList &arguments = {}, bool *ok = nullptr, const QString &caller = {})
{
    bool fetched = false;
    QString problem;
    QList<ManagedObject *> rows = WCMKStore::fetch(context, entity, format, arguments, &fetched, caller, &problem);
    if (ok)
        *ok = fetched;
    if (!fetched && context)
        presentStoreFailure(caller.isEmpty() ? QStringLiteral("WCMKEmailManager") : caller, problem);
    return rows;
}

QDateTime fileDate(const QFileInfo &info)
{
    return info.birthTime().isValid() ? info.birthTime() : info.lastModified();
}

// A private context over the store whose save is merged into the shared
// context: work done there leaves the other modules' unsaved changes alone.
std::unique_ptr<ManagedObjectContext> privateContext()
{
    WCMKRecordManager *records = WCMKRecordManager::sharedInstance();
    auto context = std::make_unique<ManagedObjectContext>(records->persistentStoreCoordinator());
    ManagedObjectContext *shared = records->managedObjectContext();
    QObject::connect(context.get(), &ManagedObjectContext::didSave, shared,
        [shared](const platform::ContextNotification &note) {
            shared->mergeChangesFromContextDidSaveNotification(note);
        });
    return context;
}

QList<ManagedObject *> distinctUnion(const QList<QList<ManagedObject *>> &lists)
{
    QList<ManagedObject *> result;
    QSet<ManagedObject *> seen;
    for (const QList<ManagedObject *> &list : lists) {
        for (ManagedObject *row : list) {
            if (row && !seen.contains(row)) {
                seen.insert(row);
                result << row;
            }
        }
    }
    return result;
}

QString bareMessageId(const QString &id)
{
    QString bare = id.trimmed();
    if (bare.startsWith(QLatin1Char('<')))
        bare.remove(0, 1);
    if (bare.endsWith(QLatin1Char('>')))
        bare.chop(1);
    return bare;
}

} // namespace

struct WCMKEmailManager::Private
{
    std::unique_ptr<WEMKMailAppWrapper> wrapper;
    std::unique_ptr<WCMKEmailPrefController> prefController;
    WCMKContactSource *usedAddressBook = nullptr;
    WCMKNodePtr core;
    std::unique_ptr<platform::MaildirWatcher> watcher;
    QThread importThread;
    QObject *worker = nullptr; // lives on the import thread
    std::atomic<int> pendingBatches { 0 };
    bool started = false;
    bool isMigratingTo107 = false;
    bool migrationAttempted = false;
    int liveUpdatesDisabled = 0;
    QList<std::pair<QStringList, QStringList>> heldBatches;
    BatchImporterFactory factory;
    QTimer delayedSave; // single shot; restarting it cancels the save scheduled before
};

WCMKEmailManager *WCMKEmailManager::sharedInstance()
{
    Q_UNUSED(s_emailManagerRegistered);
    QMutexLocker locker(&s_emailManagerLock);
    if (!s_emailManager)
        s_emailManager = std::make_unique<WCMKEmailManager>();
    return s_emailManager.get();
}

void WCMKEmailManager::setSharedInstance(std::unique_ptr<WCMKEmailManager> manager)
{
    std::unique_ptr<WCMKEmailManager> previous;
    {
        QMutexLocker locker(&s_emailManagerLock);
        previous = std::move(s_emailManager);
        s_emailManager = std::move(manager);
    }
}

WCMKEmailManager::WCMKEmailManager()
    : WCMKEmailManager(nullptr)
{ }

WCMKEmailManager::WCMKEmailManager(
    std::unique_ptr<WEMKMailAppWrapper> wrapper, const QString &preferencesPath)
    : d(std::make_unique<Private>())
{
    d->wrapper = wrapper ? std::move(wrapper) : std::make_unique<WEMKMailAppWrapper>();
    d->prefController = std::make_unique<WCMKEmailPrefController>(preferencesPath, d->wrapper.get());
    d->prefController->setEmailManager(this);
    // The e-mails' folder among the other kinds' in the communications folder.
    QDir().mkpath(WCMKRecordManager::sharedInstance()->communicationsFolder() + QStringLiteral("/Emails"));
    d->delayedSave.setSingleShot(true);
    d->delayedSave.setInterval(std::chrono::seconds(1));
    connect(&d->delayedSave, &QTimer::timeout, this, &WCMKEmailManager::delayedSaveContext);
    rebuildStructure();
    if (needsLayoutMigration()) {
        // The move of the stored mailboxes is shown with its own progress
        // panel once the event loop runs; the watch waits for it.
        d->isMigratingTo107 = true;
        QTimer::singleShot(0, this, [this] {
            if (d->migrationAttempted) {
                d->isMigratingTo107 = false;
                return;
            }
            WCMKEmail107MigrationManager panel;
            const bool migrated = migrateTo107(&panel);
            startLookingForNewEmlxFilesAsynchronously();
            // Show the user the moved mailboxes in the preferences.
            QObject *shell = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController"));
            QObject *pane
                = platform::ClassRegistry::sharedInstance(QStringLiteral("WABMailPreferencesController"));
            if (migrated && shell && pane)
                QMetaObject::invokeMethod(shell, "openPrefWithClient", Q_ARG(QObject *, pane), Q_ARG(int, 0));
        });
    }
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            if (m_needToSaveDatas)
                saveDatasToDisk();
        });
}

WCMKEmailManager::~WCMKEmailManager()
{
    waitForPendingImports();
    d->watcher.reset();
    if (d->worker) {
        d->importThread.quit();
        d->importThread.wait();
        delete d->worker; // its thread has ended
    }
}

void WCMKEmailManager::configureToUseAddressBook(WCMKContactSource *contacts)
{
    d->usedAddressBook = contacts;
}

WCMKEmailPrefController *WCMKEmailManager::prefController() const
{
    return d->prefController.get();
}

void WCMKEmailManager::setPrefController(std::unique_ptr<WCMKEmailPrefController> controller)
{
    d->prefController = std::move(controller);
    if (d->prefController)
        d->prefController->setEmailManager(this);
    rebuildStructure();
}

WEMKMailAppWrapper *WCMKEmailManager::mailWrapper() const
{
    return d->wrapper.get();
}

WCMKNodePtr WCMKEmailManager::core() const
{
    return d->core;
}

QString WCMKEmailManager::manyRecordMessage()
{
    return WCMKLocalized(QStringLiteral("Multiple Emails Selected"));
}

QString WCMKEmailManager::emptyRecordMessage()
{
    return WCMKLocalized(QStringLiteral("No Email Selected"));
}

void WCMKEmailManager::rebuildStructure()
{
    auto root = std::make_shared<WCMKNode>();
    auto all = std::make_shared<WCMKNode>();
    all->setIsMultiNode(true);
    auto in = std::make_shared<WCMKNode>(QVariantMap { { kWCMKDirectionProperty, 0 } });
    in->setIsMultiNode(true);
    auto out = std::make_shared<WCMKNode>(QVariantMap { { kWCMKDirectionProperty, 1 } });
    out->setIsMultiNode(true);
    root->addChild(all, kAll);
    root->addChild(in, kIn);
    root->addChild(out, kOut);
    QList<platform::Mailbox> observed;
    for (const platform::MailAccount &account : d->wrapper->observableAccounts()) {
        for (const platform::Mailbox &mailbox : d->wrapper->observableMailboxesForAccount(account)) {
            if (!d->prefController || !d->prefController->isMailboxObserved(mailbox))
                continue;
            const int direction = d->wrapper->isOutbox(mailbox) ? 1 : 0;
            const QString path = mailbox.fullPath();
            root->addChildWithData(QVariantMap { { QStringLiteral("displayName"), mailbox.displayName() },
                                       { QStringLiteral("name"), mailbox.name() },
                                       { QStringLiteral("accountDisplayName"), account.displayName() },
                                       { QStringLiteral("accountPath"), account.path() },
                                       { kWCMKDirectionProperty, direction } },
                path);
            all->addEquivalentNodeKey(path);
            (direction ? out : in)->addEquivalentNodeKey(path);
            observed << mailbox;
        }
    }
    d->core = root;
    if (d->watcher) {
        d->watcher->setMailboxes(observed);
        // The search of new messages cannot follow such a mailbox: said once
        // per rebuild, the rest of the manager works on.
        for (const QString &path : d->watcher->unwatchableMailboxes())
            platform::log(QStringLiteral("WCMKEmailManager, startLookingForNewEmlxFilesAsynchronously liveQuery(%1) "
                                         "can not be started or created. The asynchronous search of new emails will "
                                         "be disabled for this mailbox!")
                              .arg(path));
    }
}

QStringList WCMKEmailManager::observedMailboxPaths() const
{
    const WCMKNodePtr all = d->core ? d->core->wcmkChildForKey(kAll) : nullptr;
    return all ? all->equivalentNodeKeys() : QStringList();
}

// Protocol ------------------------------------------------------------------

QIcon WCMKEmailManager::icon() const
{
    return QIcon(WCMKKindArtwork::sourceIcon(QStringLiteral("WCMKCoreEmail")));
}

QString WCMKEmailManager::searchTextFieldPlaceHolderString() const
{
    return WCMKLocalized(QStringLiteral("Search Emails (Not Content)"));
}

QStringList WCMKEmailManager::labels()
{
    return d->core ? d->core->orderedNodeKeys() : QStringList();
}

QString WCMKEmailManager::nicerLabelForLabel(const QString &label)
{
    const WCMKNodePtr node = d->core ? d->core->wcmkChildForKey(label) : nullptr;
    const QString name
        = node ? node->nodeData().toMap().value(QStringLiteral("displayName")).toString() : QString();
    return name.isEmpty() ? label : name;
}

QIcon WCMKEmailManager::imageForLabel(const QString &label)
{
    const WCMKNodePtr node = d->core ? d->core->wcmkChildForKey(label) : nullptr;
    const QVariant direction = node ? node->nodeData().toMap().value(kWCMKDirectionProperty) : QVariant();
    if (!direction.isValid())
        return {};
    // The picture of a mailbox, not that of a message's direction.
    return QIcon(WCMKKindArtwork::mailboxIcon(direction.toInt() == 0 ? 0 : 1));
}

QIcon WCMKEmailManager::imageForDirection(int direction) const
{
    return QIcon(WCMKKindArtwork::directionIcon(direction));
}

std::shared_ptr<const platform::ManagedObjectModel> WCMKEmailManager::managedObjectModel()
{
    return WCMKRecordManager::sharedInstance()->managedObjectModel();
}

ManagedObjectContext *WCMKEmailManager::managedObjectContext()
{
    return WCMKRecordManager::sharedInstance()->managedObjectContext();
}

std::shared_ptr<platform::PersistentStoreCoordinator> WCMKEmailManager::persistentStoreCoordinator()
{
    return WCMKRecordManager::sharedInstance()->persistentStoreCoordinator();
}

platform::PersistentStore *WCMKEmailManager::primaryStore()
{
    return WCMKRecordManager::sharedInstance()->primaryStore();
}

QList<QObject *> WCMKEmailManager::prefTabViewItems()
{
    return { new WCMKEmailPrefTab(d->prefController.get()) };
}

bool WCMKEmailManager::upgradeCommunicationsToV3Format()
{
    throw std::invalid_argument(
        "Deprecated method, use upgradeCommunicationsToV3Format:(WCMKEmailPrefController*)aPrefController "
        "instead!");
}

// Records -------------------------------------------------------------------

WCMKRecordList WCMKEmailManager::recordsForLabel(
    const QString &label, const std::optional<QStringList> &personsUID)
{
    return recordsForLabel(label, personsUID, {}, {});
}

WCMKRecordList WCMKEmailManager::recordsForLabel(const QString &label,
    const std::optional<QStringList> &personsUID, const QDateTime &from, const QDateTime &to,
    const QList<platform::SortDescriptor> &sortDescriptors)
{
    if (personsUID && personsUID->isEmpty())
        return {};
    if (label.isEmpty())
        return recordsForLabel(kAll, personsUID);
    if (personsUID && personsUID->size() == 1 && personsUID->first() == kWCMKOthersUniqueId)
        return {};
    ManagedObjectContext *context = managedObjectContext();
    const bool window = from.isValid() && to.isValid();
    auto inWindow = [&](ManagedObject *email) {
        if (!window)
            return true;
        for (const char *key : { "sendingDate", "receptionDate" }) {
            const QDateTime date = email->valueForKey(QString::fromLatin1(key)).toDateTime();
            if (date.isValid() && date >= from && date < to)
                return true;
        }
        return false;
    };
    auto finish = [&](const QList<ManagedObject *> &rows) {
        QList<ManagedObject *> kept;
        for (ManagedObject *row : rows) {
            if (inWindow(row))
                kept << row;
        }
        if (sortDescriptors.isEmpty())
            return kept;
        WCMKRecordList sorted;
        for (const QVariant &v :
            platform::SortDescriptor::sortedArray(WCMKStore::objectList(kept), sortDescriptors))
            sorted << platform::managedObjectFromVariant(v);
        return sorted;
    };
    const bool byDirection = label == kIn || label == kOut;

    if (!personsUID) {
        if (label == kAll || byDirection) {
            QStringList parts;
            QVariantList args;
            if (byDirection) {
                parts << QStringLiteral("direction == %@");
                args << (label == kIn ? 0 : 1);
            }
            if (window) {
                parts << kWindow;
                args << from << to << from << to;
            }
            platform::FetchRequest request(QStringLiteral("Email"));
            if (!parts.isEmpty())
                request.predicate
                    = platform::Predicate::predicateWithFormat(parts.join(QStringLiteral(" AND ")), args);
            request.sortDescriptors = sortDescriptors;
            platform::ObjectStoreError error;
            const QList<ManagedObject *> rows = context->executeFetchRequest(request, &error);
            if (error.isError())
                platform::log(
                    QStringLiteral("WCMKEmailManager, recordsForLabel error:%1").arg(error.message));
            return rows;
        }
        const QList<ManagedObject *> boxes
            = storeFetch(context, QStringLiteral("Mailbox"), QStringLiteral("path == %@"), { label },
                nullptr, QStringLiteral("WCMKEmailManager, recordsForLabel"));
        return boxes.isEmpty() ? WCMKRecordList()
                               : finish(boxes.last()->objectsForKey(QStringLiteral("emails")));
    }

    QStringList addresses;
    WCMKContactSource *contacts = d->usedAddressBook ? d->usedAddressBook : WCMKContactSource::shared();
    for (const QString &uid : *personsUID) {
        for (const QString &address : contacts ? contacts->emailAddresses(uid) : QStringList())
            addresses << address.toLower();
    }
    if (addresses.isEmpty())
        return {};
    const QList<ManagedObject *> persons
        = storeFetch(context, QStringLiteral("EmailPerson"), QStringLiteral("address IN %@"),
            { addresses }, nullptr, QStringLiteral("WCMKEmailManager, recordsForLabel"));
    QList<QList<ManagedObject *>> lists;
    for (ManagedObject *person : persons) {
        // A person's "out" e-mails are those it sent, which the user received.
        if (label != kOut)
            lists << person->objectsForKey(QStringLiteral("outEmails"));
        if (label != kIn)
            lists << person->objectsForKey(QStringLiteral("inEmails"));
    }
    QList<ManagedObject *> emails = distinctUnion(lists);
    if (label != kAll && !byDirection) {
        QList<ManagedObject *> inBox;
        for (ManagedObject *email : std::as_const(emails)) {
            if (auto *record = qobject_cast<WCMKCoreEmail *>(email); record && record->mailboxPath() == label)
                inBox << email;
        }
        emails = inBox;
    }
    return finish(emails);
}

WCMKRecordList WCMKEmailManager::personsForLabel(const QString &label)
{
    ManagedObjectContext *context = managedObjectContext();
    const QString caller = QStringLiteral("WCMKEmailManager, personsForLabel:");
    QList<ManagedObject *> emailPersons;
    if (label.isEmpty() || label == kAll)
        emailPersons = storeFetch(context, QStringLiteral("EmailPerson"),
            QStringLiteral("(inEmailsCount > 0) || (outEmailsCount > 0)"), {}, nullptr, caller);
    else if (label == kIn)
        emailPersons = storeFetch(context, QStringLiteral("EmailPerson"),
            QStringLiteral("outEmailsCount > 0"), {}, nullptr, caller);
    else if (label == kOut)
        emailPersons = storeFetch(
            context, QStringLiteral("EmailPerson"), QStringLiteral("inEmailsCount > 0"), {}, nullptr, caller);
    else if (const QList<ManagedObject *> boxes = storeFetch(context, QStringLiteral("Mailbox"),
                 QStringLiteral("path == %@"), { label }, nullptr, caller);
             !boxes.isEmpty())
        emailPersons = boxes.last()->objectsForKey(QStringLiteral("persons"));

    // Addresses of no contact give no row; every contact found gets its row.
    QStringList addresses;
    for (ManagedObject *person : std::as_const(emailPersons))
        addresses << person->valueForKey(QStringLiteral("address")).toString();
    const QSet<ManagedObject *> rows = personsForEmailAddresses(addresses, QStringLiteral("Person"), true);
    WCMKRecordList persons(rows.cbegin(), rows.cend());
    std::sort(persons.begin(), persons.end(), [](ManagedObject *a, ManagedObject *b) {
        return a->valueForKey(QStringLiteral("uniqueId")).toString()
            < b->valueForKey(QStringLiteral("uniqueId")).toString();
    });
    return persons;
}

QSet<ManagedObject *> WCMKEmailManager::personsForEmailAddress(const QString &address)
{
    return personsForEmailAddress(address, QStringLiteral("Person"), false);
}

QSet<ManagedObject *> WCMKEmailManager::personsForEmailAddress(
    const QString &address, const QString &entity, bool createIfNecessary)
{
    const QSet<QString> owners
        = WCMKPersonConverter::sharedInstance()->wckPersonsForEmailAddress(address.toLower());
    if (owners.isEmpty())
        return {};
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return {};
    QStringList ids(owners.cbegin(), owners.cend());
    ids.sort();
    bool ok = true;
    const QList<ManagedObject *> rows = storeFetch(context, entity, QStringLiteral("uniqueId IN %@"),
        { ids }, &ok, QStringLiteral("WCMKEmailManager,personsForEmailAddress:entity:createIfNecessary:"));
    if (!ok)
        return {};
    QSet<ManagedObject *> result(rows.cbegin(), rows.cend());
    if (!createIfNecessary || !rows.isEmpty())
        return result;
    for (const QString &id : std::as_const(ids)) {
        ManagedObject *row = context->insertNewObjectForEntityForName(entity);
        if (!row)
            return result; // an entity that cannot be made
        row->setValueForKey(id, QStringLiteral("uniqueId"));
        result.insert(row);
    }
    d->delayedSave.start();
    return result;
}

QSet<ManagedObject *> WCMKEmailManager::personsForEmailAddresses(
    const QStringList &addresses, const QString &entity, bool createIfNecessary)
{
    if (addresses.isEmpty())
        return {};
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return {};
    QStringList lowered;
    lowered.reserve(addresses.size());
    for (const QString &address : addresses)
        lowered << address.toLower();
    QStringList ids;
    for (const QVariant &owners :
        WCMKPersonConverter::sharedInstance()->wckPersonsForEmailAddresses(lowered, {})) {
        for (const QString &id : owners.toStringList()) {
            if (!ids.contains(id))
                ids << id;
        }
    }
    if (ids.isEmpty())
        return {};
    const QString caller
        = QStringLiteral("WCMKEmailManager,personsForEmailAddresses:entity:createIfNecessary:");
    bool ok = true;
    const QList<ManagedObject *> rows
        = storeFetch(context, entity, QStringLiteral("uniqueId IN %@"), { ids }, &ok, caller);
    if (!ok)
        return {};
    QSet<ManagedObject *> result(rows.cbegin(), rows.cend());
    if (!createIfNecessary || rows.size() >= ids.size())
        return result;
    QSet<QString> present;
    for (ManagedObject *row : rows)
        present.insert(row->valueForKey(QStringLiteral("uniqueId")).toString());
    bool inserted = false;
    for (const QString &id : std::as_const(ids)) {
        if (present.contains(id))
            continue;
        ManagedObject *row = context->insertNewObjectForEntityForName(entity);
        if (!row)
            break;
        row->setValueForKey(id, QStringLiteral("uniqueId"));
        result.insert(row);
        inserted = true;
    }
    // A failed save is logged; the rows stay in the context for a later one.
    if (inserted)
        storeSave(context, caller);
    return result;
}

void WCMKEmailManager::setDelayedSaveInterval(std::chrono::milliseconds interval)
{
    d->delayedSave.setInterval(interval);
}

bool WCMKEmailManager::hasPendingDelayedSave() const
{
    return d->delayedSave.isActive();
}

bool WCMKEmailManager::flushDelayedSave()
{
    if (!d->delayedSave.isActive())
        return false;
    d->delayedSave.stop();
    return delayedSaveContext();
}

bool WCMKEmailManager::delayedSaveContext()
{
    return storeSave(managedObjectContext(), QStringLiteral("WCMKEmailManager,_delayedSaveContext"));
}

bool WCMKEmailManager::openRecord(WCMKCoreRecord *record)
{
    auto *email = qobject_cast<WCMKCoreEmail *>(record);
    if (!email)
        return false;
    // The mail client may have renamed the file since it was recorded.
    const QString current = currentMessagePath(email);
    if (d->wrapper->openWCMKEMailInMailApp(email))
        return true;
    const QString subject
        = email->subject().isEmpty() ? WCMKLocalized(QStringLiteral("No Subject")) : email->subject();
    const QString date = WFKRelativeDateFormatter::shortTimeAndRelativeShortDateFormatter()->stringFromDate(
        email->date());
    platform::AlertRequest request;
    if (!current.isEmpty()) {
        // The message is there but could not be handed over: nothing to delete.
        request.messageText = WCMKLocalized(QStringLiteral("An email can't be opened!"));
        request.informativeText
            = WCMKLocalized(QStringLiteral("The email (%1 dated as:%2) is still in its mailbox, at %3, "
                                           "but no program could open it."))
                  .arg(subject, date, current);
        platform::Alert::run(request);
        return false;
    }
    request.messageText = WCMKLocalized(QStringLiteral("An email can't be found in Mail!"));
    request.informativeText = WCMKLocalized(
        QStringLiteral("The email (%1 dated as:%2) can't be found in its mail account. It has probably been "
                       "deleted.\n\nDo you want to delete it from Pelmora too, or keep it stored?\n\nNote that "
                       "the content of this email can't be stored in Pelmora, but only meta information such "
                       "as its subject, date, recipients, sender and categories..."))
                                  .arg(subject, date);
    request.buttons = QStringList { WCMKLocalized(QStringLiteral("Delete")), WCMKLocalized(QStringLiteral("Keep")) };
    if (platform::Alert::run(request).button == 0) {
        unstoreRecord(email);
        platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("ReloadBrowser"), this);
    }
    return false;
}

QString WCMKEmailManager::currentMessagePath(WCMKCoreRecord *record)
{
    const QString stored = record->representedFilePath();
    const QString current = d->wrapper->store().locateMessage(stored);
    if (!current.isEmpty() && current != stored) {
        record->setRepresentedFilePath(current);
        storeSave(managedObjectContext(), QStringLiteral("WCMKEmailManager,currentMessagePath"));
    }
    return current;
}

void WCMKEmailManager::handleRenamedMessages(const QList<platform::MessageFile> &files)
{
    QHash<QString, QString> pathById;
    for (const platform::MessageFile &file : files)
        pathById.insert(file.uniqueId, file.path);
    if (pathById.isEmpty())
        return;
    const QString caller = QStringLiteral("WCMKEmailManager,handleRenamedMessages");
    ManagedObjectContext *context = managedObjectContext();
    const QStringList ids = pathById.keys();
    bool changed = false;
    for (ManagedObject *row : storeFetch(
             context, QStringLiteral("Email"), QStringLiteral("uniqueId IN %@"), { ids }, nullptr, caller)) {
        auto *email = qobject_cast<WCMKCoreEmail *>(row);
        const QString path = email ? pathById.value(email->uniqueId()) : QString();
        if (!email || path.isEmpty() || email->representedFilePath() == path)
            continue;
        email->setRepresentedFilePath(path);
        changed = true;
    }
    if (changed)
        storeSave(context, caller);
}

bool WCMKEmailManager::storeRecord(WCMKCoreRecord *, bool saveDatas)
{
    return !saveDatas
        || storeSave(managedObjectContext(), QStringLiteral("WCMKEmailManager,storeRecord:saveDatas:"));
}

bool WCMKEmailManager::unstoreRecord(WCMKCoreRecord *record)
{
    if (!record)
        return false;
    platform::NotificationCenter::defaultCenter().postNotification(kWCMKRecordWillBeDeletedNotification, this,
        {},
        { { QStringLiteral("Record"), WCMKStore::objectVariant(record) },
            { QStringLiteral("UID"), record->uniqueId() } });
    return unstoreRecords({ record });
}

bool WCMKEmailManager::unstoreRecords(const QList<WCMKCoreRecord *> &records)
{
    for (WCMKCoreRecord *record : records) {
        // The message goes to its account's trash folder, asked for directly
        // rather than broadcast to whoever listens.
        const QString path = currentMessagePath(record);
        QString error;
        if (!path.isEmpty() && d->wrapper->store().moveToTrash(path, &error).isEmpty())
            platform::log(QStringLiteral("WCMKEmailManager,unstoreRecords: can not move %1 to the trash: %2")
                              .arg(path, error));
        managedObjectContext()->deleteObject(record);
    }
    m_needToSaveDatas = true;
    return saveDatasToDisk();
}

bool WCMKEmailManager::saveDatasToDisk()
{
    const bool saved = storeSave(managedObjectContext(),
        QStringLiteral("WCMKEmailManager,saveDatasToDisk error during managedObjectContext save:"));
    m_needToSaveDatas = !saved;
    return saved;
}

// Whole mailboxes -------------------------------------------------------------

bool WCMKEmailManager::storeAllObjectsOfMailBoxAtPath(const QString &path)
{
    return storeMailboxes({ path }, QStringLiteral("storeAllObjectsOfMailBoxAtPath:"));
}

bool WCMKEmailManager::storeAllObjectsOfMailBoxAtPathes(const QStringList &paths)
{
    return storeMailboxes(paths, QStringLiteral("storeAllObjectsOfMailBoxAtPathes:"));
}

bool WCMKEmailManager::storeMailboxes(const QStringList &paths, const QString &operation)
{
    const QString caller = QStringLiteral("WCMKEmailManager,") + operation;
    disableLiveUpdates();
    // Resumed however the import ends, after its importer is gone.
    const auto resume = qScopeGuard([this] { enableLiveUpdates(); });
    bool result = true;
    std::unique_ptr<WCMKMboxImporter> importer;
    for (const QString &path : paths) {
        const platform::Mailbox mailbox = d->wrapper->mailboxForPath(path);
        if (!mailbox.isValid()) {
            platform::log(QStringLiteral("%1 there is no mailbox for path: %2").arg(caller, path));
            result = false;
            continue;
        }
        if (!importer) {
            if (mailbox.layout() == platform::Mailbox::Layout::Nested)
                importer = std::make_unique<WCMK107MboxImporter>();
            else
                importer = std::make_unique<WCMKMboxImporter>();
        }
        if (importer->storeAllObjectsOfMailBoxAtPath(path, *d->wrapper))
            continue;
        result = false;
        // A mailbox whose messages could not be saved is shown to the user;
        // the import goes on with the next one.
        if (!importer->lastSaveProblem().isEmpty())
            presentStoreFailure(caller, importer->lastSaveProblem());
    }
    return result;
}

bool WCMKEmailManager::deleteEmails(const QList<ManagedObject *> &emails, const QString &mailboxName,
    WCMKMessageDeletionDelegateProtocol *delegate, qsizetype saveEvery, const QString &operation)
{
    const QString caller
        = QStringLiteral("WCMKEmailManager,%1 an error occured while saving context:").arg(operation);
    ManagedObjectContext *context = emails.isEmpty() ? nullptr : emails.first()->managedObjectContext();
    if (delegate)
        delegate->managerWillDeleteMessagesForMailboxNamed(this, mailboxName, quint64(emails.size()));
    for (qsizetype i = 0; i < emails.size(); ++i) {
        context->deleteObject(emails.at(i));
        if (delegate)
            delegate->managerDidDeleteMessageAtIndex(this, quint64(i), mailboxName);
        if (saveEvery > 0 && (i + 1) % saveEvery == 0 && i + 1 < emails.size()) {
            if (delegate)
                delegate->managerWillSaveDeletionForMailboxNamed(this, mailboxName);
            if (!storeSave(context, caller))
                return false;
            if (delegate)
                delegate->managerWillDeleteMessagesForMailboxNamed(this, mailboxName, quint64(emails.size()));
        }
    }
    if (delegate)
        delegate->managerWillSaveDeletionForMailboxNamed(this, mailboxName);
    const bool saved = !context || storeSave(context, caller);
    if (delegate)
        delegate->managerDidSaveDeletionForMailboxNamed(this, mailboxName);
    return saved;
}

bool WCMKEmailManager::unstoreAllObjectsOfMailBoxAtPath(const QString &path)
{
    auto context = privateContext();
    const QList<ManagedObject *> boxes
        = storeFetch(context.get(), QStringLiteral("Mailbox"), QStringLiteral("path == %@"), { path },
            nullptr, QStringLiteral("WCMKEmailManager,unstoreAllObjectsOfMailBoxAtPath:"));
    if (boxes.isEmpty())
        return false;
    QList<QList<ManagedObject *>> lists;
    for (ManagedObject *box : boxes)
        lists << box->objectsForKey(QStringLiteral("emails"));
    const platform::Mailbox mailbox = d->wrapper->mailboxForPath(path);
    disableLiveUpdates();
    // The mailbox row and the persons stay: only the e-mails go.
    const bool saved = deleteEmails(distinctUnion(lists),
        mailbox.isValid() ? mailbox.displayName() : QFileInfo(path).fileName(), d->prefController.get(), 0,
        QStringLiteral("unstoreAllObjectsOfMailBoxAtPath:"));
    enableLiveUpdates();
    return saved;
}

bool WCMKEmailManager::removeAllStoredObjectsAndInformDelegate(WCMKMessageDeletionDelegateProtocol *delegate)
{
    disableLiveUpdates();
    platform::NotificationCenter::defaultCenter().postNotification(
        kWCMKAllEmailRecordsWillBeDeletedNotification, this);
    if (delegate)
        delegate->managerWillDeleteMessagesForMailboxNamed(this, {}, 0);
    auto context = privateContext();
    bool ok = true;
    const QList<ManagedObject *> emails = storeFetch(context.get(), QStringLiteral("Email"), {}, {},
        &ok, QStringLiteral("WCMKEmailManager, removeAllStoredObjectsAndInformDelegate:"));
    const bool saved
        = ok && deleteEmails(emails, {}, delegate, 10000, QStringLiteral("removeAllStoredObjectsAndInformDelegate:"));
    enableLiveUpdates();
    return saved;
}

// Watching --------------------------------------------------------------------

QDateTime WCMKEmailManager::minimumCreationDate() const
{
    WCMKRecordManager *records = WCMKRecordManager::sharedInstance();
    if (platform::PersistentStore *store = records->primaryStore()) {
        const QDateTime date = records->persistentStoreCoordinator()
                                   ->metadataForPersistentStore(store)
                                   .value(kWCMKEmailManagerMinimumContentCreationDateKey)
                                   .toDateTime();
        if (date.isValid())
            return date;
    }
    const QDateTime date = platform::UserDefaults::standardUserDefaults()
                               .objectForKey(kWCMKEmailManagerMinimumContentCreationDateKey)
                               .toDateTime();
    return date.isValid() ? date : QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc());
}

void WCMKEmailManager::updateMinimumCreationDate(const QDateTime &date)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(date, kWCMKEmailManagerMinimumContentCreationDateKey);
    defaults.synchronize();
    WCMKRecordManager *records = WCMKRecordManager::sharedInstance();
    if (platform::PersistentStore *store = records->primaryStore()) {
        QVariantMap metadata = records->persistentStoreCoordinator()->metadataForPersistentStore(store);
        metadata.insert(kWCMKEmailManagerMinimumContentCreationDateKey, date);
        records->persistentStoreCoordinator()->setMetadata(metadata, store);
    }
}

bool WCMKEmailManager::isLookingForNewEmlxFilesAsynchronously() const
{
    return d->started;
}

platform::MaildirWatcher *WCMKEmailManager::liveWatcher() const
{
    return d->watcher.get();
}

void WCMKEmailManager::setBatchImporterFactory(BatchImporterFactory factory)
{
    d->factory = std::move(factory);
}

void WCMKEmailManager::disableLiveUpdates()
{
    ++d->liveUpdatesDisabled;
}

void WCMKEmailManager::enableLiveUpdates()
{
    if (d->liveUpdatesDisabled > 0 && --d->liveUpdatesDisabled == 0) {
        const auto held = std::exchange(d->heldBatches, {});
        for (const auto &[paths, boxes] : held)
            queueBatch(paths, boxes, {});
    }
}

bool WCMKEmailManager::startLookingForNewEmlxFilesAsynchronously()
{
    if (d->isMigratingTo107 || d->started)
        return true;
    d->started = true;
    const QDateTime threshold = minimumCreationDate();

    d->worker = new QObject;
    d->worker->moveToThread(&d->importThread);
    d->importThread.setObjectName(QStringLiteral("WCMKEmailImportThread"));
    d->importThread.start();

    // Watch first, then gather: a file delivered in between is seen by both
    // and the batch importer keeps one row.
    d->watcher = std::make_unique<platform::MaildirWatcher>();
    connect(d->watcher.get(), &platform::MaildirWatcher::messagesAdded, this,
        [this](const QString &mailboxPath, const QList<platform::MessageFile> &files) {
            QStringList paths;
            for (const platform::MessageFile &file : files)
                paths << file.path;
            handleAddedMessages(mailboxPath, paths);
        });
    connect(d->watcher.get(), &platform::MaildirWatcher::messagesRenamed, this,
        [this](const QString &, const QList<platform::MessageFile> &files) { handleRenamedMessages(files); });
    rebuildStructure();

    const QDateTime gatheringStart = QDateTime::currentDateTimeUtc();
    QStringList paths, boxes;
    for (const QString &mailboxPath : observedMailboxPaths()) {
        for (const platform::MessageFile &file : d->wrapper->mailboxForPath(mailboxPath).messageFiles()) {
            if (fileDate(QFileInfo(file.path)) > threshold) {
                paths << file.path;
                boxes << mailboxPath;
            }
        }
    }
    queueBatch(paths, boxes, gatheringStart);
    return true;
}

void WCMKEmailManager::handleAddedMessages(const QString &mailboxPath, const QStringList &paths)
{
    if (paths.isEmpty() || !observedMailboxPaths().contains(mailboxPath))
        return;
    const QStringList boxes(paths.size(), mailboxPath);
    if (d->liveUpdatesDisabled > 0)
        d->heldBatches.append({ paths, boxes });
    else
        queueBatch(paths, boxes, {});
}

void WCMKEmailManager::queueBatch(
    const QStringList &paths, const QStringList &mailboxPaths, const QDateTime &thresholdOnSuccess)
{
    if (!d->worker)
        return;
    ++d->pendingBatches;
    QMetaObject::invokeMethod(
        d->worker,
        [this, paths, mailboxPaths, thresholdOnSuccess] {
            importBatch(paths, mailboxPaths, thresholdOnSuccess);
            --d->pendingBatches;
        },
        Qt::QueuedConnection);
}

bool WCMKEmailManager::importBatch(const QStringList &paths, const QStringList &mailboxPaths,
    const QDateTime &thresholdOnSuccess, const std::optional<QStringList> &meAddresses)
{
    const QString caller = QStringLiteral("WCMKEmailManager,updateContextWithQuery:userInfo:");
    std::unique_ptr<WCMKNoCacheMboxImporter> importer
        = d->factory ? d->factory() : std::make_unique<WCMKNoCacheMboxImporter>(persistentStoreCoordinator());
    if (meAddresses)
        importer->setMeAddresses(*meAddresses);
    bool imported = false;
    try {
        imported = importer->importEmlxFiles(paths, mailboxPaths);
        if (!imported) {
            platform::log(QStringLiteral("%1 failure when importing emlx files:%2")
                              .arg(caller, paths.join(QLatin1Char(','))));
            if (!importer->lastFetchProblem().isEmpty())
                presentStoreFailure(caller, importer->lastFetchProblem());
        }
    } catch (const std::exception &e) {
        platform::log(QStringLiteral("%1 exception(%2) when importing emlx files :%3")
                          .arg(caller, QString::fromUtf8(e.what()), paths.join(QLatin1Char(','))));
    }
    // What was made is saved even after an exception.
    const bool saved = importer->save();
    if (!saved) {
        // The user hears of it on the main thread; this thread goes on.
        platform::log(QStringLiteral("%1 error during save of context: error:%2").arg(caller, importer->lastSaveProblem()));
        presentStoreFailure(caller, importer->lastSaveProblem());
    }
    // The threshold moves past these files only once they are in the store,
    // so a failed batch is looked for again at the next start.
    if (saved && imported && thresholdOnSuccess.isValid()) {
        auto advance = [this, thresholdOnSuccess] { updateMinimumCreationDate(thresholdOnSuccess); };
        if (QThread::currentThread() == thread())
            advance();
        else
            QMetaObject::invokeMethod(this, advance, Qt::BlockingQueuedConnection);
    }
    return saved && imported;
}

void WCMKEmailManager::waitForPendingImports()
{
    while (d->pendingBatches.load() > 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
}

// Migration -------------------------------------------------------------------

QHash<QString, QString> WCMKEmailManager::mailboxesToMigrate()
{
    QHash<QString, QString> mapping;
    d->wrapper->reload();
    for (ManagedObject *box : storeFetch(managedObjectContext(), QStringLiteral("Mailbox"), {}, {},
             nullptr, QStringLiteral("WCMKEmailManager, mailboxesToMigrate"))) {
        const QString path = box->valueForKey(QStringLiteral("path")).toString();
        if (d->wrapper->mailboxForPath(path).isValid())
            continue;
        const platform::MailAccount account = d->wrapper->store().accountForPath(path);
        if (!account.isValid())
            continue;
        const QString relative = QDir(account.path()).relativeFilePath(path);
        if (!relative.startsWith(QLatin1Char('.')) || relative.contains(QLatin1Char('/')))
            continue;
        const QString nested
            = account.path() + QLatin1Char('/') + relative.mid(1).replace(QLatin1Char('.'), QLatin1Char('/'));
        const platform::Mailbox moved = d->wrapper->mailboxForPath(nested);
        if (moved.isValid() && moved.layout() == platform::Mailbox::Layout::Nested)
            mapping.insert(path, moved.fullPath());
    }
    return mapping;
}

bool WCMKEmailManager::migrateTo107(WCMKMessageDeletionDelegateProtocol *delegate)
{
    d->migrationAttempted = true;
    const QHash<QString, QString> mapping = mailboxesToMigrate();
    if (mapping.isEmpty()) {
        d->isMigratingTo107 = false;
        return true;
    }
    platform::log(
        QStringLiteral("WCMKEmailPrefController: Migration of the mailboxes to the nested layout required!"));
    disableLiveUpdates();
    // Everything happens in a private context: a stop leaves the store and
    // the shared context as they were.
    auto context = privateContext();
    const QString caller = QStringLiteral("WCMKEmailManager, migrateTo107");
    bool stopped = false;
    for (auto it = mapping.cbegin(); it != mapping.cend() && !stopped; ++it) {
        const platform::Mailbox target = d->wrapper->mailboxForPath(it.value());
        // The messages of the new folder by message id.
        QHash<QString, platform::MessageFile> byMessageId;
        for (const platform::MessageFile &file : target.messageFiles()) {
            const platform::MailMessage message = platform::MailMessage::fromFile(file.path);
            if (message.isValid() && !message.messageId().isEmpty())
                byMessageId.insert(message.messageId(), file);
        }
        const QList<ManagedObject *> boxes = storeFetch(context.get(), QStringLiteral("Mailbox"),
            QStringLiteral("path == %@"), { it.key() }, nullptr, caller);
        const QList<ManagedObject *> existing = storeFetch(context.get(), QStringLiteral("Mailbox"),
            QStringLiteral("path == %@"), { it.value() }, nullptr, caller);
        ManagedObject *newBox = existing.isEmpty() ? nullptr : existing.first();
        QList<QList<ManagedObject *>> lists;
        for (ManagedObject *box : boxes)
            lists << box->objectsForKey(QStringLiteral("emails"));
        const QList<ManagedObject *> emails = distinctUnion(lists);
        if (delegate)
            delegate->managerWillDeleteMessagesForMailboxNamed(
                this, target.displayName(), quint64(emails.size()));
        for (qsizetype i = 0; i < emails.size(); ++i) {
            if (delegate && delegate->managerShouldStop(this)) {
                stopped = true;
                break;
            }
            auto *email = qobject_cast<WCMKCoreEmail *>(emails.at(i));
            const platform::MessageFile file = byMessageId.value(bareMessageId(email->messageID()));
            if (file.path.isEmpty()) {
                context->deleteObject(email); // the message is gone
            } else {
                email->setRepresentedFilePath(file.path);
                email->setUniqueId(file.uniqueId);
                if (newBox)
                    email->setObjectForKey(newBox, QStringLiteral("mailbox"));
            }
            if (delegate)
                delegate->managerDidDeleteMessageAtIndex(this, quint64(i), target.displayName());
        }
        if (!newBox) {
            for (ManagedObject *box : boxes)
                box->setValueForKey(it.value(), QStringLiteral("path"));
        }
    }
    bool saved = false;
    if (!stopped) {
        if (delegate)
            delegate->managerWillSaveDeletionForMailboxNamed(this, {});
        saved = storeSave(context.get(), caller);
        if (delegate)
            delegate->managerDidSaveDeletionForMailboxNamed(this, {});
    }
    d->isMigratingTo107 = false;
    enableLiveUpdates();
    if (!saved)
        return false;
    d->prefController->replaceMailboxPaths(mapping);
    d->prefController->saveArchiveFile();
    rebuildStructure();
    // Messages of the moved mailboxes that were never stored come in now.
    QStringList observed;
    for (const QString &path : mapping) {
        if (d->prefController->isMailboxPathObserved(path))
            observed << path;
    }
    observed.sort();
    return storeAllObjectsOfMailBoxAtPathes(observed);
}

void WCMKEmailManager::defaultsActivated()
{
    d->prefController->defaultsActivated();
}

void WCMKEmailManager::savePreferences()
{
    d->prefController->savePreferences();
}

QString WCMKEmailManager::helpURL() const
{
    return d->prefController ? d->prefController->helpURL() : QString();
}

bool WCMKEmailManager::upgradeCommunicationsToV3Format(WCMKEmailPrefController *controller)
{
    updateMinimumCreationDate(QDateTime::currentDateTimeUtc());
    QStringList paths(controller->observedMailboxes().cbegin(), controller->observedMailboxes().cend());
    paths.sort();
    try {
        storeAllObjectsOfMailBoxAtPathes(paths);
    } catch (const std::exception &e) {
        // Nothing may leave here for the first-run assistant's event
        // handler: the failure is logged and answered instead.
        platform::log(QStringLiteral("WCMKEmailManager,upgradeCommunicationsToV3Format: an exception was raised "
                                     "during the upgrade of WCMKEmails to V3 format:%1")
                          .arg(QString::fromUtf8(e.what())));
        return false;
    }
    return true;
}
