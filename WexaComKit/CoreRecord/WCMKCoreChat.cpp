#include "WCMKCoreChat.h"

#include "WCMKChatManager.h"
#include "WCMKChatTranscript.h"
#include "WCMKCorePerson.h"
#include "WCMKRecordText.h"
#include "WCMKStoreSupport.h"
#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <algorithm>

#include <QFileInfo>
#include <QUrl>

namespace {

// The Person rows of the given contacts. A failed read is logged and told to
// the user, and *ok is false: the filling stops there.
QList<platform::ManagedObject *> personsOfChatContacts(platform::ManagedObjectContext *context, const QStringList &ids, bool *ok)
{
    platform::ObjectStoreError failure;
    const QList<platform::ManagedObject *> rows =
        WCMKStore::fetch(context, QStringLiteral("Person"), QStringLiteral("uniqueId IN %@"), {ids}, ok,
                         QStringLiteral("WCMKCoreChat,fillWithLog: error during fetch:"), nullptr, &failure);
    if (!*ok && failure.isError())
        WFKManagedObjectContextAdditions::presentError(failure);
    return rows;
}

} // namespace

WCMKRecordManagerProtocol *WCMKCoreChat::kindManager() const
{
    return WCMKChatManager::sharedInstance();
}

const QHash<QString, QString> &WCMKCoreChat::ownPropertyTable() const
{
    static const QHash<QString, QString> table{
        {kWCMKChatTypeProperty, QStringLiteral("type")},
        {kWCMKChatLogFilePathProperty, QStringLiteral("logFile.path")},
        {kWCMKChatDurationProperty, QStringLiteral("duration")},
    };
    return table;
}

QString WCMKCoreChat::logFilePath() const
{
    platform::ManagedObject *file = logFile();
    return file ? file->valueForKey(QStringLiteral("path")).toString() : QString();
}

QString WCMKCoreChat::typeLabel(int type)
{
    return WCMKLocalized(type == 2 ? QStringLiteral("Video") : type == 1 ? QStringLiteral("Audio") : QStringLiteral("Text"));
}

QString WCMKCoreChat::mainPartSummary() const
{
    return textOr(subject(), "No Subject");
}

QString WCMKCoreChat::secondPartSummary() const
{
    return WCMKRecordText::localized("%@ - %@").arg(typeLabel(type()), durationText(duration(), false));
}

QString WCMKCoreChat::subPartSummary() const
{
    return textOr(comment(), "No Comment");
}

QString WCMKCoreChat::summary() const
{
    return WCMKRecordText::localized("%@ %@ - %@ %@")
        .arg(mainPartSummary(), typeLabel(type()), durationText(duration(), false), subPartSummary());
}

bool WCMKCoreChat::isOpenable() const
{
    const QString path = logFilePath();
    return !path.isEmpty() && QFileInfo::exists(path);
}

QUrl WCMKCoreChat::quickLookURL() const
{
    return isOpenable() ? QUrl::fromLocalFile(logFilePath()) : QUrl();
}

QVariantMap WCMKCoreChat::dictionaryRepresentation() const
{
    QVariantMap dictionary = WCMKCoreRecord::dictionaryRepresentation();
    dictionary.insert(QStringLiteral("type"), qint64(type()));
    if (date().isValid())
        dictionary.insert(QStringLiteral("end"), date().addMSecs(qint64(duration() * 1000)));
    return dictionary;
}

