#include "WABInvitationSender.h"
#include "WABInvitationFlags.h"

#include "WABAddressBookMailTemplates.h"
#include "WABEmailTemplateSeeding.h"
#include "WABInvitationFile.h"
#include "WABModuleRegistration.h"

#include "CWTemplate.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKElementSyncDictionary.h"
#include "WBRKEvent.h"
#include "WBRKOrganizer.h"
#include "WBRKTodo.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "WMEKDocument.h"
#include "WMEKDocumentController.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

QString senderString(const char *text)
{
    return QCoreApplication::translate("InvitSenderStrings", text);
}

void alert(const QString &message, const QString &informative)
{
    platform::AlertRequest request;
    request.messageText = message;
    request.informativeText = informative;
    platform::Alert::run(request);
}

WCKPersonPtr contactFor(const QString &uniqueId)
{
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    if (!book || uniqueId.isEmpty())
        return nullptr;
    return std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(uniqueId));
}

// The built-in template of a kind (1 to 6) as a message, its merge keys
// brought to the current ones.
std::unique_ptr<WCMKEmail> builtInTemplate(int kind)
{
    static const char *const files[] = {"SendTaskInvitation", "SendTaskUpdate", "SendTaskStatus",
                                        "SendEventInvitation", "SendEventUpdate", "SendEventStatus"};
    const QVariantMap dictionary
        = platform::PropertyList::readFile(WABEmailTemplateSeeding::builtInFile(QLatin1String(files[kind - 1]))).toMap();
    auto email = std::make_unique<WCMKEmail>(dictionary);
    email->setValueForProperty(WABEmailTemplateSeeding::invitationConversion(
                                   email->valueForProperty(kWCMKEmailTitleProperty).toString(), kind, true),
                               kWCMKEmailTitleProperty);
    for (const QString &body : {kWCMKEmailHtmlBodyProperty, kWCMKEmailTextBodyProperty}) {
        const QString text = email->valueForProperty(body).toString();
        if (!text.isEmpty())
            email->setValueForProperty(WABEmailTemplateSeeding::invitationConversion(text, kind), body);
    }
    return email;
}

QVariantMap chosenTemplate(const QString &name)
{
    if (name.isEmpty())
        return {};
    WABAddressBookMailTemplates *templates = WABAddressBookMailTemplates::sharedInstance();
    for (CWTemplate *t : templates->templates())
        if (t->name() == name)
            return WABAddressBookMailTemplates::dictionaryForTemplate(t);
    return {};
}

QVariantMap taskDictionary(const WBRKTodo *task)
{
    QVariantMap map;
    for (const QString &key : {QStringLiteral("uniqueId"), QStringLiteral("summary"), QStringLiteral("note"),
                               QStringLiteral("location"), QStringLiteral("dtstart"), QStringLiteral("due"),
                               QStringLiteral("priority"), QStringLiteral("status"), QStringLiteral("url")}) {
        const QVariant value = task->valueForKey(key);
        if (value.isValid())
            map.insert(key, value);
    }
    return map;
}

void setRelated(WMEKDocument *document, WBRKCalendarElement *element)
{
    if (auto *event = qobject_cast<WBRKEvent *>(element))
        document->setRelatedEvent(WBRKElementSyncDictionary::write(*event));
    else if (auto *task = qobject_cast<WBRKTodo *>(element))
        document->setRelatedTodo(taskDictionary(task));
}

// The iTIP file, or an empty path after telling the user why there is none.
QString writeOrAlert(bool task, const QString &icsText, const QString &title, const char *what)
{
    QString error;
    const QString path = WABInvitationFile::write(task, icsText, &error);
    if (path.isEmpty()) {
        platform::log(QStringLiteral("WABInvitationSender: the %1 file could not be written: %2")
                          .arg(QLatin1String(what), error));
        alert(title, senderString("The file of the message could not be written: %1").arg(error));
    }
    return path;
}

