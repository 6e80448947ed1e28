#pragma once

#include "WCLKInvitationSenderProtocol.h"

#include <QObject>
#include <QPointer>

class WBRKAttendee;
class WBRKCalendarElement;
class WMEKDocument;

// The program's invitation sender: turns an iTIP message (REQUEST or REPLY
// text built by the caller) into a composition window of the message
// editor addressed to the attendees or to the organizer, filled from the
// chosen template or the built-in one, with the message attached as an
// ".ics" file. Nothing leaves without the user sending it; the element's
// flags ("sendInvitation" and "sendUpdate", or "sendStatus" and
// "isAnswered") change when the editor reports the message sent, not
// before. A file that cannot be written is reported and opens no window.
// Registered as "WABInvitationSender" for the modules and the inspectors.
class WABInvitationSender : public QObject, public WCLKInvitationSenderProtocol
{
    Q_OBJECT
public:
    static WABInvitationSender *sharedInstance();

    Q_INVOKABLE bool sendInvitationToAttendees(const QVariantList &attendees, QObject *element,
                                               const QString &icsText, const QString &templateName) override;
    Q_INVOKABLE bool sendUpdateToAttendees(const QVariantList &attendees, QObject *element, const QString &icsText,
                                           const QString &templateName) override;
    Q_INVOKABLE bool sendStatusToOrganizer(QObject *attendee, QObject *element, const QString &icsText,
                                           const QString &templateName) override;

    // "has accepted" … "is working on" for 20019 … 20024; empty otherwise.
    static QString actionFromPartStat(int partStatus);

    // The composition window the last call opened (tests).
    WMEKDocument *lastDocument() const;

private:
    WABInvitationSender() = default;
    bool sendToAttendees(bool update, const QVariantList &attendees, QObject *element, const QString &icsText,
                         const QString &templateName);

    QPointer<WMEKDocument> m_lastDocument;
};
