#include "WABInvitationSending.h"

#include "WBRKAttendee.h"
#include "WBRKCalendarElement.h"

#include "platform/foundation/ClassRegistry.h"

#include <QMetaObject>

namespace WABInvitationSending {

bool isAvailable()
{
    return platform::ClassRegistry::sharedInstance(className) != nullptr;
}

bool sendStatusToOrganizer(WBRKAttendee *attendee, WBRKCalendarElement *element,
                           const QString &icsText, const QString &templateName)
{
    // An answer that could not be rendered still goes to the sender, which
    // tells the user so.
    QObject *sender = platform::ClassRegistry::sharedInstance(className);
    if (!sender)
        return false;
    bool sent = false;
    const bool called = QMetaObject::invokeMethod(
        sender, "sendStatusToOrganizer", Qt::DirectConnection, Q_RETURN_ARG(bool, sent),
        Q_ARG(QObject *, attendee), Q_ARG(QObject *, element), Q_ARG(QString, icsText), Q_ARG(QString, templateName));
    return called && sent;
}

bool sendToAttendees(bool update, const QList<WBRKAttendee *> &attendees, WBRKCalendarElement *element,
                     const QString &icsText, const QString &templateName)
{
    QObject *sender = platform::ClassRegistry::sharedInstance(className);
    if (!sender || icsText.isEmpty() || attendees.isEmpty())
        return false;
    QVariantList list;
    for (WBRKAttendee *attendee : attendees)
        list << QVariant::fromValue<QObject *>(attendee);
    bool sent = false;
    const bool called = QMetaObject::invokeMethod(
        sender, update ? "sendUpdateToAttendees" : "sendInvitationToAttendees", Qt::DirectConnection,
        Q_RETURN_ARG(bool, sent), Q_ARG(QVariantList, list), Q_ARG(QObject *, element), Q_ARG(QString, icsText),
        Q_ARG(QString, templateName));
    return called && sent;
}

} // namespace WABInvitationSending
