#pragma once

#include <QString>

class WBRKAttendee;
class WBRKCalendarElement;

// The program's invitation sender, reached by its class name
// "WABInvitationSender" (platform::ClassRegistry) so that the task and event
// modules build and run without it. Its shared instance is expected to
// answer the invokable
//
//   bool sendStatusToOrganizer(QObject *attendee, QObject *element,
//                              const QString &icsText, const QString &templateName)
//
// which mails the iTIP text (a REPLY) to the element's organizer as iMIP, and
//
//   bool sendInvitationToAttendees(const QVariantList &attendees, QObject *element,
//                                  const QString &icsText, const QString &templateName)
//   bool sendUpdateToAttendees(const QVariantList &attendees, QObject *element,
//                              const QString &icsText, const QString &templateName)
//
// which mail a REQUEST to the attendees. Without a registered sender nothing
// is sent and false comes back.
namespace WABInvitationSending {

inline const QString className = QStringLiteral("WABInvitationSender");

bool isAvailable();
bool sendStatusToOrganizer(WBRKAttendee *attendee, WBRKCalendarElement *element, const QString &icsText,
                           const QString &templateName = {});
bool sendToAttendees(bool update, const QList<WBRKAttendee *> &attendees, WBRKCalendarElement *element,
                     const QString &icsText, const QString &templateName = {});

} // namespace WABInvitationSending
