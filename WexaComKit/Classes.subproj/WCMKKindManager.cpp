#include "WCMKKindManager.h"

#include "WCMKCoreChat.h"
#include "WCMKCorePerson.h"
#include "WCMKCoreRecord.h"
#include "WCMKEditionControllers.h"
#include "WCMKKindArtwork.h"
#include "WCMKRecordManager.h"
#include "WCMKSpotlightQueue.h"
#include "WCMKStoreSupport.h"
#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QUrl>

#include <stdexcept>

namespace {

// Old record files are small; a bigger one is refused before decoding.
constexpr qint64 kMaxPreviousGenerationFileSize = 64 * 1024 * 1024;

QMutex s_sharedLock;
std::map<QString, std::unique_ptr<WCMKKindManager>> &sharedManagers()
{
    static std::map<QString, std::unique_ptr<WCMKKindManager>> managers;
    return managers;
}

// Reads the record dictionaries of a previous-generation file: a keyed archive
// (or a plain property list) whose root is a dictionary of record dictionaries.
// Only plain values are decoded.
std::optional<QVariantMap> readPreviousGeneration(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPreviousGenerationFileSize)
        return std::nullopt;
    const QByteArray data = file.readAll();
    QString error;
    QVariant root = platform::PropertyList::read(data, &error);
    if (root.toMap().contains(QStringLiteral("$archiver")))
        root = platform::KeyedUnarchiver::unarchiveObjectWithData(data, {}, &error);
    if (root.metaType() != QMetaType::fromType<QVariantMap>()) {
        platform::log(QStringLiteral("WCMKKindManager,loadDatasFromDisk can not read %1: %2").arg(path, error));
        return std::nullopt;
    }
    return root.toMap();
}

QString personPredicate(const QString &label, const QString &set, bool withIds)
{
    const QString prefix = withIds ? QStringLiteral("uniqueId IN %@ AND ") : QString();
    if (label == kWCMKLabelAll)
        return prefix + QStringLiteral("(in%1Count > 0 OR out%1Count > 0)").arg(set);
    // A person's out set holds what the user received from that person.
    if (label == kWCMKLabelIn)
        return prefix + QStringLiteral("(out%1Count > 0)").arg(set);
    if (label == kWCMKLabelOut)
        return prefix + QStringLiteral("(in%1Count > 0)").arg(set);
    return {};
}

} // namespace

WCMKKindManager::WCMKKindManager(WCMKKindInfo info)
    : m_info(std::move(info))
{
}

WCMKKindManager::~WCMKKindManager() = default;

QRecursiveMutex &WCMKKindManager::creationLock()
{
    static QRecursiveMutex lock;
    return lock;
}

WCMKKindManager *WCMKKindManager::findShared(const QString &name)
{
    QMutexLocker locker(&s_sharedLock);
    const auto it = sharedManagers().find(name);
    return it == sharedManagers().end() ? nullptr : it->second.get();
}

void WCMKKindManager::keepShared(const QString &name, std::unique_ptr<WCMKKindManager> manager)
{
    QMutexLocker locker(&s_sharedLock);
    sharedManagers()[name] = std::move(manager);
}

void WCMKKindManager::resetSharedInstances()
{
    std::map<QString, std::unique_ptr<WCMKKindManager>> previous;
    QMutexLocker locker(&s_sharedLock);
    previous.swap(sharedManagers());
}

QString WCMKKindManager::kindFolderPath() const
{
    return WCMKRecordManager::sharedInstance()->communicationsFolder() + QLatin1Char('/') + m_info.kindFolder;
}

QString WCMKKindManager::treeFilePath() const
{
    return kindFolderPath() + QLatin1Char('/') + m_info.kindFolder + QStringLiteral(".nv4tree");
}

QString WCMKKindManager::previousGenerationFilePath() const
{
    return m_info.previousFile.isEmpty() ? QString() : kindFolderPath() + QLatin1Char('/') + m_info.previousFile;
}

