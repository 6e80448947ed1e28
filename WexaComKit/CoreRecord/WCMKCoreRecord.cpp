#include "WCMKCoreRecord.h"
#include "WFKStepDescription.h"

#include "WCMKCompareUsingUID.h"
#include "WCMKContactSource.h"
#include "WCMKRecord.h"
#include "WCMKRecordManager.h"
#include "WCMKRecordText.h"
#include "WCMKSpotlightQueue.h"
#include "WCMKStoreSupport.h"
#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

QMutex s_pathLock;
QString s_metadataDirectoryPath;

QString homeFolder()
{
    return QDir::homePath();
}

} // namespace

WCMKCoreRecord::WCMKCoreRecord() = default;

WCMKRecordManagerProtocol *WCMKCoreRecord::manager()
{
    return WCMKRecordManager::sharedInstance();
}

WCMKRecordManagerProtocol *WCMKCoreRecord::kindManager() const
{
    return manager();
}

QString WCMKCoreRecord::metadataDirectoryPath()
{
    QMutexLocker locker(&s_pathLock);
    if (s_metadataDirectoryPath.isEmpty())
        s_metadataDirectoryPath = platform::paths::metadataCacheFolder() + QStringLiteral("/Communications");
    return s_metadataDirectoryPath;
}

void WCMKCoreRecord::setMetadataDirectoryPath(const QString &path)
{
    QMutexLocker locker(&s_pathLock);
    s_metadataDirectoryPath = path;
}

const QHash<QString, QString> &WCMKCoreRecord::basePropertyTable()
{
    static const QHash<QString, QString> table{
        {kWCMKUIDProperty, QStringLiteral("uniqueId")},
        {kWCMKSubjectProperty, QStringLiteral("subject")},
        {kWCMKCategoryProperty, QStringLiteral("categoryIds")},
        {kWCMKCreationDateProperty, QStringLiteral("creationDate")},
        {kWCMKModificationDateProperty, QStringLiteral("modificationDate")},
        {kWCMKDateProperty, QStringLiteral("date")},
        {kWCMKDurationProperty, QStringLiteral("duration")},
        {kWCMKDirectionProperty, QStringLiteral("direction")},
        {kWCMKCommentProperty, QStringLiteral("comment")},
        {kWCMKSummaryProperty, QStringLiteral("summary")},
        {kWCMKRelatedPeopleProperty, QStringLiteral("relatedPeopleUniqueIds")},
        {kWCMKRepresentedFilePathProperty, QStringLiteral("representedFilePath")},
        {kWCMKFormatVersionProperty, QStringLiteral("formatVersion")},
        {kWCMKFileExtensionProperty, QStringLiteral("fileExtension")},
    };
    return table;
}

const QHash<QString, QString> &WCMKCoreRecord::ownPropertyTable() const
{
    static const QHash<QString, QString> none;
    return none;
}

QString WCMKCoreRecord::keyForProperty(const QString &property) const
{
    const QString key = basePropertyTable().value(property);
    return key.isEmpty() ? ownPropertyTable().value(property) : key;
}

QString WCMKCoreRecord::propertyForKey(const QString &key) const
{
    const QString property = basePropertyTable().key(key);
    return property.isEmpty() ? ownPropertyTable().key(key) : property;
}

QVariant WCMKCoreRecord::valueForProperty(const QString &property) const
{
    const QString key = keyForProperty(property);
    if (key.isEmpty()) {
        platform::log(QStringLiteral("%1,valueForProperty: can not find key for property:%2, returning nil!")
                          .arg(QString::fromLatin1(metaObject()->className()), property));
        return {};
    }
    return platform::valueForKeyPath(WCMKStore::objectVariant(const_cast<WCMKCoreRecord *>(this)), key);
}

void WCMKCoreRecord::setValueForProperty(const QVariant &value, const QString &property)
{
    failOnRelatedPeople(property, "WexaComKit/CoreRecord/WCMKCoreRecord");
    const QString key = keyForProperty(property);
    if (key.isEmpty())
        return;
    QVariant self = WCMKStore::objectVariant(this);
    const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        setValueForKey(value, key);
        return;
    }
    // A key path through a to-one relationship ("logFile.path"): the row must exist.
    QVariant target = platform::valueForKeyPath(self, key.left(dot));
    if (platform::managedObjectFromVariant(target))
        platform::setValueForKey(target, value, key.mid(dot + 1));
}