// A new composition window of the invitation kind, filled from the chosen
// template or from the given message.
WMEKDocument *openDocument(int invitStatus, WBRKCalendarElement *element, const QVariantMap &chosen,
                           const QList<WCKPersonPtr> &recipients, const QStringList &addresses,
                           const WCMKEmail *email)
{
    WMEKDocument *document = chosen.isEmpty()
        ? WMEKDocumentController::openUntitledDocumentOfType(WMEKDocument::kTypeEmail, true, email)
        : WMEKDocumentController::openUntitledDocumentOfType(WMEKDocument::kTypeEmail, true, nullptr, recipients,
                                                             addresses);
    if (!document)
        return nullptr;
    document->setInvitStatus(invitStatus);
    setRelated(document, element);
    return document;
}

void saveElement(WBRKCalendarElement *element)
{
    if (platform::ManagedObjectContext *context = element->managedObjectContext()) {
        platform::ObjectStoreError error;
        if (!context->save(&error))
            platform::log(QStringLiteral("WABInvitationSender: the flags could not be saved: %1").arg(error.description()));
    }
}

} // namespace

WABInvitationSender *WABInvitationSender::sharedInstance()
{
    static WABInvitationSender *instance = new WABInvitationSender;
    return instance;
}

WMEKDocument *WABInvitationSender::lastDocument() const
{
    return m_lastDocument;
}

QString WABInvitationSender::actionFromPartStat(int partStatus)
{
    switch (partStatus) {
    case WBRKPartStatusAccepted:
        return senderString("has accepted");
    case WBRKPartStatusDeclined:
        return senderString("has declined");
    case WBRKPartStatusTentative:
        return senderString("has tentatively accepted");
    case WBRKPartStatusDelegated:
        return senderString("has delegated");
    case WBRKPartStatusCompleted:
        return senderString("has completed");
    case WBRKPartStatusInProcess:
        return senderString("is working on");
    default:
        return {};
    }
}

bool WABInvitationSender::sendInvitationToAttendees(const QVariantList &attendees, QObject *element,
                                                    const QString &icsText, const QString &templateName)
{
    return sendToAttendees(false, attendees, element, icsText, templateName);
}

bool WABInvitationSender::sendUpdateToAttendees(const QVariantList &attendees, QObject *element,
                                                const QString &icsText, const QString &templateName)
{
    return sendToAttendees(true, attendees, element, icsText, templateName);
}

bool WABInvitationSender::sendToAttendees(bool update, const QVariantList &attendees, QObject *object,
                                          const QString &icsText, const QString &templateName)
{
    auto *element = qobject_cast<WBRKCalendarElement *>(object);
    if (!element)
        return false;
    const bool task = qobject_cast<WBRKTodo *>(element) != nullptr;
    QList<WCKPersonPtr> recipients;
    QStringList addresses;
    for (const QVariant &value : attendees) {
        const auto *attendee = qobject_cast<WBRKAttendee *>(value.value<QObject *>());
        if (!attendee || attendee->email().trimmed().isEmpty() || attendee->role().toInt() == WBRKRoleNone)
            continue;
        recipients << contactFor(attendee->uniqueId());
        addresses << attendee->email().trimmed();
    }
    const QString path =
        writeOrAlert(task, icsText, senderString("Could not send the invitation"), "invitation");
    if (path.isEmpty())
        return false;
    const QVariantMap chosen = chosenTemplate(templateName);
    std::unique_ptr<WCMKEmail> email;
    if (chosen.isEmpty()) {
        email = builtInTemplate(task ? (update ? 2 : 1) : (update ? 5 : 4));
        email->setValueForProperty(addresses, kWCMKEmailRecipientsProperty);
    }
    WMEKDocument *document = openDocument(WMEKDocument::Request, element, chosen, recipients, addresses, email.get());
    if (!document)
        return false;
    if (!chosen.isEmpty())
        document->selectTemplate(chosen);
    document->setAttachments({path});
    // A message to some of the attendees leaves the others still to be
    // invited: the flags wait for a message to every one of them.
    if (attendees.size() < element->attendees().size()) {
        m_lastDocument = document;
        return true;
    }
    QPointer<WBRKCalendarElement> sent(element);
    connect(document, &WMEKDocument::messageSent, element, [sent, task] {
        if (!sent || sent->isDeleted())
            return;
        if (task) {
            static_cast<WBRKTodo *>(sent.data())->disableInvitation();
            static_cast<WBRKTodo *>(sent.data())->disableUpdate();
        } else {
            static_cast<WBRKEvent *>(sent.data())->disableInvitation();
            static_cast<WBRKEvent *>(sent.data())->disableUpdate();
        }
        saveElement(sent);
    });
    m_lastDocument = document;
    return true;
}

