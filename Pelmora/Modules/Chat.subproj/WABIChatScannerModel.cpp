#include "WABIChatScannerModel.h"

#include "WABTranscriptFolder.h"

#include "WABApplication.h"

#include "WCMKChatManager.h"
#include "WCMKChatTranscript.h"
#include "WCMKCoreChat.h"
#include "WCMKRecordManager.h"
#include "WCMKStoreSupport.h"
#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QThreadPool>
#include <QTimeZone>
#include <QTimer>

#include <map>

namespace {

// Changes in the folder come in bursts while a transcript is written: the
// scan waits until the folder has been quiet this long.
constexpr int kSettleMilliseconds = 400;

using platform::defaults;

// One gathering: its transcripts in order, the folder and when it was listed.
struct Batch
{
    QStringList paths;
    QString folder;
    QDateTime listed;
};

} // namespace

class WABIChatScannerModel::Private
{
public:
    QPointer<QObject> delegate;
    bool live = false;
    QString folder;
    QDateTime threshold;
    std::unique_ptr<QFileSystemWatcher> watcher;
    QTimer settle;
    std::map<Batch *, std::unique_ptr<Batch>> batches;

    // Sends a progress callback when the delegate answers it.
    template<typename... Args>
    void tell(const char *signature, const char *name, Args... args)
    {
        QObject *target = delegate;
        if (!target || target->metaObject()->indexOfMethod(signature) < 0)
            return;
        QMetaObject::invokeMethod(target, name, Qt::DirectConnection, args...);
    }

    std::unique_ptr<Batch> take(void *context)
    {
        auto it = batches.find(static_cast<Batch *>(context));
        if (it == batches.end())
            return {};
        std::unique_ptr<Batch> batch = std::move(it->second);
        batches.erase(it);
        return batch;
    }
};

WABIChatScannerModel *WABIChatScannerModel::sharedInstance()
{
    static WABIChatScannerModel *instance = new WABIChatScannerModel;
    return instance;
}

WABIChatScannerModel::WABIChatScannerModel()
    : d(std::make_unique<Private>())
{
    d->settle.setSingleShot(true);
    connect(&d->settle, &QTimer::timeout, this, [this] { liveQueryDidFinishGathering(); });
    minimumDate();
}

WABIChatScannerModel::~WABIChatScannerModel() = default;

QDateTime WABIChatScannerModel::referenceDate()
{
    return QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
}

QString WABIChatScannerModel::minimumDateKey()
{
    return QStringLiteral("WABIChatScannerModel_minimumContentModificationDate");
}

QDateTime WABIChatScannerModel::minimumDate()
{
    const QDateTime stored = defaults().objectForKey(minimumDateKey()).toDateTime();
    if (stored.isValid())
        return stored;
    platform::log(QStringLiteral("WABIChatScannerModel::minimumDate can't find \"%1\" in Preferences. Will fetch for the "
                                 "most recent chat log date....")
                      .arg(minimumDateKey()));
    QDateTime newest;
    platform::ManagedObjectContext *context = WCMKRecordManager::sharedInstance()->managedObjectContext();
    const QList<platform::ManagedObject *> chats = WCMKStore::fetch(
        context, QStringLiteral("Chat"), QStringLiteral("logFile.path != NULL"), {}, nullptr,
        QStringLiteral("WABIChatScannerModel,minimumDate"));
    for (const platform::ManagedObject *chat : chats) {
        const QDateTime created = chat->valueForKey(QStringLiteral("creationDate")).toDateTime();
        if (created.isValid() && (!newest.isValid() || created > newest))
            newest = created;
    }
    const QDateTime moment = newest.isValid() ? newest : referenceDate();
    defaults().setObject(moment, minimumDateKey());
    defaults().synchronize();
    return moment;
}

void WABIChatScannerModel::setDelegate(QObject *delegate)
{
    d->delegate = delegate;
}

QObject *WABIChatScannerModel::delegate() const
{
    return d->delegate;
}

bool WABIChatScannerModel::isLive() const
{
    return d->live;
}

QString WABIChatScannerModel::folder() const
{
    return d->folder;
}

int WABIChatScannerModel::batchesInFlight() const
{
    return int(d->batches.size());
}

void WABIChatScannerModel::applicationIsStarting()
{
    if (defaults().boolForKey(QStringLiteral("PO_ichatScannerActivated")))
        startLiveQuery();
}

void WABIChatScannerModel::startLiveQuery()
{
    disableLiveQuery();
    d->live = true;
    d->folder = WABTranscriptFolder::current();
    // Without a stored date (after a rescan removed it) the whole folder is new.
    const QDateTime stored = defaults().objectForKey(minimumDateKey()).toDateTime();
    d->threshold = stored.isValid() ? stored : referenceDate();
    const QStringList folders = WABTranscriptFolder::folders(d->folder);
    if (folders.isEmpty()) {
        platform::log(QStringLiteral("WABIChatScannerModel,startLiveQuery: liveQuery can not be started: no folder at %1")
                          .arg(d->folder));
        return;
    }
    d->watcher = std::make_unique<QFileSystemWatcher>(folders);
    connect(d->watcher.get(), &QFileSystemWatcher::directoryChanged, this, [this] { d->settle.start(kSettleMilliseconds); });
    // The first gathering runs from the event loop, as a query's would.
    d->settle.start(0);
}