void WCMKCoreRecord::failOnRelatedPeople(const QString &property, const char *source) const
{
    if (property != kWCMKRelatedPeopleProperty)
        return;
    throw std::logic_error(
        QStringLiteral("%1,setValue:forProperty: can not set a value for property 'kWCMKRelatedPeopleProperty' "
                       "because it is uncompatible with WCMKRecord that requires uniqueIds. Use setValue:forKey:, "
                       "or mutableSetValue:forKey and pass an NSSet of Person entity or mutate it... (%2)")
            .arg(QString::fromLatin1(metaObject()->className()), QString::fromLatin1(source))
            .toStdString());
}

void WCMKCoreRecord::removeValueForProperty(const QString &property)
{
    if (property != kWCMKUIDProperty) {
        const QString key = keyForProperty(property);
        const int relationship = entity() ? entity()->relationshipIndex(key) : -1;
        if (relationship >= 0) {
            if (entity()->relationships().at(relationship).toMany)
                setObjects({}, key);
            else
                setObjectForKey(nullptr, key);
        } else if (!key.isEmpty() && entity() && entity()->attributeIndex(key) >= 0) {
            // Through this class's own change notification, so that the
            // values that follow the key (a kind's summary) are announced too.
            setPrimitiveValueForKey(QVariant(), key);
            didChangeValueForKey(key);
        }
    }
    if (!m_isInTransaction)
        endTransaction();
}

QVariant WCMKCoreRecord::valueForKey(const QString &key) const
{
    bool handled = false;
    const QVariant value = computedValueForKey(key, &handled);
    return handled ? value : ManagedObject::valueForKey(key);
}

bool WCMKCoreRecord::setValueForKey(const QVariant &value, const QString &key)
{
    if (setComputedValueForKey(value, key))
        return true;
    if (key == QLatin1String("representedFilePath")) {
        setRepresentedFilePath(value.toString());
        return true;
    }
    return ManagedObject::setValueForKey(value, key);
}

