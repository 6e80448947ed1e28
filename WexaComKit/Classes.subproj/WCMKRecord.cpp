#include "WCMKRecord.h"

#include "WCMKCompareUsingUID.h"
#include "WCMKConstants.h"
#include "WCMKKindManager.h"
#include "WCMKRecordManager.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QUuid>

#include <algorithm>

namespace {

QMutex s_flatKeysLock;
QSet<QString> &flatKeys()
{
    static QSet<QString> keys { kWCMKSubjectProperty, kWCMKDateProperty, kWCMKSummaryProperty,
        kWCMKCommentProperty };
    return keys;
}

QString flatString(const QVariant &value, const QSet<QString> &keys)
{
    QString text;
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (keys.contains(it.key()))
                text += QLatin1Char('\n') + flatString(it.value(), keys);
        }
    } else if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        for (const QVariant &element : value.toList())
            text += QLatin1Char('\n') + flatString(element, keys);
    } else {
        text = value.toString();
    }
    return text;
}

// How a value reads in a record's description: lists and dictionaries show
// their members, dates their instant.
QString describe(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QStringList parts;
        for (const QVariant &element : value.toList())
            parts << describe(element);
        return QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        QString text = QStringLiteral("{");
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            text += it.key() + QStringLiteral(" = ") + describe(it.value()) + QStringLiteral("; ");
        return text + QLatin1Char('}');
    }
    case QMetaType::QDateTime:
        return value.toDateTime().toUTC().toString(Qt::ISODateWithMs);
    default:
        return value.toString();
    }
}

using KindMaker = std::function<std::shared_ptr<WCMKRecord>(const QVariantMap &)>;

QMutex s_kindsLock;
QHash<QString, KindMaker> &kinds()
{
    static QHash<QString, KindMaker> table;
    return table;
}

bool isRecordDictionary(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap
        && value.toMap().value(kWCMKUIDProperty).typeId() == QMetaType::QString;
}

// The archived form of a record: its class name and dictionary.
class RecordArchive : public platform::Coding
{
public:
    RecordArchive(QString className, QVariantMap record, bool keyed)
        : className(std::move(className))
        , record(std::move(record))
        , keyed(keyed)
    { }
    QString archiveClassName() const override { return className; }
    void encodeWithCoder(platform::KeyedArchiver &coder) const override
    {
        if (keyed)
            coder.encodeObject(record, QStringLiteral("record"));
        else
            coder.encodeObject(record);
    }
    const QString className;
    const QVariantMap record;
    const bool keyed;
};

[[maybe_unused]] const bool s_recordRegistered
    = WCMKRecord::registerKind<WCMKRecord>(QStringLiteral("WCMKRecord"), {});

} // namespace

void WCMKRecord::registerKindMaker(const QString &className, KindMaker maker)
{
    {
        QMutexLocker locker(&s_kindsLock);
        kinds().insert(className, std::move(maker));
    }
    platform::KeyedUnarchiver::registerClass(
        className, [className](platform::KeyedUnarchiver &coder) -> platform::CodingPtr {
            const QVariant record = coder.containsValueForKey(QStringLiteral("record"))
                ? coder.decodeObject(QStringLiteral("record"))
                : coder.decodeObject();
            if (!isRecordDictionary(record)) {
                coder.failWithError(QStringLiteral("%1: no record dictionary").arg(className));
                return nullptr;
            }
            return std::make_shared<RecordArchive>(className, record.toMap(), true);
        });
}

QByteArray WCMKRecord::archivedData(bool keyed) const
{
    const RecordArchive archive(className(), m_record, keyed);
    return platform::KeyedArchiver::archivedDataWithRootObject(&archive);
}

std::shared_ptr<WCMKRecord> WCMKRecord::fromArchive(const QByteArray &data, QString *error)
{
    QHash<QString, KindMaker> makers;
    {
        QMutexLocker locker(&s_kindsLock);
        makers = kinds();
    }
    const QVariant root = platform::KeyedUnarchiver::unarchiveObjectWithData(data, makers.keys(), error);
    const auto archive = std::dynamic_pointer_cast<RecordArchive>(root.value<platform::CodingPtr>());
    if (!archive) {
        if (error && error->isEmpty())
            *error = QStringLiteral("not a record archive");
        return nullptr;
    }
    return makers.value(archive->className)(archive->record);
}

WCMKRecord::WCMKRecord()
    : WCMKRecord(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), nullptr)
{ }

WCMKRecord::WCMKRecord(const QString &uniqueId, std::nullptr_t)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_record.insert(kWCMKUIDProperty, uniqueId);
    m_record.insert(kWCMKCreationDateProperty, now);
    m_record.insert(kWCMKDateProperty, now);
    m_record.insert(kWCMKFormatVersionProperty, 1.0);
}

WCMKRecord::WCMKRecord(const QVariantMap &dictionary)
    : m_record(dictionary)
{ }

WCMKRecord::~WCMKRecord() = default;

