#pragma once

#include <QString>

class WBRKAttendee;
class WBRKTodo;

// The invitation sender of the events module, reached by its class name
// "WABInvitationSender" (platform::ClassRegistry) so that the tasks module
// builds and runs without it. Its shared instance is expected to answer the
// invokable
//
//   bool sendStatusToOrganizer(QObject *attendee, QObject *task,
//                              const QString &icsText, const QString &templateName)
//
// which mails the iTIP text (a REPLY) to the task's organizer as iMIP, and
//
//   bool sendInvitationToAttendees(const QVariantList &attendees, QObject *task,
//                                  const QString &icsText, const QString &templateName)
//   bool sendUpdateToAttendees(const QVariantList &attendees, QObject *task,
//                              const QString &icsText, const QString &templateName)
//
// which mail a REQUEST to the attendees. Without a registered sender nothing
// is sent and false comes back.
namespace WABTaskInvitationSending {

inline const QString className = QStringLiteral("WABInvitationSender");

bool isAvailable();
bool sendStatusToOrganizer(WBRKAttendee *attendee, WBRKTodo *task, const QString &icsText,
                           const QString &templateName = {});
bool sendToAttendees(bool update, const QList<WBRKAttendee *> &attendees, WBRKTodo *task, const QString &icsText,
                     const QString &templateName = {});

} // namespace WABTaskInvitationSending