bool WABInvitationSender::sendStatusToOrganizer(QObject *attendeeObject, QObject *object, const QString &icsText,
                                                const QString &templateName)
{
    auto *element = qobject_cast<WBRKCalendarElement *>(object);
    auto *attendee = qobject_cast<WBRKAttendee *>(attendeeObject);
    if (!element)
        return false;
    if (icsText.trimmed().isEmpty()) {
        alert(senderString("Could not send status"), senderString("Cannot generate the answer..."));
        return false;
    }
    if (!attendee || attendee->email().trimmed().isEmpty()) {
        alert(senderString("Could not send status"), senderString("The sender is missing..."));
        return false;
    }
    const bool task = qobject_cast<WBRKTodo *>(element) != nullptr;
    const QString action = actionFromPartStat(attendee->partStatus().toInt());
    const WBRKOrganizer *organizer = element->organizer();
    const QString organizerEmail = organizer ? organizer->email().trimmed() : QString();
    const QString path = writeOrAlert(task, icsText, senderString("Could not send status"), "answer");
    if (path.isEmpty())
        return false;
    const QVariantMap chosen = chosenTemplate(templateName);
    QList<WCKPersonPtr> recipients;
    QStringList addresses;
    if (!organizerEmail.isEmpty()) {
        recipients << contactFor(organizer->uniqueId());
        addresses << organizerEmail;
    }
    WMEKDocument *document = openDocument(WMEKDocument::Reply, element, chosen, recipients, addresses, nullptr);
    if (!document)
        return false;
    document->setReplyStatus(action);
    if (!chosen.isEmpty()) {
        document->selectTemplate(chosen);
    } else {
        std::unique_ptr<WCMKEmail> email = builtInTemplate(task ? 3 : 6);
        email->setValueForProperty(QStringLiteral("REPLY"), kWCMKEmailInvitStatusProperty);
        email->setValueForProperty(attendee->email().trimmed(), kWCMKEmailSenderProperty);
        email->setValueForProperty(addresses, kWCMKEmailRecipientsProperty);
        if (const WCKPersonPtr me = contactFor(attendee->uniqueId()))
            email->setValueForProperty(me->displayName(), kWCMKEmailSenderNameProperty);
        document->loadEmail(*email);
    }
    document->setAttachments({path});
    QPointer<WBRKCalendarElement> sent(element);
    connect(document, &WMEKDocument::messageSent, element, [sent] {
        if (!sent || sent->isDeleted())
            return;
        WABInvitationFlags::setSendStatus(sent, false);
        // The answer to a recurring task or event covers all of it: none of
        // its occurrences, generated or detached, waits for one any more.
        if (auto *task = qobject_cast<WBRKTodo *>(sent.data()))
            for (WBRKTodo *occurrence : task->occurences() + task->recurtodos())
                WABInvitationFlags::setSendStatus(occurrence, false);
        else if (auto *event = qobject_cast<WBRKEvent *>(sent.data()))
            for (WBRKEvent *occurrence : event->occurences() + event->recurevents())
                WABInvitationFlags::setSendStatus(occurrence, false);
        sent->setIsAnswered(true);
        saveElement(sent);
    });
    m_lastDocument = document;
    return true;
}

namespace {

void registerInvitationSender()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABInvitationSender"),
                                           [] { return WABInvitationSender::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABInvitationSender, registerInvitationSender)
