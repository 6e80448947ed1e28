#include "WABReminderMail.h"

#include "WABAlarmFiring.h"

#include "WBRKAlarm.h"
#include "WBRKEvent.h"
#include "WBRKSchedulingMessages.h"
#include "WBRKTodo.h"
#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WCKPerson.h"
#include "WCMKConstants.h"
#include "WCMKEmail.h"

#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/Paths.h"

#include <QFile>

#include <vector>

namespace WABReminderMail {

QString bodyFor(const WBRKCalendarElement *owner)
{
    using WABAlarmFiring::filled;
    using WABAlarmFiring::localized;
    if (const auto *task = qobject_cast<const WBRKTodo *>(owner))
        return filled(localized("Pelmora informs you that you have to do: %@\n%@\n\nNote: %@"),
                      {task->summary(), task->prettyPrintSchedule(), task->note()});
    if (const auto *event = qobject_cast<const WBRKEvent *>(owner))
        return filled(localized("Pelmora informs you that you have an appointment: %@ scheduled at %@\n\nNote: %@"),
                      {event->summary(), event->prettyPrintSchedule(), event->note()});
    return {};
}

QString writeCalendarFile(const WBRKCalendarElement *owner, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QString();
    };
    const bool isTask = qobject_cast<const WBRKTodo *>(owner) != nullptr;
    if (!owner || (!isTask && !qobject_cast<const WBRKEvent *>(owner)))
        return fail(QStringLiteral("no task or event"));
    std::vector<WBRKIcalComponentPtr> components;
    components.push_back(owner->component());
    // An event in a zone its file defined carries that definition: a reader
    // without it could not place the times.
    const auto *event = qobject_cast<const WBRKEvent *>(owner);
    WBRKIcalComponentPtr message = WBRKSchedulingMessages::publishComponent(
        std::move(components), QString::fromLatin1(productId),
        event ? event->timezoneDefinitionsToWrite() : QStringList());
    const QString text = WBRKSchedulingMessages::icsStringRepresentation(message.get());
    if (text.isEmpty())
        return fail(QStringLiteral("the iCalendar text could not be made"));

    QString why;
    const QString path = platform::paths::createExclusiveTemporaryFile(
        isTask ? QStringLiteral("Todo-XXXXXX.ics") : QStringLiteral("Event-XXXXXX.ics"), &why);
    if (path.isEmpty())
        return fail(why);
    QFile file(path);
    const QByteArray bytes = text.toUtf8();
    // The file was made empty and exclusively for us: it is opened without
    // truncation, so nothing put in its place since could be emptied.
    if (!file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly) || file.write(bytes) != bytes.size()
        || !file.flush()) {
        why = file.errorString();
        file.close();
        QFile::remove(path);
        return fail(why);
    }
    return path;
}

std::shared_ptr<WCMKEmail> emailFor(const WBRKAlarm *alarm, const QString &calendarFile, const QString &sender)
{
    auto email = std::make_shared<WCMKEmail>();
    email->setValueForProperty(WABAlarmFiring::localized("Pelmora Reminder"), kWCMKEmailTitleProperty);
    email->setValueForProperty(4, kWCMKEmailTextFormatProperty);
    email->setValueForProperty(QVariantList{alarm ? alarm->email() : QString()}, kWCMKEmailRecipientsProperty);
    if (!calendarFile.isEmpty())
        email->setValueForProperty(QVariantList{calendarFile}, kWCMKEmailFilesProperty);
    if (!sender.isEmpty())
        email->setValueForProperty(sender, kWCMKEmailSenderProperty);
    email->setValueForProperty(bodyFor(WABAlarmFiring::ownerOf(alarm)), kWCMKEmailTextBodyProperty);
    return email;
}

QString meAddress()
{
    const WCKPersonPtr me = WCKAddressBook::sharedAddressBook()->me();
    if (!me)
        return {};
    const std::optional<platform::ABMultiValue> addresses
        = platform::ABMultiValue::fromVariant(me->valueForProperty(kWCKEmailProperty));
    return addresses ? addresses->primaryValue().toString() : QString();
}

bool isOwnAddress(const QString &address)
{
    const WCKPersonPtr me = WCKAddressBook::sharedAddressBook()->me();
    if (!me || address.trimmed().isEmpty())
        return false;
    const std::optional<platform::ABMultiValue> addresses
        = platform::ABMultiValue::fromVariant(me->valueForProperty(kWCKEmailProperty));
    if (!addresses)
        return false;
    for (int i = 0; i < addresses->count(); ++i) {
        if (addresses->valueAtIndex(i).toString().trimmed().compare(address.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace WABReminderMail
