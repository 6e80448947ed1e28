#include "WCMKRecordManager.h"

#include "WCMKCallManager.h"
#include "WCMKConstants.h"
#include "WCMKChatManager.h"
#include "WCMKCoreRecordModel.h"
#include "WCMKDocumentManager.h"
#include "WCMKEditionControllers.h"
#include "WCMKFaxManager.h"
#include "WCMKKindManager.h"
#include "WCMKSmsManager.h"
#include "WCMKStoreSupport.h"

#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/objectstore/StoreRecovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <stdexcept>

namespace {

const QString kRecordSource = QStringLiteral("WCMKCoreRecord");
const QString kMigratedKey = QStringLiteral("EmailPathesHaveBeenMigratedToMail107");

QMutex s_recordManagerLock;
std::unique_ptr<WCMKRecordManager> s_recordManager;

QHash<QString, std::function<WCMKRecordManagerProtocol *()>> &sourceTable()
{
    static QHash<QString, std::function<WCMKRecordManagerProtocol *()>> table{
        {QStringLiteral("WCMKCoreCall"), [] { return static_cast<WCMKRecordManagerProtocol *>(WCMKCallManager::sharedInstance()); }},
        {QStringLiteral("WCMKCoreChat"), [] { return static_cast<WCMKRecordManagerProtocol *>(WCMKChatManager::sharedInstance()); }},
        {QStringLiteral("WCMKCoreDocument"), [] { return static_cast<WCMKRecordManagerProtocol *>(WCMKDocumentManager::sharedInstance()); }},
        {QStringLiteral("WCMKCoreFax"), [] { return static_cast<WCMKRecordManagerProtocol *>(WCMKFaxManager::sharedInstance()); }},
        {QStringLiteral("WCMKCoreSms"), [] { return static_cast<WCMKRecordManagerProtocol *>(WCMKSmsManager::sharedInstance()); }},
    };
    return table;
}
QMutex s_sourceLock;

WCMKRecordList uniteRows(const QList<WCMKRecordList> &lists)
{
    WCMKRecordList rows;
    QSet<platform::ManagedObject *> seen;
    for (const WCMKRecordList &list : lists) {
        for (platform::ManagedObject *row : list) {
            if (row && !seen.contains(row)) {
                seen.insert(row);
                rows.append(row);
            }
        }
    }
    return rows;
}

} // namespace

struct WCMKRecordManager::Private
{
    QString folder;
    WCMKNodePtr core;
    std::shared_ptr<platform::PersistentStoreCoordinator> coordinator;
    std::unique_ptr<platform::ManagedObjectContext> context;
    platform::PersistentStore *primaryStore = nullptr;
};

WCMKRecordManager *WCMKRecordManager::sharedInstance()
{
    QMutexLocker locker(&s_recordManagerLock);
    if (!s_recordManager)
        s_recordManager = std::make_unique<WCMKRecordManager>();
    return s_recordManager.get();
}

void WCMKRecordManager::setSharedInstance(std::unique_ptr<WCMKRecordManager> manager)
{
    WCMKKindManager::resetSharedInstances();
    std::unique_ptr<WCMKRecordManager> previous;
    {
        QMutexLocker locker(&s_recordManagerLock);
        previous = std::move(s_recordManager);
        s_recordManager = std::move(manager);
    }
}

QString WCMKRecordManager::defaultCommunicationsFolder()
{
    return platform::paths::applicationSupportFolder() + QStringLiteral("/Communications");
}

