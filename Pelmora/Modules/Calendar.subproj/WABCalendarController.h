#pragma once

#include "WABInvitationScanner.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class WABHeldInvitations;
class WBRKEventManager;
class WBRKTodoManager;

namespace platform {
struct Notification;
}

// The invitation receiver: brings iTIP invitations and replies into the
// event and task stores, from the mail importer's notification
// "WCMKCoreMessageIsInvitationNotification" and from ".ics" and ".vcs"
// files the user opens or drops. Files without an invitation or a reply go
// to the calendar import once the user agrees to the count of events and
// tasks they hold. A file says what it would change and is applied only
// when the user agrees; a message whose sender may not send what it
// carries is held (see WABHeldInvitations) until the user accepts it.
// Registered as "WABCalendarController".
class WABCalendarController : public QObject
{
    Q_OBJECT
public:
    static WABCalendarController *sharedInstance();
    ~WABCalendarController() override;

    Q_INVOKABLE void listenInvitationEmailsNotification();
    Q_INVOKABLE void checkCalendarWithFilenames(const QStringList &paths);
    Q_INVOKABLE void startSubscriptionToURL(const QString &url);
    // The importer's notification: user info "Invitations", a list of
    // {"data", "fileName", "messageObjectID"}.
    void newEmailWithIcsData(const platform::Notification &notification);

    // Messages held for their sender; accepting applies one as the user's choice.
    WABHeldInvitations *heldInvitations() const { return m_held.get(); }
    Q_INVOKABLE bool acceptHeldInvitation(const QString &identifier);
    Q_INVOKABLE void discardHeldInvitation(const QString &identifier);

    // The stores (by default, or when both are null, the events' and tasks'
    // modules'), and where
    // files without an invitation go (by default the calendar import).
    void setStores(WBRKEventManager *events, WBRKTodoManager *tasks);
    void setOtherFilesImporter(std::function<void(const QStringList &)> importer);
    void setHeldInvitations(std::unique_ptr<WABHeldInvitations> held);
    // The scanner's user identity and e-mail linking, for tests.
    WABInvitationScanner scanner() const;
    void setScannerSetup(std::function<void(WABInvitationScanner &)> setup);

    static const QString kRetrieveFromMailDefault; // "3.8_AutomaticallyRetrieveInvitationsFromMail"
    static const QString kLogTextDefault;          // "DebugLogInvitationText"

private:
    WABCalendarController();
    WBRKEventManager *eventManager() const;
    WBRKTodoManager *todoManager() const;
    // Asks before a calendar file is imported, with what it holds; a file
    // the import cannot use passes unasked (the import says why).
    bool confirmImport(const QString &path);
    // Applies one calendar; holds what is held with its text.
    void scan(icalcomponent *calendar, const WABInvitationOrigin &origin, const QString &text,
              const QString &emailRecordUri);

    QPointer<WBRKEventManager> m_events;
    QPointer<WBRKTodoManager> m_tasks;
    bool m_storesSet = false;
    std::function<void(const QStringList &)> m_importOthers;
    std::function<void(WABInvitationScanner &)> m_scannerSetup;
    std::unique_ptr<WABHeldInvitations> m_held;
    bool m_listening = false;
};
