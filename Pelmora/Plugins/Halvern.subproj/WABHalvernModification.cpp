#include "WABHalvernModification.h"

#include "WDOPKMessageSchema.h"

#include <WFKStringAdditions.h>

#include <QTimeZone>

namespace {

const QString kUniqueId = QStringLiteral("WABSHRecordModification_uniqueId");
const QString kDate = QStringLiteral("WABSHRecordModification_modificationDate");
const QString kOriginator = QStringLiteral("WABSHRecordModification_modificationOriginatorId");
const QString kDestinator = QStringLiteral("WABSHRecordModification_modificationDestinatorId");
const QString kInserted = QStringLiteral("WABSHRecordModification_insertedEvents");
const QString kModified = QStringLiteral("WABSHRecordModification_modifiedEvents");
const QString kDeleted = QStringLiteral("WABSHRecordModification_deletedEvents");
const QString kConfirmed = QStringLiteral("WABSHRecordModification_confirmedModificationIds");
const QString kArchiveType = QStringLiteral("WABHalvernModification");

// The change set is archived as one message of its own schema, so that it
// decodes through the same allow-list as every frame.
const WDOPKMessageSchema &archiveSchema()
{
    static const WDOPKMessageSchema schema = [] {
        using K = WDOPKFieldKind;
        constexpr qsizetype idSize = 512;
        WDOPKMessageSchema s;
        s.addMessage({kArchiveType,
            {{kUniqueId, K::String, idSize, true}, {kDate, K::Integer, 0, false}, {kOriginator, K::String, idSize, false},
                {kDestinator, K::String, idSize, false},
                {kInserted, K::StringList, WABHalvernModification::maximumEventCount, false},
                {kModified, K::StringList, WABHalvernModification::maximumEventCount, false},
                {kDeleted, K::StringList, WABHalvernModification::maximumEventCount, false},
                {kConfirmed, K::StringList, 256, false}}});
        return s;
    }();
    return schema;
}

} // namespace

WABHalvernModification::WABHalvernModification()
    : WABHalvernModification(WFKStringAdditions::uniqueString())
{
}

WABHalvernModification::WABHalvernModification(const QString &uniqueId, const QString &originatorId)
    : m_uniqueId(uniqueId)
    , m_modificationDate(QDateTime::currentDateTimeUtc())
    , m_originatorId(originatorId)
{
}

QString WABHalvernModification::description() const
{
    return QStringLiteral("<WABHalvernModification:0x%1> uniqueId(%2), Date(%3), sender(%4), recipient(%5)")
        .arg(quintptr(this), 8, 16, QLatin1Char('0'))
        .arg(m_uniqueId, m_modificationDate.toString(Qt::ISODate), m_originatorId, m_destinatorId);
}

QVariantMap WABHalvernModification::archive() const
{
    QVariantMap map{{kUniqueId, m_uniqueId}, {kInserted, m_insertedEvents}, {kModified, m_modifiedEvents},
        {kDeleted, m_deletedEvents}};
    if (m_modificationDate.isValid())
        map.insert(kDate, m_modificationDate.toMSecsSinceEpoch());
    if (!m_originatorId.isEmpty())
        map.insert(kOriginator, m_originatorId);
    if (!m_destinatorId.isEmpty())
        map.insert(kDestinator, m_destinatorId);
    if (!m_confirmedIds.isEmpty())
        map.insert(kConfirmed, m_confirmedIds);
    return map;
}

QByteArray WABHalvernModification::archivedData() const
{
    return archiveSchema().encode(kArchiveType, archive());
}

std::optional<WABHalvernModification> WABHalvernModification::fromArchivedData(const QByteArray &data, QString *error)
{
    QString localError;
    QString &why = error ? *error : localError;
    if (data.size() > maximumArchiveSize) {
        why = QStringLiteral("the archive is too large");
        return std::nullopt;
    }
    const std::optional<WDOPKMessage> message = archiveSchema().decode(data, &why);
    if (!message)
        return std::nullopt;
    const QVariantMap &f = message->fields;
    WABHalvernModification modification(f.value(kUniqueId).toString(), f.value(kOriginator).toString());
    if (modification.m_uniqueId.isEmpty()) {
        why = QStringLiteral("no unique id");
        return std::nullopt;
    }
    modification.m_modificationDate =
        f.contains(kDate) ? QDateTime::fromMSecsSinceEpoch(f.value(kDate).toLongLong(), QTimeZone::utc()) : QDateTime();
    modification.m_destinatorId = f.value(kDestinator).toString();
    modification.m_insertedEvents = f.value(kInserted).toStringList();
    modification.m_modifiedEvents = f.value(kModified).toStringList();
    modification.m_deletedEvents = f.value(kDeleted).toStringList();
    modification.m_confirmedIds = f.value(kConfirmed).toStringList();
    for (const QStringList *texts : {&modification.m_insertedEvents, &modification.m_modifiedEvents, &modification.m_deletedEvents}) {
        for (const QString &text : *texts) {
            if (text.size() > maximumEventTextSize) {
                why = QStringLiteral("an event text is too long");
                return std::nullopt;
            }
        }
    }
    return modification;
}