WCMKRecordManager::WCMKRecordManager(const QString &communicationsFolder)
    : d(std::make_unique<Private>())
{
    d->folder = communicationsFolder.isEmpty() ? defaultCommunicationsFolder() : communicationsFolder;
    QDir().mkpath(d->folder);
    const QString storePath = d->folder + QStringLiteral("/Communications.coredata");
    const bool existed = QFileInfo::exists(storePath);

    d->coordinator = std::make_shared<platform::PersistentStoreCoordinator>(WCMKCoreRecordModel::model());
    platform::ObjectStoreError error;
    d->primaryStore = platform::addPersistentStoreReplacingDamaged(*d->coordinator, storePath, &error);
    if (d->primaryStore) {
        d->context = std::make_unique<platform::ManagedObjectContext>(d->coordinator);
        if (!existed) {
            // A new store on this system never holds mail paths of an older mail layout.
            QVariantMap metadata = d->coordinator->metadataForPersistentStore(d->primaryStore);
            metadata.insert(kMigratedKey, true);
            d->coordinator->setMetadata(metadata, d->primaryStore);
        }
        platform::ObjectStoreError failure;
        if (!WCMKStore::save(d->context.get(), QStringLiteral("-[WCMKRecordManager init]"), nullptr, &failure))
            WFKManagedObjectContextAdditions::presentSaveError(failure);
    } else {
        platform::log(QStringLiteral("WCMKRecordManager,init can not add SQL persistent store at:%1 error:%2")
                          .arg(storePath, error.message));
    }

    if (QFileInfo::exists(treeFilePath()))
        return;
    auto root = std::make_shared<WCMKNode>();
    auto all = std::make_shared<WCMKNode>();
    for (const char *kind : {"WCMKCoreCall", "WCMKCoreChat", "WCMKCoreFax", "WCMKCoreDocument", "WCMKCoreSms", "WCMKCoreEmail"})
        all->addEquivalentNodeKey(QString::fromLatin1(kind));
    all->setIsMultiNode(true);
    root->addChild(all, kRecordSource);
    for (const char *kind : {"WCMKCoreCall", "WCMKCoreChat", "WCMKCoreDocument", "WCMKCoreSms", "WCMKCoreEmail", "WCMKCoreFax"})
        root->addChildWithData(QVariant(), QString::fromLatin1(kind));
    d->core = root;
    QString problem;
    if (!WCMKNode::writeTreeFile(*root, treeFilePath(), false, &problem)) {
        throw std::runtime_error(QStringLiteral("Error in archiving WCMKRecordManager core node! "
                                                "(WexaComKit/WCMKRecordManager) %1").arg(problem).toStdString());
    }
}

WCMKRecordManager::~WCMKRecordManager()
{
    // Records go before the context that owns them; the coordinator last.
    d->context.reset();
}

QString WCMKRecordManager::communicationsFolder() const
{
    return d->folder;
}

QString WCMKRecordManager::treeFilePath() const
{
    return d->folder + QStringLiteral("/SourcesV4.nv4tree");
}

void WCMKRecordManager::registerManagerForSource(const QString &source, std::function<WCMKRecordManagerProtocol *()> manager)
{
    QMutexLocker locker(&s_sourceLock);
    sourceTable().insert(source, std::move(manager));
}

WCMKRecordManagerProtocol *WCMKRecordManager::managerForSource(const QString &givenSource)
{
    // The classes of the property-list records answer the same managers as
    // their Core Data kinds: all communications for the record base, each
    // kind's manager for its class (meetings have none).
    static const QHash<QString, QString> propertyListClasses{
        {QStringLiteral("WCMKRecord"), kRecordSource},
        {QStringLiteral("WCMKCall"), QStringLiteral("WCMKCoreCall")},
        {QStringLiteral("WCMKChat"), QStringLiteral("WCMKCoreChat")},
        {QStringLiteral("WCMKDocument"), QStringLiteral("WCMKCoreDocument")},
        {QStringLiteral("WCMKFax"), QStringLiteral("WCMKCoreFax")},
        {QStringLiteral("WCMKEmail"), QStringLiteral("WCMKCoreEmail")},
    };
    const QString source = propertyListClasses.value(givenSource, givenSource);
    if (source == kRecordSource)
        return sharedInstance();
    std::function<WCMKRecordManagerProtocol *()> factory;
    {
        QMutexLocker locker(&s_sourceLock);
        factory = sourceTable().value(source);
    }
    return factory ? factory() : nullptr;
}

WCMKNodePtr WCMKRecordManager::core()
{
    if (!d->core)
        d->core = WCMKNode::readTreeFile(treeFilePath());
    return d->core;
}

QStringList WCMKRecordManager::sources()
{
    const WCMKNodePtr root = core();
    return root ? root->orderedNodeKeys() : QStringList();
}

