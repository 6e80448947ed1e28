#pragma once

#include "WABUserIdentity.h"
#include "WCLKInvitationProtocol.h"
#include "WTKDetailsViewDelegate.h"

#include <QObject>

#include <functional>

class WBRKTodo;

// What the task inspectors of the local tasks ask about invitations (the
// invitation delegate of the details pane, through the list, and of a task
// card): the banners send the invitation or the update to every attendee,
// the reply to the organizer, and an attendee's menu the invitation to that
// attendee alone, each for the task concerned (the source of an occurrence
// not detached). The messages are built and handed to the invitation
// sender by WABTaskInvitations; the organizer is the user's own card.
//
// The template menus offer the task templates of the mail-templates
// controller (found by the name "WABAddressBookMailTemplates").
class WABTaskLocalInvitations : public QObject, public WCLKInvitationProtocol, public WTKDetailsViewDelegate
{
    Q_OBJECT
public:
    struct Context
    {
        // The task shown (the list's last selected task, the card's task).
        std::function<WBRKTodo *()> task;
        // Who the user is; the "me" card when not given.
        std::function<WABUserIdentity()> user;
        // Whether the banners offer templates; yes when not given.
        std::function<bool()> templatesEnabled;
        // Saves the task store after the user chose their own status.
        std::function<void()> save;
    };

    explicit WABTaskLocalInvitations(Context context, QObject *parent = nullptr);

    // The names of the templates of each kind, in the controller's order;
    // none without the mail-templates controller.
    static QStringList taskInvitationTemplateNames();
    static QStringList taskInvitationUpdateTemplateNames();
    static QStringList taskAttendeeRepliesTemplateNames();

    bool enableInvitationTemplates() const override;
    QObject *partStatusArrayController() const override { return nullptr; }
    QStringList invitationTemplates() const override { return taskInvitationTemplateNames(); }
    QStringList invitationUpdateTemplates() const override { return taskInvitationUpdateTemplateNames(); }
    QStringList attendeeRepliesTemplates() const override { return taskAttendeeRepliesTemplateNames(); }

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

    // The attendee of the task concerned that is the user (by unique id, or
    // by e-mail in any case); none otherwise.
    QVariant meAsAttendee() const override;
    int numberOfAttendees() const override { return 0; }
    QString prettyPrintListOfAttendees() const override { return {}; }
    // The user chose their own participation status: it is set on their
    // attendee and the reply becomes due, then the store is saved.
    void myStatusActivated(int status) override;

private:
    WBRKTodo *task() const;
    WABUserIdentity user() const;
    void sendToAll(bool update, const QString &templateName);

    Context m_context;
};