QString WCMKKindManager::metadataFolderPath() const
{
    return WCMKCoreRecord::metadataDirectoryPath() + QLatin1Char('/') + m_info.kindFolder;
}

void WCMKKindManager::initialise()
{
    QDir().mkpath(kindFolderPath());
    QDir().mkpath(metadataFolderPath());
    if (!QFileInfo::exists(treeFilePath())) {
        m_core = WCMKNode::labelTree();
        m_needToSaveCore = true;
        if (!saveCoreToDisk())
            throw std::runtime_error(archivingReport().toStdString());
    }
    if (!m_info.previousFile.isEmpty() && !QFileInfo::exists(previousGenerationFilePath())) {
        m_datas = QVariantMap();
        saveDatasToDisk();
    }
    // At quit, what a deletion or the tree still has to save is saved.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        m_quitObserver = std::make_unique<QObject>();
        QObject::connect(app, &QCoreApplication::aboutToQuit, m_quitObserver.get(), [this] { applicationWillTerminate(); });
    }
}

WCMKNodePtr WCMKKindManager::core()
{
    if (!m_core)
        loadCoreFromDisk();
    return m_core;
}

bool WCMKKindManager::loadCoreFromDisk()
{
    m_core = WCMKNode::readTreeFile(treeFilePath());
    return m_core != nullptr;
}

QString WCMKKindManager::archivingReport() const
{
    return m_info.archivingError.isEmpty() ? QStringLiteral("Error in archiving %1 core node!").arg(m_info.managerClass)
                                           : m_info.archivingError;
}

bool WCMKKindManager::saveCoreToDisk()
{
    if (!m_core)
        return false;
    if (!WCMKNode::writeTreeFile(*m_core, treeFilePath(), true)) {
        // A backup or the quit goes on without the tree; the failure is told
        // with the kind's own report, as at the start.
        platform::log(QStringLiteral("%1 (%2)").arg(archivingReport(), treeFilePath()));
        return false;
    }
    m_needToSaveCore = false;
    return true;
}

bool WCMKKindManager::loadDatasFromDisk()
{
    if (m_info.previousFile.isEmpty())
        return false;
    m_datas = readPreviousGeneration(previousGenerationFilePath());
    return m_datas.has_value();
}

bool WCMKKindManager::saveContext(const QString &caller)
{
    platform::ObjectStoreError failure;
    if (WCMKStore::save(managedObjectContext(), caller, nullptr, &failure))
        return true;
    WFKManagedObjectContextAdditions::presentSaveError(failure);
    return false;
}

bool WCMKKindManager::saveDatasToDisk()
{
    const bool saved = saveContext(QStringLiteral("%1,saveDatasToDisk").arg(m_info.managerClass));
    if (m_info.clearsDataFlagOnSave)
        m_needToSaveDatas = !saved;
    return saved;
}

void WCMKKindManager::applicationWillTerminate()
{
    // A kind without previous-generation records (SMS) looks after its label
    // tree only; its deletions save at once.
    const bool datas = m_needToSaveDatas && !m_info.previousFile.isEmpty();
    if (m_needToSaveCore || datas)
        platform::log(QStringLiteral("going to save core:%1, datas:%2").arg(int(m_needToSaveCore)).arg(int(datas)));
    if (m_needToSaveCore)
        saveCoreToDisk();
    if (datas)
        saveDatasToDisk();
}

bool WCMKKindManager::isSafeToOpen(const QString &path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists() || !file.isFile())
        return false;
    const QFileInfo target(file.canonicalFilePath());
    if (target.isExecutable() || target.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0
        || file.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)
        return false;
    return true;
}

QString WCMKKindManager::recordClass() const
{
    return QStringLiteral("WCMKCore") + m_info.entity;
}

QString WCMKKindManager::manyRecordMessage() const
{
    return WCMKLocalized(m_info.manyText);
}

QString WCMKKindManager::emptyRecordMessage() const
{
    return WCMKLocalized(m_info.emptyText);
}

