#pragma once

#include "platform/ui/Alert.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class WBRKTodo;
class WBRKTodoManager;

namespace platform {
class ManagedObject;
}

// What the list offers after the user completes a task, chosen by the
// task's type: write the e-mail, log or make the call, chat or fax, log or
// merge the document, create the meeting, or follow the task up with a new
// one. Whatever is created is linked to the completed task. The offer is
// made only while "3.5_DialogTaskTypeCompleted" is on; its "Don't warn me
// again" box turns it off.
class WABTaskFollowUp
{
public:
    static inline const QString dialogKey = QStringLiteral("3.5_DialogTaskTypeCompleted");

    enum class Offer { Email, Chat, PhoneCall, Fax, Document, Meeting, FollowUpTask };
    // What the user chose: the first button, the second (nothing more
    // happens), the third (act on the chosen contact).
    enum class Choice { Create, Continue, Contact };

    // A contact the chat, phone, fax or merge button can act on, with the
    // address it acts with (an AIM screen name, a phone number).
    struct Candidate
    {
        QString uniqueId;
        QString name;
        QString address;
    };

    struct Hooks
    {
        // The attendees' contacts fit for the offer (none by default).
        std::function<QList<Candidate>(WBRKTodo *, Offer)> candidates;
        // Creates (and opens) the communication record, the message or the
        // meeting of the offer; answers the record to link, if any.
        std::function<platform::ManagedObject *(WBRKTodo *, Offer)> create;
        // Opens a URL (the chat's).
        std::function<void(const QUrl &)> openUrl;
        // Links the completed task to the new record.
        std::function<void(WBRKTodo *, platform::ManagedObject *)> link;
        // Opens the new follow-up task for editing.
        std::function<void(WBRKTodo *)> editTask;
        // Tells the preference pane the offer was turned on or off.
        std::function<void(bool)> dialogFlagChanged;
        // Asks the phone plug-in to dial, or the fax plug-in to fax, the
        // contact (both found by class name; nothing without them). Unset,
        // the plug-in is sent the contact's unique id.
        std::function<void(Offer, const Candidate &)> reachContact;
    };

    struct Result
    {
        bool shown = false;
        Choice choice = Choice::Continue;
        platform::ManagedObject *created = nullptr;
    };

    static Offer offerForType(const QString &type);
    static platform::AlertRequest alertFor(Offer offer, bool withCandidates);
    // The AIM chat with a screen name ("aim:goim?screenname=" and the name,
    // percent-encoded); empty for no name.
    static QUrl chatUrl(const QString &screenName);

    WABTaskFollowUp(WBRKTodoManager *store, Hooks hooks);

    Result run(WBRKTodo *task);
    // "Follow Up: <summary>" with the task's type and category, starting
    // now, saved; not linked here.
    WBRKTodo *createFollowUpTask(WBRKTodo *task);

private:
    void actOnContact(Offer offer, const Candidate &contact, const QList<Candidate> &all);

    WBRKTodoManager *m_store;
    Hooks m_hooks;
};
