#include "WABComCenterCommands.h"

#include "WCMKCoreRecord.h"
#include "WCMKRecordEditionController.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/ui/Alert.h"

#include <QHash>
#include <QTime>
#include <QTimeZone>

namespace WABComCenterCommands {

namespace {

QString kindWord(const QString &bindingKey)
{
    static const QHash<QString, QString> words{
        {QStringLiteral("calls"), QStringLiteral("phone call ")}, {QStringLiteral("emails"), QStringLiteral("email ")},
        {QStringLiteral("documents"), QStringLiteral("mailing ")}, {QStringLiteral("faxes"), QStringLiteral("fax ")},
        {QStringLiteral("chats"), QStringLiteral("chat ")},       {QStringLiteral("sms"), QStringLiteral("SMS ")},
    };
    return words.value(bindingKey);
}

QString title(const char *head, const QString &bindingKey, int recordCount)
{
    const QString key = QString::fromLatin1(head) + kindWord(bindingKey)
        + (recordCount < 2 ? QStringLiteral("communication") : QStringLiteral("communications"));
    return platform::localizedString(key, QStringLiteral("WCMKStrings"));
}

} // namespace

EventTimes newEventTimes(const QDateTime &now)
{
    const QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute()), now.timeZone());
    const QDateTime start = minute.addSecs(3600);
    return {start, start.addSecs(3600)};
}

QString newEventTitle(const QString &bindingKey, int recordCount)
{
    return title("New appointment from ", bindingKey, recordCount);
}

QString newTaskTitle(const QString &bindingKey, int recordCount)
{
    return title("New task from ", bindingKey, recordCount);
}

bool deleteRecords(const QList<platform::ManagedObject *> &objects, QWidget *parent)
{
    QList<WCMKCoreRecord *> records;
    QList<QObject *> asObjects;
    for (platform::ManagedObject *object : objects) {
        if (auto *record = qobject_cast<WCMKCoreRecord *>(object); record && record->isEditable()) {
            records << record;
            asObjects << record;
        }
    }
    if (records.isEmpty())
        return false;
    platform::AlertRequest request;
    request.messageText = records.size() == 1
                              ? platform::localizedString(QStringLiteral("Delete this communication?"), QStringLiteral("ComStrings"))
                              : platform::localizedString(QStringLiteral("Delete these %1 communications?"), QStringLiteral("ComStrings"))
                                    .arg(records.size());
    request.informativeText = platform::localizedString(QStringLiteral("This cannot be undone."), QStringLiteral("ComStrings"));
    request.buttons = {platform::localizedString(QStringLiteral("Delete"), QStringLiteral("ComStrings")),
                       platform::localizedString(QStringLiteral("Cancel"), QStringLiteral("ComStrings"))};
    if (platform::Alert::run(request, parent).button != 0)
        return false;
    // Their windows close without asking: the records are going.
    if (QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABComCenterWindowController")))
        QMetaObject::invokeMethod(windows, "forceClosingWindowsForRecords", Q_ARG(QList<QObject *>, asObjects));
    WCMKRecordEditionController editor;
    editor.deleteRecords(records);
    return true;
}

} // namespace WABComCenterCommands
