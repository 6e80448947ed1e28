#include "WABTaskFollowUp.h"
#include "WABTasksString.h"

#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WBRKTypeTokens.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"

#include <QMainWindow>
#include <QMetaObject>

#include <algorithm>

namespace {

struct OfferTexts
{
    const char *message;
    const char *create;
    const char *alternate;
    const char *contact; // null: no third button
    const char *withCandidates;
    const char *without;
};

const OfferTexts &textsOf(WABTaskFollowUp::Offer offer)
{
    using Offer = WABTaskFollowUp::Offer;
    static const OfferTexts email{"Complete \"Write Email\" Task", "New Message", "Continue", nullptr,
                                  "You have completed a task with \"Write Email\" type.\nDo you want to send new "
                                  "message to related contacts?",
                                  nullptr};
    static const OfferTexts chat{
        "Complete \"Chat Conference\" Task", "Create Communication", "Continue", "Chat Conference",
        "You completed a task with \"Chat Conference\" type. Do you want to create a chat communication linked to the "
        "task or start a conference with the selected contact?",
        "You completed a task with \"Chat Conference\" type. Do you want to create a chat communication linked to the "
        "task?"};
    static const OfferTexts phone{
        "Complete \"Phone Call\" Task", "Create Communication", "Continue", "Call Contact",
        "You completed a task with \"Phone Call\" type. Do you want to create a phone call communication linked to "
        "the task or call the selected contact?",
        "You completed a task with \"Phone Call\" type. Do you want to create a phone call communication linked to "
        "the task?"};
    static const OfferTexts fax{
        "Complete \"Send Fax\" Task", "Create Communication", "Continue", "Send Fax",
        "You completed a task with \"Send Fax\" type. Do you want to create a fax communication linked to the task or "
        "send a fax to the selected contact?",
        "You completed a task with \"Send Fax\" type. Do you want to create a fax communication linked to the task?"};
    static const OfferTexts document{
        "Complete \"Write Document\" Task", "Create Communication", "Continue", "Merge Document",
        "You completed a task with \"Write Document\" type. Do you want to create a mailing communication linked to "
        "the task or merge document with attendees?",
        "You completed a task with \"Write Document\" type. Do you want to create a mailing communication linked to "
        "the task?"};
    static const OfferTexts meeting{"Complete \"Prepare Meeting\" Task", "Create Meeting Event", "Cancel", nullptr,
                                    "You completed a task with \"Prepare Meeting\" type. Do you want to create a new "
                                    "meeting with attendees linked to the task?",
                                    nullptr};
    static const OfferTexts followUp{"Follow Up Task", "Follow Up", "Continue", nullptr,
                                     "You completed a task. Do you want to follow up this task by creating a new task "
                                     "linked to the completed task?",
                                     nullptr};
    switch (offer) {
    case Offer::Email:
        return email;
    case Offer::Chat:
        return chat;
    case Offer::PhoneCall:
        return phone;
    case Offer::Fax:
        return fax;
    case Offer::Document:
        return document;
    case Offer::Meeting:
        return meeting;
    case Offer::FollowUpTask:
        break;
    }
    return followUp;
}

// Calls and faxes are the work of plug-ins found by name; the contact is
// offered all the same, and without the plug-in its button does nothing.
void callByClassName(const char *className, const char *method, const QVariant &argument)
{
    if (QObject *target = platform::ClassRegistry::sharedInstance(QString::fromLatin1(className)))
        QMetaObject::invokeMethod(target, method, Qt::DirectConnection, Q_ARG(QVariant, argument));
}

} // namespace

WABTaskFollowUp::Offer WABTaskFollowUp::offerForType(const QString &type)
{
    const struct
    {
        QList<QString> tokens;
        Offer offer;
    } table[] = {
        {{kWBRKTypeEmail, kWBRKTypeEmailing}, Offer::Email},
        {{kWBRKTypeChat, kWBRKTypeChatAudio, kWBRKTypeChatVideo}, Offer::Chat},
        {{kWBRKTypePhoneCall, kWBRKTypePhoneCallConference}, Offer::PhoneCall},
        {{kWBRKTypeFax, kWBRKTypeFaxEstimate, kWBRKTypeFaxInvoice}, Offer::Fax},
        {{kWBRKTypeDocument, kWBRKTypeDocumentParcel, kWBRKTypeDocumentInvoice, kWBRKTypeDocumentEstimate},
         Offer::Document},
        {{kWBRKTypeMeeting}, Offer::Meeting},
    };
    for (const auto &row : table)
        for (const QString &token : row.tokens)
            if (type.startsWith(token))
                return row.offer;
    return Offer::FollowUpTask;
}

platform::AlertRequest WABTaskFollowUp::alertFor(Offer offer, bool withCandidates)
{
    const OfferTexts &texts = textsOf(offer);
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Informational;
    request.messageText = WABTasksString(texts.message);
    const bool third = texts.contact && withCandidates;
    request.informativeText = WABTasksString(third || !texts.without ? texts.withCandidates : texts.without);
    request.buttons = {WABTasksString(texts.create), WABTasksString(texts.alternate)};
    if (third)
        request.buttons << WABTasksString(texts.contact);
    request.suppressionText = WABTasksString("Don't warn me again");
    // Escape continues (the meeting's "Cancel" answers it by its title);
    // it never calls, faxes or merges.
    if (offer != Offer::Meeting)
        request.escapeButton = 1;
    return request;
}