void WCMKCoreChat::fillWithLog(const QString &path)
{
    if (!WCMKChatTranscript::hasTranscriptExtension(path))
        return;
    QString error;
    WCMKChatTranscript::Refusal refusal = WCMKChatTranscript::Refusal::None;
    const std::optional<WCMKChatTranscript> transcript = WCMKChatTranscript::read(path, &error, &refusal);
    if (!transcript) {
        // A refused transcript changes nothing, the unique id included; only
        // a file that cannot be read or unarchived is worth a log line.
        if (refusal == WCMKChatTranscript::Refusal::Unreadable)
            platform::log(QStringLiteral("WCMKCoreChat,fillWithLog: An error occured while dearchiving  - %1. This "
                                         "exception was catched")
                              .arg(error));
        return;
    }
    platform::ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return;

    // The transcript's id, unless another record already holds it: two
    // records never share an id (links and metadata files go by it).
    bool ok = false;
    const QString wanted = WCMKChatTranscript::uniqueIdForPath(path);
    const QList<platform::ManagedObject *> holders = WCMKStore::fetch(
        context, QStringLiteral("CoreRecord"), QStringLiteral("uniqueId == %@"), {wanted}, &ok,
        QStringLiteral("WCMKCoreChat,fillWithLog:"));
    if (ok && std::all_of(holders.cbegin(), holders.cend(), [this](const platform::ManagedObject *row) { return row == this; }))
        setUniqueId(wanted);

    const QList<platform::ManagedObject *> files = WCMKStore::fetch(
        context, QStringLiteral("File"), QStringLiteral("path == %@"), {path}, &ok, QStringLiteral("WCMKCoreChat,fillWithLog:"));
    if (ok) {
        platform::ManagedObject *file = files.isEmpty() ? context->insertNewObjectForEntityForName(QStringLiteral("File"))
                                                        : files.last();
        file->setValueForKey(path, QStringLiteral("path"));
        setLogFile(file);
    }
    setValueForProperty(WCMKChatTranscript::subjectForPath(path), kWCMKSubjectProperty);

    const QVariantMap times = transcript->timeProperties();
    for (auto it = times.cbegin(); it != times.cend(); ++it)
        setValueForProperty(it.value(), it.key());

    QStringList firstIds;
    const QStringList ids = transcript->contactIds(&firstIds);
    if (!transcript->screenNames().isEmpty()) {
        platform::ManagedObject *chosen = nullptr;
        if (firstIds.isEmpty()) {
            chosen = WCMKCorePerson::otherPerson(context);
        } else {
            const QList<platform::ManagedObject *> rows = personsOfChatContacts(context, firstIds, &ok);
            if (!ok)
                return;
            if (rows.size() > 1)
                platform::log(QStringLiteral("WCMKCoreChat,fillWithLog: there are several potential senders (%1) for this "
                                             "chat. Only the one with uniqueId = %2 will be set as the sender.")
                                  .arg(rows.size())
                                  .arg(rows.last()->valueForKey(QStringLiteral("uniqueId")).toString()));
            if (!rows.isEmpty()) {
                chosen = rows.last();
            } else {
                chosen = context->insertNewObjectForEntityForName(QStringLiteral("Person"));
                chosen->setValueForKey(firstIds.first(), QStringLiteral("uniqueId"));
            }
        }
        setSender(chosen);
    }

    if (!ids.isEmpty()) {
        QList<platform::ManagedObject *> rows = personsOfChatContacts(context, ids, &ok);
        if (!ok)
            return;
        QSet<QString> present;
        for (platform::ManagedObject *row : rows)
            present.insert(row->valueForKey(QStringLiteral("uniqueId")).toString());
        for (const QString &id : ids) {
            if (present.contains(id))
                continue;
            platform::ManagedObject *row = context->insertNewObjectForEntityForName(QStringLiteral("Person"));
            row->setValueForKey(id, QStringLiteral("uniqueId"));
            rows << row;
        }
        setObjects(rows, QStringLiteral("recipients"));
    }
    // A text chat; its direction keeps the record's default.
    setValueForProperty(0, kWCMKChatTypeProperty);
}

const QSet<QString> &WCMKCoreChat::summaryKeys() const
{
    static const QSet<QString> keys{QStringLiteral("duration"), QStringLiteral("type"), QStringLiteral("subject")};
    return keys;
}
