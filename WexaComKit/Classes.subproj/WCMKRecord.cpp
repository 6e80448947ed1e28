#include "WCMKRecord.h"

#include "WCMKConstants.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QUuid>

namespace {

QMutex s_flatKeysLock;
QSet<QString> &flatKeys()
{
    static QSet<QString> keys{kWCMKSubjectProperty, kWCMKDateProperty, kWCMKSummaryProperty, kWCMKCommentProperty};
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

} // namespace

WCMKRecord::WCMKRecord()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_record.insert(kWCMKUIDProperty, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    m_record.insert(kWCMKCreationDateProperty, now);
    m_record.insert(kWCMKDateProperty, now);
    m_record.insert(kWCMKFormatVersionProperty, 1.0);
}

WCMKRecord::WCMKRecord(const QVariantMap &dictionary)
    : m_record(dictionary)
{
}

WCMKRecord::~WCMKRecord() = default;

std::optional<QVariantMap> WCMKRecord::readDictionary(const QString &path, QString *error)
{
    const auto fail = [&](const QString &why) -> std::optional<QVariantMap> {
        platform::log(QStringLiteral("WCMKRecord: reading %1 failed: %2").arg(path, why));
        if (error)
            *error = why;
        return std::nullopt;
    };
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot be read"));
    if (file.size() > maxFileSize)
        return fail(QStringLiteral("too large"));
    const QByteArray data = file.read(maxFileSize + 1);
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
    return m_record.value(property);
}

bool WCMKRecord::setValueForProperty(const QVariant &value, const QString &property)
{
    if (!value.isValid() || value.isNull()) {
        platform::log(QStringLiteral("WCMKRecord: trying to set nil value for property:%1").arg(property));
        return false;
    }
    if (property.isEmpty()) {
        platform::log(QStringLiteral("WCMKRecord: trying to set value:%1 for a nil property!").arg(value.toString()));
        return false;
    }
    storeValue(value, property);
    return true;
}

void WCMKRecord::storeValue(const QVariant &value, const QString &property)
{
    // Dates are kept as plain instants.
    if (value.typeId() == QMetaType::QDateTime)
        m_record.insert(property, value.toDateTime().toUTC());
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
    return {ids.cbegin(), ids.cend()};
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
    m_record.insert(kWCMKCategoryProperty, list);
}

void WCMKRecord::removeCategoriesIds(const QSet<QString> &ids)
{
    if (ids.isEmpty() || !m_record.contains(kWCMKCategoryProperty))
        return;
    QStringList list = m_record.value(kWCMKCategoryProperty).toStringList();
    list.removeIf([&ids](const QString &id) { return ids.contains(id); });
    m_record.insert(kWCMKCategoryProperty, list);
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
    m_record.insert(kWCMKCategoryProperty, list);
}

QString WCMKRecord::primaryCategoryId() const
{
    const QStringList ids = m_record.value(kWCMKCategoryProperty).toStringList();
    return ids.isEmpty() ? QString() : ids.first();
}

QString WCMKRecord::uniqueId() const { return m_record.value(kWCMKUIDProperty).toString(); }

QDateTime WCMKRecord::date() const { return valueForProperty(kWCMKDateProperty).toDateTime(); }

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
    return uniqueId().compare(other.uniqueId());
}

bool WCMKRecord::isEqualToRecord(const WCMKRecord &other) const { return uniqueId() == other.uniqueId(); }

QString WCMKRecord::fileExtension() const { return {}; }
bool WCMKRecord::isOpenable() const { return false; }
bool WCMKRecord::isEditable() const { return true; }

QString WCMKRecord::filePath(const QString &folder, const QString &name) const
{
    const QString extension = fileExtension();
    const QString fileName = platform::paths::encodedFileName(name)
                             + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
    return platform::paths::pathInside(folder, fileName);
}

bool WCMKRecord::writeToFile(const QString &folder, const QString &name, platform::PlistFormat format,
                             QString *error) const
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

bool WCMKRecord::isOutgoing() const { return m_record.value(kWCMKDirectionProperty).toLongLong() != 0; }

QString WCMKRecord::textOr(const QVariant &value, const char *fallbackKey)
{
    const QString text = value.toString();
    return text.isEmpty() ? WCMKLocalized(QString::fromLatin1(fallbackKey)) : text;
}

QString WCMKRecord::durationText(qint64 seconds, bool withSeconds)
{
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    const QString text = QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
    return withSeconds ? text + QStringLiteral(":%1").arg(seconds % 60, 2, 10, QLatin1Char('0')) : text;
}
