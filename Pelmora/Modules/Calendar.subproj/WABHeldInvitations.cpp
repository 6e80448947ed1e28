#include "WABHeldInvitations.h"

#include "platform/foundation/Log.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUuid>

WABHeldInvitations::WABHeldInvitations(const QString &path, QObject *parent)
    : QObject(parent),
      m_path(path)
{
    load();
}

std::optional<WABHeldInvitation> WABHeldInvitations::find(const QString &identifier) const
{
    for (const WABHeldInvitation &item : m_items)
        if (item.identifier == identifier)
            return item;
    return std::nullopt;
}

QString WABHeldInvitations::add(WABHeldInvitation item)
{
    m_items.removeIf([&item](const WABHeldInvitation &old) {
        return old.uniqueId == item.uniqueId && old.method == item.method && old.realSender == item.realSender;
    });
    if (item.identifier.isEmpty())
        item.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!item.receivedDate.isValid())
        item.receivedDate = QDateTime::currentDateTimeUtc();
    m_items.append(item);
    save();
    emit changed();
    return item.identifier;
}

bool WABHeldInvitations::remove(const QString &identifier)
{
    const qsizetype removed
        = m_items.removeIf([&identifier](const WABHeldInvitation &item) { return item.identifier == identifier; });
    if (removed == 0)
        return false;
    save();
    emit changed();
    return true;
}

void WABHeldInvitations::load()
{
    if (m_path.isEmpty())
        return;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonArray array = QJsonDocument::fromJson(file.readAll()).array();
    for (const QJsonValue &value : array) {
        const QJsonObject o = value.toObject();
        WABHeldInvitation item;
        item.identifier = o.value(QStringLiteral("identifier")).toString();
        item.method = o.value(QStringLiteral("method")).toString();
        item.uniqueId = o.value(QStringLiteral("uniqueId")).toString();
        item.summary = o.value(QStringLiteral("summary")).toString();
        item.realSender = o.value(QStringLiteral("realSender")).toString();
        item.expectedSender = o.value(QStringLiteral("expectedSender")).toString();
        item.receivedDate = QDateTime::fromString(o.value(QStringLiteral("receivedDate")).toString(), Qt::ISODate);
        item.calendarText = o.value(QStringLiteral("calendarText")).toString();
        item.emailRecordUri = o.value(QStringLiteral("emailRecordUri")).toString();
        if (!item.identifier.isEmpty() && !item.calendarText.isEmpty())
            m_items.append(item);
    }
}

bool WABHeldInvitations::save() const
{
    if (m_path.isEmpty())
        return true;
    QJsonArray array;
    for (const WABHeldInvitation &item : m_items) {
        array.append(QJsonObject{{QStringLiteral("identifier"), item.identifier},
                                 {QStringLiteral("method"), item.method},
                                 {QStringLiteral("uniqueId"), item.uniqueId},
                                 {QStringLiteral("summary"), item.summary},
                                 {QStringLiteral("realSender"), item.realSender},
                                 {QStringLiteral("expectedSender"), item.expectedSender},
                                 {QStringLiteral("receivedDate"), item.receivedDate.toString(Qt::ISODate)},
                                 {QStringLiteral("calendarText"), item.calendarText},
                                 {QStringLiteral("emailRecordUri"), item.emailRecordUri}});
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(array).toJson()) < 0 || !file.commit()) {
        platform::log(QStringLiteral("WABHeldInvitations: the held invitations could not be written to %1").arg(m_path));
        return false;
    }
    return true;
}