QStringList WCMKRecordManager::labelsForSource(const QString &source)
{
    WCMKRecordManagerProtocol *manager = managerForSource(source);
    return manager ? manager->labels() : QStringList();
}

QString WCMKRecordManager::nicerLabelForSource(const QString &source, const QString &label)
{
    WCMKRecordManagerProtocol *manager = managerForSource(source);
    return manager ? manager->nicerLabelForLabel(label) : QString();
}

QIcon WCMKRecordManager::imageForSource(const QString &source, const QString &label)
{
    WCMKRecordManagerProtocol *manager = managerForSource(source);
    return manager ? manager->imageForLabel(label) : QIcon();
}

QIcon WCMKRecordManager::iconForSource(const QString &source)
{
    WCMKRecordManagerProtocol *manager = managerForSource(source);
    return manager ? manager->icon() : QIcon();
}

QString WCMKRecordManager::searchTextFieldPlaceHolderString() const
{
    return WCMKLocalized(QStringLiteral("Search All Communications"));
}

QStringList WCMKRecordManager::labels()
{
    core();
    return {kWCMKLabelAll, kWCMKLabelIn, kWCMKLabelOut};
}

QString WCMKRecordManager::nicerLabelForLabel(const QString &label)
{
    const WCMKNodePtr root = core();
    const WCMKNodePtr node = root ? root->wcmkChildForKey(label) : nullptr;
    const QString name = node ? node->nodeData().toMap().value(QStringLiteral("displayName")).toString() : QString();
    return name.isEmpty() ? label : name;
}

QIcon WCMKRecordManager::imageForLabel(const QString &)
{
    core();
    return {};
}

WCMKRecordList WCMKRecordManager::recordsForLabel(const QString &label, const std::optional<QStringList> &personsUID)
{
    if (personsUID && personsUID->isEmpty())
        return {};
    const WCMKNodePtr root = core();
    const WCMKNodePtr all = root ? root->wcmkChildForKey(kRecordSource) : nullptr;
    WCMKRecordList records;
    if (!all)
        return records;
    for (const QString &source : all->equivalentNodeKeys()) {
        if (WCMKRecordManagerProtocol *manager = managerForSource(source))
            records += manager->recordsForLabel(label, personsUID);
    }
    return records;
}

WCMKRecordList WCMKRecordManager::personsForLabel(const QString &label)
{
    const WCMKNodePtr root = core();
    const WCMKNodePtr all = root ? root->wcmkChildForKey(kRecordSource) : nullptr;
    if (!all || !all->isMultiNode())
        return {};
    QList<WCMKRecordList> lists;
    for (const QString &source : all->equivalentNodeKeys()) {
        if (WCMKRecordManagerProtocol *manager = managerForSource(source))
            lists << manager->personsForLabel(label);
    }
    return uniteRows(lists);
}

WCMKRecordList WCMKRecordManager::personsForSource(const QString &source, const QStringList &labels)
{
    WCMKRecordManagerProtocol *manager = managerForSource(source);
    if (!manager || labels.isEmpty())
        return {};
    QList<WCMKRecordList> lists;
    for (const QString &label : labels)
        lists << manager->personsForLabel(label);
    return uniteRows(lists);
}