QIcon WCMKKindManager::icon() const
{
    return QIcon(WCMKKindArtwork::sourceIcon(recordClass()));
}

QString WCMKKindManager::searchTextFieldPlaceHolderString() const
{
    return WCMKLocalized(m_info.placeholder);
}

QStringList WCMKKindManager::labels()
{
    const WCMKNodePtr root = core();
    return root ? root->orderedNodeKeys() : QStringList();
}

QString WCMKKindManager::nicerLabelForLabel(const QString &label)
{
    const WCMKNodePtr root = core();
    const WCMKNodePtr node = root ? root->wcmkChildForKey(label) : nullptr;
    const QString name = node ? node->nodeData().toMap().value(QStringLiteral("displayName")).toString() : QString();
    return name.isEmpty() ? label : name;
}

QIcon WCMKKindManager::imageForLabel(const QString &label)
{
    const WCMKNodePtr root = core();
    const WCMKNodePtr node = root ? root->wcmkChildForKey(label) : nullptr;
    const QVariantMap data = node ? node->nodeData().toMap() : QVariantMap();
    if (!data.contains(kWCMKDirectionProperty))
        return {};
    return imageForDirection(data.value(kWCMKDirectionProperty).toInt());
}

QIcon WCMKKindManager::imageForDirection(int direction) const
{
    return QIcon(WCMKKindArtwork::directionIcon(recordClass(), direction));
}

WCMKRecordList WCMKKindManager::personsForLabel(const QString &label)
{
    const QString format = personPredicate(label.isEmpty() ? kWCMKLabelAll : label, m_info.personSet, false);
    if (format.isEmpty())
        return {};
    return WCMKStore::fetch(managedObjectContext(), QStringLiteral("Person"), format, {},
                            nullptr, QStringLiteral("%1, personsForLabel:").arg(m_info.managerClass));
}

WCMKRecordList WCMKKindManager::recordsForLabel(const QString &givenLabel, const std::optional<QStringList> &personsUID)
{
    if (personsUID && personsUID->isEmpty())
        return {};
    const QString label = givenLabel.isEmpty() ? kWCMKLabelAll : givenLabel;
    core();
    if (personsUID && personsUID->size() == 1 && personsUID->first() == kWCMKOthersUniqueId)
        return {};
    const QString caller = QStringLiteral("%1, recordsForLabel:personsUID:").arg(m_info.managerClass);
    const int direction = label == kWCMKLabelIn ? 0 : (label == kWCMKLabelOut ? 1 : -1);
    if (direction < 0 && label != kWCMKLabelAll)
        return {};
    if (!personsUID) {
        if (direction < 0)
            return WCMKStore::fetch(managedObjectContext(), m_info.entity, {}, {}, nullptr, caller);
        return WCMKStore::fetch(managedObjectContext(), m_info.entity, QStringLiteral("direction == %@"),
                                {direction}, nullptr, caller);
    }
    const WCMKRecordList persons = WCMKStore::fetch(managedObjectContext(), QStringLiteral("Person"),
                                                    personPredicate(label, m_info.personSet, true),
                                                    {*personsUID}, nullptr, caller);
    // The persons' records of this kind, of the label's direction only.
    WCMKRecordList records;
    QSet<platform::ManagedObject *> seen;
    for (platform::ManagedObject *person : persons) {
        for (const QString &set : {QStringLiteral("out"), QStringLiteral("in")}) {
            for (platform::ManagedObject *record : person->objectsForKey(set + m_info.personSet)) {
                if (seen.contains(record))
                    continue;
                if (direction >= 0 && record->valueForKey(QStringLiteral("direction")).toInt() != direction)
                    continue;
                seen.insert(record);
                records << record;
            }
        }
    }
    return records;
}