std::optional<QVariantMap> WCMKRecord::readDictionary(const QString &path, QString *error, const QString &className)
{
    const auto fail = [&](const QString &why) -> std::optional<QVariantMap> {
        platform::log(QStringLiteral("%1: initWithContentsOfFile: %2 failed! (%3)").arg(className, path, why));
        if (error)
            *error = why;
        return std::nullopt;
    };
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot be read"));
    if (file.size() > maxFileSize)
        return fail(QStringLiteral("too large"));
    QString why;
    // Read what the file holds (one byte more tells a file that grew past the limit),
    // not a buffer of the largest size allowed for every record.
    std::optional<QVariantMap> dictionary =
        dictionaryFromData(file.read(std::min<qint64>(file.size(), maxFileSize) + 1), &why);
    if (!dictionary)
        return fail(why);
    return dictionary;
}

std::optional<QVariantMap> WCMKRecord::dictionaryFromData(const QByteArray &data, QString *error)
{
    const auto fail = [&](const QString &why) -> std::optional<QVariantMap> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (data.size() > maxFileSize)
        return fail(QStringLiteral("too large"));
    QString parseError;
    const QVariant root = platform::PropertyList::read(data, &parseError);
    if (!root.isValid())
        return fail(parseError.isEmpty() ? QStringLiteral("not a property list") : parseError);
    if (root.typeId() != QMetaType::QVariantMap)
        return fail(QStringLiteral("not a record dictionary"));
    const QVariantMap dictionary = root.toMap();
    if (dictionary.value(kWCMKUIDProperty).typeId() != QMetaType::QString
        || dictionary.value(kWCMKUIDProperty).toString().isEmpty())
        return fail(QStringLiteral("no unique id"));
    return dictionary;
}

QVariant WCMKRecord::valueForProperty(const QString &property) const
{
    if (property == kWCMKFileExtensionProperty)
        return fileExtension();
    if (property == kWCMKDurationProperty && !durationProperty().isEmpty())
        return m_record.value(durationProperty());
    if (property == kWCMKSummaryProperty && m_record.value(property).toString().isEmpty()) {
        const QString summary = builtSummary();
        if (!summary.isEmpty())
            return summary;
    }
    return m_record.value(property);
}

bool WCMKRecord::setValueForProperty(const QVariant &value, const QString &property)
{
    if (!value.isValid() || value.isNull()) {
        platform::log(QStringLiteral("WCMKRecord: trying to set nil value for property:%1").arg(property));
        return false;
    }
    if (property.isEmpty()) {
        platform::log(
            QStringLiteral("WCMKRecord: trying to set value:%1 for a nil property!").arg(value.toString()));
        return false;
    }
    storeValue(value,
        property == kWCMKDurationProperty && !durationProperty().isEmpty() ? durationProperty() : property);
    return true;
}

void WCMKRecord::storeValue(const QVariant &value, const QString &property)
{
    // Dates are kept as plain instants, lists as property-list arrays, so the
    // dictionary in memory equals the one read back from its file.
    if (value.typeId() == QMetaType::QDateTime)
        m_record.insert(property, value.toDateTime().toUTC());
    else if (value.typeId() == QMetaType::QStringList)
        m_record.insert(property, value.toList());
    else
        m_record.insert(property, value);
    stamp();
}

void WCMKRecord::removeValueForProperty(const QString &property)
{
    if (property != kWCMKUIDProperty)
        m_record.remove(property);
    stamp();
}

void WCMKRecord::stamp()
{
    if (!m_inTransaction)
        m_record.insert(kWCMKModificationDateProperty, QDateTime::currentDateTimeUtc());
}

bool WCMKRecord::beginTransaction()
{
    if (m_inTransaction) {
        platform::log(QStringLiteral("WCMKRecord: a transaction is already running!"));
        return false;
    }
    m_inTransaction = true;
    return true;
}

bool WCMKRecord::endTransaction()
{
    m_inTransaction = false;
    stamp();
    return true;
}

QSet<QString> WCMKRecord::categoryIds() const
{
    const QStringList ids = m_record.value(kWCMKCategoryProperty).toStringList();
    return { ids.cbegin(), ids.cend() };
}

void WCMKRecord::addCategoriesIds(const QSet<QString> &ids)
{
    if (ids.isEmpty())
        return;
    if (ids.contains(QStringLiteral("0"))) {
        m_record.remove(kWCMKCategoryProperty);
        return;
    }
    if (!m_record.contains(kWCMKCategoryProperty)) {
        QStringList list(ids.cbegin(), ids.cend());
        list.sort();
        setValueForProperty(list, kWCMKCategoryProperty);
        return;
    }
    QStringList list = m_record.value(kWCMKCategoryProperty).toStringList();
    QStringList added(ids.cbegin(), ids.cend());
    added.sort();
    for (const QString &id : std::as_const(added)) {
        if (!list.contains(id))
            list << id;
    }
    m_record.insert(kWCMKCategoryProperty, QVariant(list).toList()); // in place: not stamped
}

void WCMKRecord::removeCategoriesIds(const QSet<QString> &ids)
{
    if (ids.isEmpty() || !m_record.contains(kWCMKCategoryProperty))
        return;
    QStringList list = m_record.value(kWCMKCategoryProperty).toStringList();
    list.removeIf([&ids](const QString &id) { return ids.contains(id); });
    m_record.insert(kWCMKCategoryProperty, QVariant(list).toList()); // in place: not stamped
}