QUrl WABTaskFollowUp::chatUrl(const QString &screenName)
{
    const QString name = screenName.trimmed();
    if (name.isEmpty())
        return {};
    // The chat opens as the contact views open an AIM chat. Everything but
    // the name's characters is encoded, so a crafted name cannot add a
    // query item, a fragment or another scheme's parts.
    return QUrl(QStringLiteral("aim:goim?screenname=") + QString::fromLatin1(QUrl::toPercentEncoding(name, "@")),
                QUrl::StrictMode);
}

WABTaskFollowUp::WABTaskFollowUp(WBRKTodoManager *store, Hooks hooks)
    : m_store(store)
    , m_hooks(std::move(hooks))
{
}

WABTaskFollowUp::Result WABTaskFollowUp::run(WBRKTodo *task)
{
    Result result;
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    if (!task || !defaults.boolForKey(dialogKey))
        return result;
    const Offer offer = offerForType(task->type());
    QList<Candidate> candidates;
    if (m_hooks.candidates && textsOf(offer).contact)
        candidates = m_hooks.candidates(task, offer);
    if (offer == Offer::Chat)
        candidates.removeIf([](const Candidate &candidate) { return chatUrl(candidate.address).isEmpty(); });
    platform::AlertRequest request = alertFor(offer, !candidates.isEmpty());
    // The chat, call or fax goes to the contact chosen in the alert.
    if (!candidates.isEmpty() && offer != Offer::Document) {
        request.choicesLabel = WABTasksString("Contact: ");
        for (const Candidate &candidate : std::as_const(candidates))
            request.choices << candidate.name;
    }
    const platform::AlertAnswer answer = platform::Alert::run(request);
    result.shown = true;
    defaults.setBool(!answer.suppressed, dialogKey);
    if (m_hooks.dialogFlagChanged)
        m_hooks.dialogFlagChanged(!answer.suppressed);
    result.choice = answer.button == 0 ? Choice::Create : answer.button == 2 ? Choice::Contact : Choice::Continue;
    switch (result.choice) {
    case Choice::Continue:
        break;
    case Choice::Create:
        if (offer == Offer::FollowUpTask) {
            WBRKTodo *followUp = createFollowUpTask(task);
            result.created = followUp;
            if (followUp && m_hooks.link)
                m_hooks.link(task, followUp);
            if (followUp && m_hooks.editTask)
                m_hooks.editTask(followUp);
        } else if (m_hooks.create) {
            result.created = m_hooks.create(task, offer);
            if (result.created && m_hooks.link)
                m_hooks.link(task, result.created);
        }
        break;
    case Choice::Contact:
        if (!candidates.isEmpty())
            actOnContact(offer, candidates.value(std::max(answer.choice, 0), candidates.first()), candidates);
        break;
    }
    return result;
}

void WABTaskFollowUp::actOnContact(Offer offer, const Candidate &contact, const QList<Candidate> &all)
{
    switch (offer) {
    case Offer::Chat:
        if (m_hooks.openUrl)
            m_hooks.openUrl(chatUrl(contact.address));
        break;
    case Offer::PhoneCall:
    case Offer::Fax:
        if (m_hooks.reachContact)
            m_hooks.reachContact(offer, contact);
        else if (offer == Offer::PhoneCall)
            callByClassName("WABPhoneController", "dial", contact.uniqueId);
        else
            callByClassName("WABFaxController", "fax", contact.uniqueId);
        break;
    case Offer::Document: {
        QVariantList ids;
        for (const Candidate &candidate : all)
            if (!ids.contains(candidate.uniqueId))
                ids << candidate.uniqueId;
        // A sheet on the main window, when the program runs one.
        QMainWindow *window = nullptr;
        if (QObject *shell = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController")))
            QMetaObject::invokeMethod(shell, "mainWindow", Qt::DirectConnection, Q_RETURN_ARG(QMainWindow *, window));
        if (QObject *merge = platform::ClassRegistry::sharedInstance(QStringLiteral("WABDocumentMergeController")))
            QMetaObject::invokeMethod(merge, "activateMergeForContacts", Qt::DirectConnection,
                                      Q_ARG(QVariantList, ids), Q_ARG(QWidget *, window));
        break;
    }
    default:
        break;
    }
}

WBRKTodo *WABTaskFollowUp::createFollowUpTask(WBRKTodo *task)
{
    if (!m_store || !task)
        return nullptr;
    WBRKManagedObjectContext *context = m_store->managedObjectContext();
    auto *followUp = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    if (!followUp)
        return nullptr;
    context->assignObjectToPersistentStore(followUp, m_store->primaryStore());
    followUp->setSummary(task->summary().isEmpty() ? WABTasksString("Follow Up Task")
                                                   : WABTasksString("Follow Up: ") + task->summary());
    followUp->setType(task->type());
    if (!task->primaryCategoryId().isEmpty()) {
        followUp->setCategoryIds({task->primaryCategoryId()});
        followUp->setPrimaryCategoryId(task->primaryCategoryId());
    }
    followUp->setDtstart(QDateTime::currentDateTime());
    m_store->saveToArchive();
    return followUp;
}