QVariant WCMKCoreRecord::computedValueForKey(const QString &key, bool *handled) const
{
    *handled = true;
    if (key == QLatin1String("stepdescription"))
        return WFKStepDescription(QStringLiteral("Communication"), uniqueId());
    if (key == QLatin1String("summary")) {
        const QString text = summary();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    if (key == QLatin1String("fileExtension"))
        return fileExtension();
    if (key == QLatin1String("categoryIds")) {
        const QSet<QString> ids = categoryIds();
        return QStringList(ids.cbegin(), ids.cend());
    }
    if (key == QLatin1String("relatedPeopleUniqueIds")) {
        const QSet<QString> ids = relatedPeopleUniqueIds();
        QStringList list(ids.cbegin(), ids.cend());
        list.sort();
        return list;
    }
    if (key == QLatin1String("representedFilePath")) {
        const QString path = representedFilePath();
        return path.isEmpty() ? QVariant() : QVariant(path);
    }
    *handled = false;
    return {};
}

bool WCMKCoreRecord::setComputedValueForKey(const QVariant &value, const QString &key)
{
    if (key == QLatin1String("categoryIds")) {
        const QStringList ids = value.toStringList();
        setCategoryIds(QSet<QString>(ids.cbegin(), ids.cend()));
        return true;
    }
    return false;
}

QString WCMKCoreRecord::representedFilePath() const
{
    QString path = primitiveValueForKey(QStringLiteral("representedFilePath")).toString();
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path.replace(0, 1, homeFolder());
    return path;
}

void WCMKCoreRecord::setRepresentedFilePath(const QString &path)
{
    QString stored = path;
    const QString home = homeFolder();
    if (!home.isEmpty() && (stored == home || stored.startsWith(home + QLatin1Char('/'))))
        stored.replace(0, home.size(), QStringLiteral("~"));
    ManagedObject::setValueForKey(stored.isEmpty() ? QVariant() : QVariant(stored), QStringLiteral("representedFilePath"));
}

QString WCMKCoreRecord::metadataFilePath() const
{
    const QString folder = metadataFolderName();
    const QString id = uniqueId();
    if (folder.isEmpty() || id.isEmpty())
        return {};
    return platform::paths::pathInside(metadataDirectoryPath() + QLatin1Char('/') + folder,
                                       platform::paths::encodedFileName(id) + QLatin1Char('.') + fileExtension());
}

QList<platform::ManagedObject *> WCMKCoreRecord::relatedPeople() const
{
    QList<platform::ManagedObject *> people = recipients();
    if (platform::ManagedObject *from = sender(); from && !people.contains(from))
        people.append(from);
    return people;
}

QSet<QString> WCMKCoreRecord::relatedPeopleUniqueIds() const
{
    QSet<QString> ids;
    for (platform::ManagedObject *person : relatedPeople()) {
        const QString id = person->valueForKey(QStringLiteral("uniqueId")).toString();
        if (!id.isEmpty())
            ids.insert(id);
    }
    return ids;
}

QString WCMKCoreRecord::senderName() const
{
    platform::ManagedObject *from = sender();
    if (!from)
        return {};
    return WCMKContactSource::shared()->displayName(from->valueForKey(QStringLiteral("uniqueId")).toString());
}

QString WCMKCoreRecord::recipientsName() const
{
    const QList<platform::ManagedObject *> rows = recipients();
    if (rows.isEmpty())
        return {};
    QSet<QString> names;
    for (platform::ManagedObject *row : rows) {
        const QString name =
            WCMKContactSource::shared()->displayName(row->valueForKey(QStringLiteral("uniqueId")).toString());
        if (!name.isEmpty() && name != platform::localizedString(QStringLiteral("No Name"), QStringLiteral("WCKStrings")))
            names.insert(name);
    }
    QStringList sorted(names.cbegin(), names.cend());
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const QString joined = sorted.join(QStringLiteral(", "));
    return joined;
}

QSet<QString> WCMKCoreRecord::mirrorIds(const QString &relationship) const
{
    QSet<QString> ids;
    for (platform::ManagedObject *row : objectsForKey(relationship))
        ids.insert(row->valueForKey(QStringLiteral("uniqueId")).toString());
    return ids;
}

bool WCMKCoreRecord::setMirrorIds(const QSet<QString> &ids, const QString &entity, const QString &relationship)
{
    platform::ManagedObjectContext *context = managedObjectContext();
    WCMKStoreCache *cache = WCMKStoreCache::forContext(context);
    if (!cache)
        return false;
    const bool categories = entity == QLatin1String("Category");
    // The log lines name the record's own class (WCMKCoreCall, ...).
    const QString caller = QString::fromLatin1(metaObject()->className())
        + (categories ? QStringLiteral(",setCategoryIds:") : QStringLiteral(",setProjectIds:"));
    auto &table = categories ? cache->categories : cache->projects;
    if (!table) {
        bool ok = false;
        platform::ObjectStoreError failure;
        const QList<platform::ManagedObject *> rows = WCMKStore::fetch(
            context, entity, {}, {}, &ok,
            caller + (categories ? QStringLiteral(" error during category caching:")
                                 : QStringLiteral(" error during project caching:")),
            nullptr, &failure);
        if (!ok) {
            // Without the table existing rows cannot be told from missing
            // ones: the record and the store stay as they were, the user is
            // told, and the table is tried again at the next call.
            if (failure.isError())
                WFKManagedObjectContextAdditions::presentError(failure);
            return false;
        }
        table.emplace();
        for (platform::ManagedObject *row : rows)
            table->insert(row->valueForKey(QStringLiteral("uniqueId")).toString(), row);
    }
    bool inserted = false;
    for (const QString &id : ids) {
        if (table->value(id))
            continue;
        platform::ManagedObject *row = context->insertNewObjectForEntityForName(entity);
        if (!row)
            continue;
        row->setValueForKey(id, QStringLiteral("uniqueId"));
        table->insert(id, row);
        inserted = true;
    }
    if (inserted) {
        // A failed save is told; the new rows stay in the context, linked.
        platform::ObjectStoreError failure;
        if (!WCMKStore::save(context, caller, nullptr, &failure))
            WFKManagedObjectContextAdditions::presentSaveError(failure);
    }
    QList<platform::ManagedObject *> rows;
    for (const QString &id : ids) {
        if (platform::ManagedObject *row = table->value(id))
            rows.append(row);
    }
    setObjects(rows, relationship);
    return true;
}

QSet<QString> WCMKCoreRecord::categoryIds() const
{
    return mirrorIds(QStringLiteral("categories"));
}

void WCMKCoreRecord::setCategoryIds(const QSet<QString> &ids)
{
    if (!setMirrorIds(ids, QStringLiteral("Category"), QStringLiteral("categories")))
        return;
    if (primaryCategoryId().isEmpty()) {
        const QSet<QString> linked = categoryIds();
        QStringList sorted(linked.cbegin(), linked.cend());
        sorted.sort();
        setPrimaryCategoryId(sorted.value(0));
    }
}

void WCMKCoreRecord::addCategoriesIds(const QSet<QString> &ids)
{
    if (ids.isEmpty())
        return;
    if (ids.contains(QStringLiteral("0"))) {
        setObjects({}, QStringLiteral("categories"));
        return;
    }
    setCategoryIds(ids + categoryIds());
}

void WCMKCoreRecord::removeCategoriesIds(const QSet<QString> &ids)
{
    if (ids.isEmpty() || objectsForKey(QStringLiteral("categories")).isEmpty())
        return;
    if (ids.contains(primaryCategoryId()))
        setPrimaryCategoryId(QString());
    setCategoryIds(categoryIds() - ids);
}

void WCMKCoreRecord::setPrimaryCategoryId(const QString &id)
{
    if (id == QLatin1String("0")) {
        ManagedObject::setValueForKey(QVariant(), QStringLiteral("primaryCategoryId"));
        setObjects({}, QStringLiteral("categories"));
        return;
    }
    ManagedObject::setValueForKey(id.isEmpty() ? QVariant() : QVariant(id), QStringLiteral("primaryCategoryId"));
    if (!id.isEmpty() && !categoryIds().contains(id))
        addCategoriesIds({id});
}

void WCMKCoreRecord::setPrimaryCategory(const QVariant &category)
{
    if (!category.isValid() || category.isNull())
        return;
    const QVariant id = platform::valueForKey(category, QStringLiteral("uniqueId"));
    if (id.isValid())
        setPrimaryCategoryId(id.toString());
}

QSet<QString> WCMKCoreRecord::projectIds() const
{
    return mirrorIds(QStringLiteral("projects"));
}

void WCMKCoreRecord::setProjectIds(const QSet<QString> &ids)
{
    setMirrorIds(ids, QStringLiteral("Project"), QStringLiteral("projects"));
}

void WCMKCoreRecord::addProjectsIds(const QSet<QString> &ids)
{
    if (ids.isEmpty())
        return;
    if (ids.contains(QStringLiteral("0"))) {
        setObjects({}, QStringLiteral("projects"));
        return;
    }
    setProjectIds(ids + projectIds());
}

void WCMKCoreRecord::removeProjectsIds(const QSet<QString> &ids)
{
    if (ids.isEmpty() || objectsForKey(QStringLiteral("projects")).isEmpty())
        return;
    setProjectIds(projectIds() - ids);
}

bool WCMKCoreRecord::beginTransaction()
{
    if (m_isInTransaction) {
        platform::log(QStringLiteral("WexaComKit/CoreRecord/WCMKCoreRecord: a transaction is already running!"));
        return false;
    }
    m_isInTransaction = true;
    return true;
}

bool WCMKCoreRecord::endTransaction()
{
    ManagedObject::setValueForKey(QDateTime::currentDateTimeUtc(), QStringLiteral("modificationDate"));
    m_isInTransaction = false;
    return true;
}

void WCMKCoreRecord::stamp()
{
    setPrimitiveValueForKey(QDateTime::currentDateTimeUtc(), QStringLiteral("modificationDate"));
}

QSet<QString> WCMKCoreRecord::keyPathsForValuesAffectingValueForKey(const QString &key)
{
    if (key == QLatin1String("relatedPeople") || key == QLatin1String("relatedPeopleUniqueIds"))
        return {QStringLiteral("sender"), QStringLiteral("recipients")};
    if (key == QLatin1String("stepdescription"))
        return {QStringLiteral("modificationDate")};
    return {};
}

const QSet<QString> &WCMKCoreRecord::summaryKeys() const
{
    static const QSet<QString> none;
    return none;
}

QSet<QString> WCMKCoreRecord::keyPathsAffectingValueForKey(const QString &key) const
{
    return key == QLatin1String("summary") ? summaryKeys() : keyPathsForValuesAffectingValueForKey(key);
}

// The reverse of keyPathsAffectingValueForKey, on the path of every change:
// plain comparisons, no sets made.
void WCMKCoreRecord::announceDependentKeys(const QString &key)
{
    if (summaryKeys().contains(key))
        Q_EMIT valueChanged(QStringLiteral("summary"));
    if (key == QLatin1String("sender") || key == QLatin1String("recipients")) {
        Q_EMIT valueChanged(QStringLiteral("relatedPeople"));
        Q_EMIT valueChanged(QStringLiteral("relatedPeopleUniqueIds"));
    } else if (key == QLatin1String("modificationDate")) {
        Q_EMIT valueChanged(QStringLiteral("stepdescription"));
    }
}

void WCMKCoreRecord::didChangeValueForKey(const QString &key)
{
    if (!m_isInTransaction && key != QLatin1String("modificationDate"))
        stamp();
    ManagedObject::didChangeValueForKey(key);
    announceDependentKeys(key);
}

void WCMKCoreRecord::didChangeValueForKeyWithSetMutation(const QString &key, platform::SetMutation mutation,
                                                         const QList<platform::ManagedObject *> &objects)
{
    if (!m_isInTransaction)
        stamp();
    ManagedObject::didChangeValueForKeyWithSetMutation(key, mutation, objects);
    announceDependentKeys(key);
}

void WCMKCoreRecord::awakeFromInsert()
{
    ManagedObject::awakeFromInsert();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    setValueForKey(WCMKStore::newUniqueId(), QStringLiteral("uniqueId"));
    setValueForKey(now, QStringLiteral("creationDate"));
    setValueForKey(now, QStringLiteral("date"));
    setValueForKey(3.0, QStringLiteral("formatVersion"));
}

void WCMKCoreRecord::prepareForDeletion()
{
    ManagedObject::prepareForDeletion();
    m_pendingMetadataDeletion = metadataFilePath();
}

void WCMKCoreRecord::didSave()
{
    ManagedObject::didSave();
    // A deleted record has left its context once the deletion is saved.
    if (!managedObjectContext() && !m_pendingMetadataDeletion.isEmpty()) {
        WCMKSpotlightQueue::shared().enqueueDelete(m_pendingMetadataDeletion);
        m_pendingMetadataDeletion.clear();
    }
}

QStringList WCMKCoreRecord::longSummary() const
{
    QStringList parts;
    for (const QString &part : {mainPartSummary(), secondPartSummary(), subPartSummary()}) {
        if (part.isNull())
            break;
        parts << part;
    }
    return parts;
}

QStringList WCMKCoreRecord::shortSummary() const
{
    QStringList parts;
    for (const QString &part : {mainPartSummary(), secondPartSummary()}) {
        if (part.isNull())
            break;
        parts << part;
    }
    return parts;
}

QUrl WCMKCoreRecord::quickLookURL() const
{
    return {};
}

namespace {

qsizetype linesSize(std::initializer_list<QString> parts)
{
    qsizetype size = 0;
    for (const QString &part : parts)
        size += part.isEmpty() ? 0 : part.size() + 1;
    return size;
}

void appendLines(QString &text, std::initializer_list<QString> parts)
{
    for (const QString &part : parts) {
        if (!part.isEmpty())
            text.append(part).append(QLatin1Char('\n'));
    }
}

} // namespace

QString WCMKCoreRecord::withLines(QString text, std::initializer_list<QString> parts)
{
    text.reserve(text.size() + linesSize(parts));
    appendLines(text, parts);
    return text;
}

QString WCMKCoreRecord::flatStringWithLines(std::initializer_list<QString> parts) const
{
    const std::initializer_list<QString> own{subject(), comment(), summary()};
    QString text;
    text.reserve(linesSize(own) + linesSize(parts));
    appendLines(text, own);
    appendLines(text, parts);
    return text;
}

QString WCMKCoreRecord::textForKey(const char *key) const
{
    return primitiveValueForKey(QString::fromLatin1(key)).toString();
}

QString WCMKCoreRecord::flatStringRepresentation() const
{
    return flatStringWithLines({});
}

QVariantMap WCMKCoreRecord::dictionaryRepresentation() const
{
    QVariantMap dictionary;
    const QVariantMap committed = committedValues();
    for (const char *name : {"uniqueId", "subject", "creationDate", "modificationDate", "date", "duration", "direction"}) {
        const QString key = QString::fromLatin1(name);
        // A record stored without being saved has no committed values yet: use the current ones.
        const QVariant value = committed.contains(key) ? committed.value(key) : primitiveValueForKey(key);
        if (value.isValid() && !value.isNull())
            dictionary.insert(key, value);
    }
    if (entity())
        dictionary.insert(QStringLiteral("CommunicationType"), entity()->name());
    QStringList people = valueForKey(QStringLiteral("relatedPeopleUniqueIds")).toStringList();
    dictionary.insert(QStringLiteral("relatedPeopleUniqueIds"), QVariant(people).toList());
    if (!comment().isEmpty())
        dictionary.insert(QStringLiteral("comment"), comment());
    return dictionary;
}

bool WCMKCoreRecord::writeToFile(const QString &pathWithoutExtension) const
{
    return writeToFile(pathWithoutExtension, platform::PlistFormat::Xml);
}

bool WCMKCoreRecord::writeToFile(const QString &pathWithoutExtension, platform::PlistFormat format) const
{
    QString error;
    const QString path = pathWithoutExtension + QLatin1Char('.') + valueForProperty(kWCMKFileExtensionProperty).toString();
    return platform::PropertyList::writeFile(path, dictionaryRepresentation(), format, &error);
}

int WCMKCoreRecord::compare(const WCMKCoreRecord *other) const
{
    if (!other)
        return 1;
    const QDateTime mine = date();
    const QDateTime theirs = other->date();
    if (mine != theirs)
        return mine < theirs ? -1 : 1;
    const int byId = uniqueId().compare(other->uniqueId());
    return byId < 0 ? -1 : (byId > 0 ? 1 : 0);
}

QString WCMKCoreRecord::formattedPhoneNumber(const QString &number)
{
    return WCMKRecordText::phoneNumber(number);
}

QString WCMKCoreRecord::durationText(double seconds, bool withSeconds)
{
    return WCMKRecordText::duration(seconds, withSeconds);
}

QString WCMKCoreRecord::textOr(const QString &value, const char *placeholder) const
{
    return WCMKRecordText::orPlaceholder(value, placeholder);
}

int WCMKCoreRecordCompareUsingUID(const QString &a, const QString &b, const QHash<QString, WCMKCoreRecord *> &context)
{
    return WCMKCompareUsingUID<WCMKCoreRecord *>(
        a, b, context, [](WCMKCoreRecord *x, WCMKCoreRecord *y) { return x ? x->compare(y) : (y ? -1 : 0); },
        [](WCMKCoreRecord *const &record) { return record ? record->uniqueId() : QString(); });
}

int WCMKCoreRecordDictionaryRepresentationCompareUsingUID(const QString &a, const QString &b,
                                                          const QHash<QString, QVariantMap> &context)
{
    return WCMKRecordDictionaryRepresentationCompareUsingUID(a, b, context);
}
