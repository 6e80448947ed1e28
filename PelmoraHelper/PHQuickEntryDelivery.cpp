#include "PHQuickEntryDelivery.h"

#include "PHQuickEntryPayload.h"
#include "PHStrings.h"

#include "WBRKCalendarElement.h"
#include "WBRKICSImporter.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/ipc/HelperProtocol.h"

#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace helper = platform::helper;

PHQuickEntryDelivery::PHQuickEntryDelivery(const QDBusConnection &bus, const QString &queuePath, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_queuePath(queuePath)
{
}

QString PHQuickEntryDelivery::defaultQueuePath()
{
    return platform::paths::applicationSupportFolder() + QStringLiteral("/QuickEntryQueue.json");
}

PHQuickEntryDelivery::Inserter PHQuickEntryDelivery::storeInserter(WBRKTodoManager *tasks)
{
    return [tasks](const Entry &entry) {
        if (!tasks)
            return false;
        WBRKICSImporter importer;
        importer.setTodoManager(tasks);
        WBRKCalendarElement *element = importer.importIcsString(entry.ics);
        if (!element)
            return false;
        element->setPrimaryCategoryId(entry.primaryCategoryId);
        return tasks->saveToArchive();
    };
}

bool PHQuickEntryDelivery::sendToPelmora(const Entry &entry)
{
    if (!helper::hasOwner(m_bus, QString::fromLatin1(helper::mainServiceName)))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(helper::mainServiceName), QString::fromLatin1(helper::quickEntryObjectPath),
        QString::fromLatin1(helper::quickEntryInterface), QString::fromLatin1(helper::insertTaskMethod));
    call << entry.ics << entry.primaryCategoryId;
    call.setAutoStartService(false);
    const QDBusMessage answer = m_bus.call(call, QDBus::BlockWithGui, 5000);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().value(0).toBool() != true) {
        platform::log(QStringLiteral("QuickEntry: Pelmora did not take the task: %1").arg(answer.errorMessage()));
        return false;
    }
    return true;
}

PHQuickEntryDelivery::Outcome PHQuickEntryDelivery::deliver(const Entry &entry, QString *why)
{
    QString problem;
    if (!PHQuickEntryPayload::check(entry.ics, entry.primaryCategoryId, &problem)) {
        // The user is told the entry is invalid; the detail is for the log.
        platform::log(QStringLiteral("QuickEntry: invalid task refused: %1").arg(problem));
        if (why)
            *why = PHLocalized("The Quick Entry Task entry is invalid!");
        return Outcome::Refused;
    }
    if (sendToPelmora(entry))
        return Outcome::SentToPelmora;
    if (m_inserter && m_inserter(entry))
        return Outcome::SavedToStores;
    QList<Entry> entries = queued();
    entries.append(entry);
    if (!writeQueue(entries)) {
        if (why)
            *why = QStringLiteral("the task could not be kept for later");
        return Outcome::Refused;
    }
    return Outcome::Queued;
}

int PHQuickEntryDelivery::flushQueue()
{
    if (!m_inserter)
        return 0;
    const QList<Entry> entries = queued();
    if (entries.isEmpty())
        return 0;
    QList<Entry> left;
    int inserted = 0;
    for (const Entry &entry : entries) {
        // The file may have been changed by hand: each entry is checked again.
        if (!PHQuickEntryPayload::check(entry.ics, entry.primaryCategoryId)) {
            platform::log(QStringLiteral("QuickEntry: a malformed queued task was dropped"));
            continue;
        }
        if (m_inserter(entry))
            ++inserted;
        else
            left.append(entry);
    }
    writeQueue(left);
    return inserted;
}

QList<PHQuickEntryDelivery::Entry> PHQuickEntryDelivery::queued() const
{
    QFile file(m_queuePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Entry> entries;
    const QJsonArray array = QJsonDocument::fromJson(file.readAll()).array();
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        entries.append({object.value(QStringLiteral("icsStringRepresentation")).toString(),
                        object.value(QStringLiteral("primaryCategoryId")).toString()});
    }
    return entries;
}

bool PHQuickEntryDelivery::writeQueue(const QList<Entry> &entries)
{
    if (entries.isEmpty()) {
        QFile::remove(m_queuePath);
        return true;
    }
    QDir().mkpath(QFileInfo(m_queuePath).absolutePath());
    QJsonArray array;
    for (const Entry &entry : entries)
        array.append(QJsonObject{{QStringLiteral("icsStringRepresentation"), entry.ics},
                                 {QStringLiteral("primaryCategoryId"), entry.primaryCategoryId}});
    QSaveFile file(m_queuePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(array).toJson());
    return file.commit();
}
