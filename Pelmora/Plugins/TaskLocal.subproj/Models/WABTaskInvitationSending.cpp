#include "WABTaskInvitationSending.h"

#include "WBRKAttendee.h"
#include "WBRKTodo.h"

#include "platform/foundation/ClassRegistry.h"

#include <QMetaObject>

namespace WABTaskInvitationSending {

bool isAvailable()
{
    return platform::ClassRegistry::sharedInstance(className) != nullptr;
}

bool sendStatusToOrganizer(WBRKAttendee *attendee, WBRKTodo *task, const QString &icsText,
                           const QString &templateName)
{
    QObject *sender = platform::ClassRegistry::sharedInstance(className);
    if (!sender || icsText.isEmpty())
        return false;
    bool sent = false;
    const bool called = QMetaObject::invokeMethod(
        sender, "sendStatusToOrganizer", Qt::DirectConnection, Q_RETURN_ARG(bool, sent),
        Q_ARG(QObject *, attendee), Q_ARG(QObject *, task), Q_ARG(QString, icsText), Q_ARG(QString, templateName));
    return called && sent;
}

bool sendToAttendees(bool update, const QList<WBRKAttendee *> &attendees, WBRKTodo *task, const QString &icsText,
                     const QString &templateName)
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
        Q_RETURN_ARG(bool, sent), Q_ARG(QVariantList, list), Q_ARG(QObject *, task), Q_ARG(QString, icsText),
        Q_ARG(QString, templateName));
    return called && sent;
}

} // namespace WABTaskInvitationSending
