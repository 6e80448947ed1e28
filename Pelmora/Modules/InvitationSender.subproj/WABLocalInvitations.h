#pragma once

#include "WABUserIdentity.h"
#include "WCLKInvitationProtocol.h"
#include "WTKDetailsViewDelegate.h"

#include <QObject>

#include <functional>

class WBRKCalendarElement;

// What the inspectors of the local tasks and events ask about invitations
// (the invitation delegate of a details pane, through its list, and of a
// card): the banners send the invitation or the update to every attendee,
// the reply to the organizer, and an attendee's menu the invitation to that
// attendee alone, each for the record concerned (the source of an
// occurrence not detached). The messages are built and handed to the
// invitation sender by WABCalendarInvitations; the organizer is the user's
// own card.
//
// The template menus offer the templates of the record's kind from the
// mail-templates controller (found by the name "WABAddressBookMailTemplates").
class WABLocalInvitations : public QObject, public WCLKInvitationProtocol, public WTKDetailsViewDelegate
{
    Q_OBJECT
public:
    enum class Kind { Task, Event };
    // The three lists of templates of a kind.
    enum class Templates { Invitation, Update, Reply };

    struct Context
    {
        // The record shown (the list's last selected record, the card's).
        std::function<WBRKCalendarElement *()> element;
        // Who the user is; the "me" card when not given.
        std::function<WABUserIdentity()> user;
        // Whether the banners offer templates; yes when not given.
        std::function<bool()> templatesEnabled;
        // Saves the record's store after the user chose their own status.
        std::function<void()> save;
        // The participation-status choices of the owner's pop-ups; none
        // when not given.
        std::function<QObject *()> partStatuses;
    };

    WABLocalInvitations(Kind kind, Context context, QObject *parent = nullptr);

    // The names of the templates of a list of the kind, in the controller's
    // order; none without the mail-templates controller.
    static QStringList templateNames(Kind kind, Templates list);

    bool enableInvitationTemplates() const override;
    QObject *partStatusArrayController() const override
    {
        return m_context.partStatuses ? m_context.partStatuses() : nullptr;
    }
    QStringList invitationTemplates() const override { return templateNames(m_kind, Templates::Invitation); }
    QStringList invitationUpdateTemplates() const override { return templateNames(m_kind, Templates::Update); }
    QStringList attendeeRepliesTemplates() const override { return templateNames(m_kind, Templates::Reply); }

    void sendInvitationToAttendeesWithTemplate(const QString &templateName) override;
    void sendUpdateToAttendeesWithTemplate(const QString &templateName) override;
    void sendInvitationToAttendees() override { sendInvitationToAttendeesWithTemplate({}); }
    void sendUpdateToAttendees() override { sendUpdateToAttendeesWithTemplate({}); }
    void sendInvitationToAttendee(const QVariant &attendee) override;
    void sendStatusToOrganizerWithAttendee(const QVariant &attendee) override
    {
        sendStatusToOrganizerWithAttendeeWithTemplate(attendee, {});
    }
    void sendStatusToOrganizerWithAttendeeWithTemplate(const QVariant &attendee, const QString &templateName) override;

    // The attendee of the record concerned that is the user (by unique id,
    // or by e-mail in any case); none otherwise.
    QVariant meAsAttendee() const override;
    int numberOfAttendees() const override { return 0; }
    QString prettyPrintListOfAttendees() const override { return {}; }
    // The user chose their own participation status: it is set on their
    // attendee and the reply becomes due, then the store is saved.
    void myStatusActivated(int status) override;

private:
    WBRKCalendarElement *element() const;
    WABUserIdentity user() const;
    void sendToAll(bool update, const QString &templateName);

    Kind m_kind;
    Context m_context;
};