bool WCMKKindManager::openRecord(WCMKCoreRecord *record)
{
    if (!record)
        return false;
    if (m_info.openProperty.isEmpty()) {
        // Mailings and faxes have no file of their own to open.
        platform::log(QStringLiteral("open record : %1").arg(record->uniqueId()));
        return true;
    }
    const QString path = record->valueForProperty(m_info.openProperty).toString();
    if (!isSafeToOpen(path)) {
        if (QFileInfo::exists(path))
            platform::log(QStringLiteral("%1,openRecord: refused to open %2").arg(m_info.managerClass, path));
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool WCMKKindManager::createLackingMetadataFiles()
{
    const WCMKRecordList rows = WCMKStore::fetch(managedObjectContext(), m_info.entity, {}, {}, nullptr,
                                                 QStringLiteral("%1,createLackingMetadataFiles").arg(m_info.managerClass));
    const QString folder = metadataFolderPath();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (platform::ManagedObject *row : rows) {
        auto *record = qobject_cast<WCMKCoreRecord *>(row);
        if (!record)
            continue;
        const QString path = record->metadataFilePath();
        if (path.isEmpty() || QFileInfo::exists(path))
            continue;
        const QString withoutExtension = path.left(path.size() - record->fileExtension().size() - 1);
        if (!record->writeToFile(withoutExtension))
            platform::log(QStringLiteral("%1: storeRecord: failed to write record metadata file at path: %2")
                              .arg(m_info.managerClass, withoutExtension));
    }
    return true;
}

std::shared_ptr<const platform::ManagedObjectModel> WCMKKindManager::managedObjectModel()
{
    return WCMKRecordManager::sharedInstance()->managedObjectModel();
}

platform::ManagedObjectContext *WCMKKindManager::managedObjectContext()
{
    return WCMKRecordManager::sharedInstance()->managedObjectContext();
}

std::shared_ptr<platform::PersistentStoreCoordinator> WCMKKindManager::persistentStoreCoordinator()
{
    return WCMKRecordManager::sharedInstance()->persistentStoreCoordinator();
}

platform::PersistentStore *WCMKKindManager::primaryStore()
{
    return WCMKRecordManager::sharedInstance()->primaryStore();
}

bool WCMKKindManager::storeRecord(WCMKCoreRecord *record)
{
    const bool result = storeRecord(record, true);
    return m_info.storeAlwaysSucceeds ? true : result;
}

bool WCMKKindManager::storeRecord(WCMKCoreRecord *record, bool saveDatas)
{
    if (!record)
        return false;
    bool saved = true;
    if (saveDatas)
        saved = saveContext(QStringLiteral("%1,storeRecord:saveDatas:").arg(m_info.managerClass));
    const QString path = record->metadataFilePath();
    if (!path.isEmpty())
        WCMKSpotlightQueue::shared().enqueueWrite(path, record->dictionaryRepresentation());
    return saved;
}

bool WCMKKindManager::unstoreRecord(WCMKCoreRecord *record)
{
    if (!record || !managedObjectContext())
        return false;
    platform::NotificationCenter::defaultCenter().postNotification(
        kWCMKRecordWillBeDeletedNotification, this, {},
        {{QStringLiteral("Record"), WCMKStore::objectVariant(record)}, {QStringLiteral("UID"), record->uniqueId()}});
    managedObjectContext()->deleteObject(record);
    m_needToSaveDatas = true;
    return saveDatasToDisk();
}

bool WCMKKindManager::unstoreRecords(const QList<WCMKCoreRecord *> &records)
{
    if (!managedObjectContext())
        return false;
    for (WCMKCoreRecord *record : records) {
        if (record)
            managedObjectContext()->deleteObject(record);
    }
    m_needToSaveDatas = true;
    return saveDatasToDisk();
}

QObject *WCMKKindManager::createEditionController()
{
    return WCMKEditionControllers::create(m_info.editionController);
}

void WCMKKindManager::backupData()
{
    if (m_core)
        saveCoreToDisk();
    if (m_datas)
        saveDatasToDisk();
}

void WCMKKindManager::restoreData()
{
    m_core.reset();
    loadCoreFromDisk();
    if (!m_info.previousFile.isEmpty()) {
        m_datas.reset();
        loadDatasFromDisk();
    }
}