WCMKRecordList WCMKRecordManager::personsForUniqueIds(const QStringList &uniqueIds, bool createIfNecessary)
{
    platform::ManagedObjectContext *context = managedObjectContext();
    QStringList distinct;
    for (const QString &id : uniqueIds) {
        if (!distinct.contains(id))
            distinct << id;
    }
    bool fetched = false;
    platform::ObjectStoreError fetchFailure;
    const WCMKRecordList rows = WCMKStore::fetch(context, QStringLiteral("Person"), QStringLiteral("uniqueId IN %@"),
                                                 {distinct}, &fetched, QStringLiteral("WCMKRecordManager,personsForUniqueIds"),
                                                 nullptr, &fetchFailure);
    // A failed read cannot tell existing persons from missing ones: inserting
    // would give a second row to a person that has one. The user is told.
    if (!fetched) {
        if (fetchFailure.isError())
            WFKManagedObjectContextAdditions::presentError(fetchFailure);
        return {};
    }
    if (!createIfNecessary || rows.size() == distinct.size())
        return rows;
    QHash<QString, platform::ManagedObject *> byId;
    for (platform::ManagedObject *row : rows)
        byId.insert(row->valueForKey(QStringLiteral("uniqueId")).toString(), row);
    WCMKRecordList result;
    bool inserted = false;
    for (const QString &id : distinct) {
        platform::ManagedObject *row = byId.value(id);
        if (!row) {
            row = context->insertNewObjectForEntityForName(QStringLiteral("Person"));
            row->setValueForKey(id, QStringLiteral("uniqueId"));
            inserted = true;
        }
        result << row;
    }
    platform::ObjectStoreError saveFailure;
    if (inserted && !WCMKStore::save(context, QStringLiteral("WCMKRecordManager,personsForUniqueIds:createIfNecessary:"),
                                     nullptr, &saveFailure))
        WFKManagedObjectContextAdditions::presentSaveError(saveFailure);
    return result;
}

QHash<QString, WCMKRecordList> WCMKRecordManager::recordsForClass(const QString &source,
                                                                  const std::optional<QStringList> &labels,
                                                                  const std::optional<QStringList> &personsUID)
{
    const QStringList wanted = labels.value_or(QStringList{kWCMKLabelAll});
    const WCMKNodePtr root = core();
    const WCMKNodePtr node = root ? root->wcmkChildForKey(source) : nullptr;
    const QStringList kinds = node && node->isMultiNode() ? node->equivalentNodeKeys() : QStringList{source};
    QList<WCMKRecordList> lists;
    for (const QString &label : wanted) {
        for (const QString &kind : kinds) {
            if (WCMKRecordManagerProtocol *manager = managerForSource(kind))
                lists << manager->recordsForLabel(label, personsUID);
        }
    }
    return {{source, uniteRows(lists)}};
}

std::shared_ptr<const platform::ManagedObjectModel> WCMKRecordManager::managedObjectModel()
{
    return WCMKCoreRecordModel::model();
}

platform::ManagedObjectContext *WCMKRecordManager::managedObjectContext()
{
    return d->context.get();
}

std::shared_ptr<platform::PersistentStoreCoordinator> WCMKRecordManager::persistentStoreCoordinator()
{
    return d->coordinator;
}

platform::PersistentStore *WCMKRecordManager::primaryStore()
{
    return d->primaryStore;
}

QObject *WCMKRecordManager::createEditionController()
{
    return WCMKEditionControllers::create(QStringLiteral("WCMKRecordEditionController"));
}

QString WCMKRecordManager::manyRecordMessage()
{
    return WCMKLocalized(QStringLiteral("Multiple Communications Selected"));
}

QString WCMKRecordManager::emptyRecordMessage()
{
    return WCMKLocalized(QStringLiteral("No Communication Selected"));
}

QString WCMKRecordManager::htmlCacheFolder()
{
    const QString base = platform::paths::privateTemporaryFolder();
    return base.isEmpty() ? QString() : base + QStringLiteral("/WCMKCoreRecord");
}

bool WCMKRecordManager::createHtmlCache()
{
    const QString folder = htmlCacheFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    // Copies always replace what is there, so nothing planted earlier is shown.
    QDirIterator it(QStringLiteral(":/WCMKCoreRecord"));
    while (it.hasNext()) {
        const QString resource = it.next();
        const QString target = folder + QLatin1Char('/') + it.fileName();
        QFile::remove(target);
        QFile::copy(resource, target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

void WCMKRecordManager::cleanHtmlCache()
{
    const QString folder = htmlCacheFolder();
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
}

QUrl WCMKRecordManager::manyRecordURL()
{
    return QUrl::fromLocalFile(htmlCacheFolder() + QStringLiteral("/manyRecord.html"));
}

QUrl WCMKRecordManager::emptyRecordURL()
{
    return QUrl::fromLocalFile(htmlCacheFolder() + QStringLiteral("/emptyRecord.html"));
}