void WCMKRecord::setPrimaryCategoryId(const QString &id)
{
    if (id.isEmpty())
        return;
    if (id == QLatin1String("0")) {
        m_record.remove(kWCMKCategoryProperty);
        return;
    }
    if (!m_record.contains(kWCMKCategoryProperty))
        setValueForProperty(QStringList(), kWCMKCategoryProperty);
    QStringList list = m_record.value(kWCMKCategoryProperty).toStringList();
    list.removeAll(id);
    list.prepend(id);
    m_record.insert(kWCMKCategoryProperty, QVariant(list).toList()); // in place: not stamped
}

QString WCMKRecord::primaryCategoryId() const
{
    const QStringList ids = m_record.value(kWCMKCategoryProperty).toStringList();
    return ids.isEmpty() ? QString() : ids.first();
}

QString WCMKRecord::uniqueId() const
{
    return m_record.value(kWCMKUIDProperty).toString();
}

QDateTime WCMKRecord::date() const
{
    return valueForProperty(kWCMKDateProperty).toDateTime();
}

QString WCMKRecord::flatStringRepresentation() const
{
    return flatString(m_record, keysUsedInRecursiveFlatString());
}

int WCMKRecord::compare(const WCMKRecord &other) const
{
    const QDateTime a = date();
    const QDateTime b = other.date();
    if (a != b)
        return a < b ? -1 : 1;
    const int result = uniqueId().compare(other.uniqueId());
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

bool WCMKRecord::isEqual(const WCMKRecord &other) const
{
    return this == &other || (isOfKind(other) && isEqualToRecord(other));
}

bool WCMKRecord::isEqualToRecord(const WCMKRecord &other) const
{
    return uniqueId() == other.uniqueId();
}

QString WCMKRecord::description() const
{
    QString text = className() + QStringLiteral(" {\n");
    for (auto it = m_record.cbegin(); it != m_record.cend(); ++it) {
        const QVariant value = valueForProperty(it.key());
        text += QStringLiteral("\t%1 = %2\n")
                    .arg(it.key(), value.isValid() ? describe(value) : QStringLiteral("null"));
    }
    return text + QLatin1Char('}');
}

QString WCMKRecord::fileExtension() const
{
    return {};
}

bool WCMKRecord::isOpenable() const
{
    // Opening hands the file to the desktop, which would run a program or a
    // desktop entry: only documents count.
    const QString path = representedFile();
    return !path.isEmpty() && WCMKKindManager::isSafeToOpen(path);
}

bool WCMKRecord::isEditable() const
{
    return true;
}

WCMKRecordManagerProtocol *WCMKRecord::manager() const
{
    return WCMKRecordManager::sharedInstance();
}

QString WCMKRecord::filePath(const QString &folder, const QString &name) const
{
    const QString extension = fileExtension();
    const QString fileName = platform::paths::encodedFileName(name)
        + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
    return platform::paths::pathInside(folder, fileName);
}

bool WCMKRecord::writeToFile(
    const QString &folder, const QString &name, platform::PlistFormat format, QString *error) const
{
    const QString path = filePath(folder, name);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no file name");
        return false;
    }
    return platform::PropertyList::writeFile(path, m_record, format, error);
}

QSet<QString> WCMKRecord::keysUsedInRecursiveFlatString()
{
    QMutexLocker locker(&s_flatKeysLock);
    return flatKeys();
}

void WCMKRecord::addPropertiesToRecursiveFlatString(const QStringList &keys)
{
    QMutexLocker locker(&s_flatKeysLock);
    for (const QString &key : keys)
        flatKeys().insert(key);
}

bool WCMKRecord::isOutgoing() const
{
    return m_record.value(kWCMKDirectionProperty).toLongLong() != 0;
}

int WCMKCompareByMainDate(const QVariantMap &first, const QVariantMap &second)
{
    const QDateTime a = first.value(kWCMKDateProperty).toDateTime();
    const QDateTime b = second.value(kWCMKDateProperty).toDateTime();
    if (a != b)
        return a < b ? -1 : 1;
    const int result
        = first.value(kWCMKUIDProperty).toString().compare(second.value(kWCMKUIDProperty).toString());
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int WCMKRecordCompareUsingUID(
    const QString &a, const QString &b, const QHash<QString, const WCMKRecord *> &context)
{
    return WCMKCompareUsingUID<const WCMKRecord *>(
        a, b, context, [](const WCMKRecord *x, const WCMKRecord *y) { return x && y ? x->compare(*y) : 0; },
        [](const WCMKRecord *const &record) { return record ? record->uniqueId() : QString(); });
}

int WCMKRecordDictionaryRepresentationCompareUsingUID(
    const QString &a, const QString &b, const QHash<QString, QVariantMap> &context)
{
    return WCMKCompareUsingUID<QVariantMap>(a, b, context, WCMKCompareByMainDate,
        [](const QVariantMap &record) { return record.value(kWCMKUIDProperty).toString(); });
}
