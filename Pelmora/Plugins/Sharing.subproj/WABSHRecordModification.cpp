#include "WABSHRecordModification.h"

#include "WDOPKMessageSchema.h"

#include <WFKStringAdditions.h>

#include <QTimeZone>

namespace {

const QString kUniqueId = QStringLiteral("WABSHRecordModification_uniqueId");
const QString kDate = QStringLiteral("WABSHRecordModification_modificationDate");
const QString kOriginator = QStringLiteral("WABSHRecordModification_modificationOriginatorId");
const QString kDestinator = QStringLiteral("WABSHRecordModification_modificationDestinatorId");
const QString kConfirmed = QStringLiteral("WABSHRecordModification_confirmedModificationIds");
const QString kRecordsArchive = QStringLiteral("WABSHRecordModification_recordsArchive");

struct Keys
{
    QString inserted;
    QString modified;
    QString deleted;
};

Keys keysOf(const WABSHRecordKind &kind)
{
    const QString prefix = QStringLiteral("WABSHRecordModification_");
    return {prefix + QStringLiteral("inserted") + kind.recordNoun, prefix + QStringLiteral("modified") + kind.recordNoun,
        prefix + QStringLiteral("deleted") + kind.recordNoun};
}

// The change set is archived as one message of its own schema, so that it
// decodes through the same allow-list as every frame.
WDOPKMessageSchema archiveSchema(const WABSHRecordKind &kind)
{
    using K = WDOPKFieldKind;
    constexpr qsizetype idSize = 512;
    const Keys keys = keysOf(kind);
    WDOPKMessageSchema s;
    s.addMessage({kind.modificationType,
        {{kUniqueId, K::String, idSize, true}, {kDate, K::Integer, 0, false}, {kOriginator, K::String, idSize, false},
            {kDestinator, K::String, idSize, false},
            {keys.inserted, K::StringList, WABSHRecordModification::maximumRecordCount, false},
            {keys.modified, K::StringList, WABSHRecordModification::maximumRecordCount, false},
            {keys.deleted, K::StringList, WABSHRecordModification::maximumRecordCount, false},
            {kConfirmed, K::StringList, 256, false},
            {kRecordsArchive, K::Bytes, WABSHRecordModification::maximumArchiveSize, false}}});
    return s;
}

} // namespace

WABSHRecordModification::WABSHRecordModification(const WABSHRecordKind &kind)
    : WABSHRecordModification(kind, WFKStringAdditions::uniqueString())
{
}

WABSHRecordModification::WABSHRecordModification(const WABSHRecordKind &kind, const QString &uniqueId, const QString &originatorId)
    : m_kind(kind)
    , m_uniqueId(uniqueId)
    , m_modificationDate(QDateTime::currentDateTimeUtc())
    , m_originatorId(originatorId)
{
}

QString WABSHRecordModification::description() const
{
    return QStringLiteral("<%1:0x%2> uniqueId(%3), Date(%4), sender(%5), recipient(%6)")
        .arg(m_kind.modificationType)
        .arg(QString::number(quintptr(this), 16).toUpper().rightJustified(8, QLatin1Char('0')))
        .arg(m_uniqueId, m_modificationDate.toString(Qt::ISODate), m_originatorId, m_destinatorId);
}

QVariantMap WABSHRecordModification::archive() const
{
    const Keys keys = keysOf(m_kind);
    QVariantMap map{{kUniqueId, m_uniqueId}, {keys.inserted, m_inserted}, {keys.modified, m_modified}, {keys.deleted, m_deleted}};
    if (m_modificationDate.isValid())
        map.insert(kDate, m_modificationDate.toMSecsSinceEpoch());
    if (!m_originatorId.isEmpty())
        map.insert(kOriginator, m_originatorId);
    if (!m_destinatorId.isEmpty())
        map.insert(kDestinator, m_destinatorId);
    if (!m_confirmedIds.isEmpty())
        map.insert(kConfirmed, m_confirmedIds);
    if (!m_recordsArchive.isEmpty())
        map.insert(kRecordsArchive, m_recordsArchive);
    return map;
}

QByteArray WABSHRecordModification::archivedData() const
{
    return archiveSchema(m_kind).encode(m_kind.modificationType, archive());
}

std::optional<WABSHRecordModification> WABSHRecordModification::fromArchivedData(const WABSHRecordKind &kind,
    const QByteArray &data, QString *error)
{
    QString localError;
    QString &why = error ? *error : localError;
    if (data.size() > maximumArchiveSize) {
        why = QStringLiteral("the archive is too large");
        return std::nullopt;
    }
    const std::optional<WDOPKMessage> message = archiveSchema(kind).decode(data, &why);
    if (!message)
        return std::nullopt;
    const QVariantMap &f = message->fields;
    const Keys keys = keysOf(kind);
    WABSHRecordModification modification(kind, f.value(kUniqueId).toString(), f.value(kOriginator).toString());
    if (modification.m_uniqueId.isEmpty()) {
        why = QStringLiteral("no unique id");
        return std::nullopt;
    }
    modification.m_modificationDate =
        f.contains(kDate) ? QDateTime::fromMSecsSinceEpoch(f.value(kDate).toLongLong(), QTimeZone::utc()) : QDateTime();
    modification.m_destinatorId = f.value(kDestinator).toString();
    modification.m_inserted = f.value(keys.inserted).toStringList();
    modification.m_modified = f.value(keys.modified).toStringList();
    modification.m_deleted = f.value(keys.deleted).toStringList();
    modification.m_confirmedIds = f.value(kConfirmed).toStringList();
    modification.m_recordsArchive = f.value(kRecordsArchive).toByteArray();
    for (const QStringList *texts : {&modification.m_inserted, &modification.m_modified, &modification.m_deleted}) {
        for (const QString &text : *texts) {
            if (text.size() > maximumRecordTextSize) {
                why = QStringLiteral("a record text is too long");
                return std::nullopt;
            }
        }
    }
    return modification;
}