void WABIChatScannerModel::disableLiveQuery()
{
    d->settle.stop();
    d->watcher.reset();
    d->live = false;
    d->folder.clear();
}

void WABIChatScannerModel::applicationIsTerminating()
{
    disableLiveQuery();
}

void WABIChatScannerModel::liveQueryDidFinishGathering()
{
    if (!d->live || !d->watcher)
        return;
    const QDateTime listed = QDateTime::currentDateTimeUtc();
    const QList<WABTranscriptFolder::Entry> found = WABTranscriptFolder::transcriptsModifiedAfter(d->folder, d->threshold);
    // Folders made since the last gathering are watched too.
    const QStringList folders = WABTranscriptFolder::folders(d->folder);
    const QStringList watched = d->watcher->directories();
    for (const QString &folder : folders) {
        if (!watched.contains(folder))
            d->watcher->addPath(folder);
    }

    d->tell("iChatScannerFilesCount(uint)", "iChatScannerFilesCount", Q_ARG(uint, uint(found.size())));
    if (found.isEmpty())
        return;

    auto batch = std::make_unique<Batch>();
    batch->folder = d->folder;
    batch->listed = listed;
    QStringList keys;
    for (const WABTranscriptFolder::Entry &entry : found) {
        batch->paths.append(entry.path);
        keys.append(WCMKChatTranscript::uniqueIdForPath(entry.path));
    }
    // From now on only transcripts saved later are reported.
    d->threshold = listed;

    WCMKRecordManager *manager = WCMKRecordManager::sharedInstance();
    platform::FetchRequest request(QStringLiteral("Chat"),
                                   platform::Predicate::predicateWithFormat(QStringLiteral("uniqueId IN %@"), {keys}));
    Batch *context = batch.get();
    d->batches.emplace(context, std::move(batch));
    auto operation = std::make_shared<WFKFetchingOperation>(
        manager->persistentStoreCoordinator(),
        [](std::shared_ptr<platform::PersistentStoreCoordinator> coordinator) {
            return std::make_unique<platform::ManagedObjectContext>(std::move(coordinator));
        },
        request, this, context);
    WABApplication::sharedOperationQueue()->start([operation]() mutable {
        operation->run();
        // Its helper object belongs to the main thread: the operation ends there.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done = std::move(operation)] { Q_UNUSED(done); },
                                  Qt::QueuedConnection);
    });
}

void WABIChatScannerModel::fetchingOperationDidReturnObjectIDs(WFKFetchingOperation *, const QVariantList &results,
                                                               const platform::FetchRequest &, void *context)
{
    const std::unique_ptr<Batch> batch = d->take(context);
    if (!batch)
        return;
    WCMKChatManager *chats = WCMKChatManager::sharedInstance();
    platform::ManagedObjectContext *moc = chats->managedObjectContext();

    QList<platform::ManagedObjectID> ids;
    for (const QVariant &value : results)
        ids.append(value.value<platform::ManagedObjectID>());
    QHash<QString, platform::ManagedObject *> existing;
    for (platform::ManagedObject *chat : WFKManagedObjectContextAdditions::existingObjectsWithIDs(moc, ids))
        existing.insert(chat->valueForKey(QStringLiteral("uniqueId")).toString(), chat);

    for (int index = 0; index < batch->paths.size(); ++index) {
        const QString &path = batch->paths.at(index);
        const QString key = WCMKChatTranscript::uniqueIdForPath(path);
        // The file may have changed since it was listed: read it only while
        // it is still a plain file of the folder.
        if (!existing.contains(key) && WCMKChatTranscript::hasTranscriptExtension(path)
            && WABTranscriptFolder::isReadableTranscript(path, batch->folder)) {
            auto *chat = moc->insertNewObject<WCMKCoreChat>(QStringLiteral("Chat"));
            // The key first, so that a transcript that does not decode still
            // gives a chat that the next gathering finds.
            chat->setUniqueId(key);
            chat->fillWithLog(path);
            chats->storeRecord(chat, false);
            if (!chat->logFile())
                chat->fillWithLog(path);
            existing.insert(key, chat);
        }
        d->tell("iChatScannerDidScanFileIndex(uint,QString)", "iChatScannerDidScanFileIndex", Q_ARG(uint, uint(index)),
                Q_ARG(QString, QFileInfo(path).fileName()));
    }

    chats->saveDatasToDisk();
    d->tell("iChatScannerDidFinishScanning()", "iChatScannerDidFinishScanning");
    auto &center = platform::NotificationCenter::defaultCenter();
    center.postNotification(QStringLiteral("ReloadBrowser"), chats);
    center.postNotification(QStringLiteral("AsynchronousNewRecords"), chats);
    // The moment the batch was listed: a transcript saved while the batch was
    // being made is still new at the next start.
    defaults().setObject(batch->listed, minimumDateKey());
}

void WABIChatScannerModel::fetchingOperationDidFailToFetch(WFKFetchingOperation *, const platform::FetchRequest &request,
                                                           const platform::ObjectStoreError *error, void *context)
{
    platform::log(QStringLiteral("WABIChatScannerModel::fetchingOperationDidFailToFetch - Can't get Chat MOs matching "
                                 "request:%1 (%2)")
                      .arg(request.entityName, error ? error->message : QString()));
    d->take(context);
    // Nothing was made, but the run is over: the progress panel closes.
    d->tell("iChatScannerDidFinishScanning()", "iChatScannerDidFinishScanning");
}
