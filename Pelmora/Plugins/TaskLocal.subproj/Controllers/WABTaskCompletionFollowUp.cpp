#include "WABTaskCompletionFollowUp.h"

#include "WABTaskFollowUpRecords.h"
#include "WABTaskLocalWindowController.h"

#include "WABLocalStores.h"
#include "WABMeetingWindows.h"

#include "WABLinkManager.h"
#include "WBRKAttendee.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WCKPerson.h"
#include "WCMKCoreRecord.h"
#include "WCMKPersonConverter.h"

#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/ClassRegistry.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

// The meeting of a completed "Prepare Meeting" task, in the events module's
// store, opened for editing; none without the events module.
WBRKEvent *createMeeting(WBRKTodo *task)
{
    WBRKEventManager *events = WABLocalStores::events();
    if (!events)
        return nullptr;
    WBRKEvent *meeting = WABTaskFollowUpRecords::createMeeting(
        task, events, QDateTime::currentDateTime(), [](const QString &id) {
            WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
            const auto person = book ? std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(id)) : nullptr;
            return person ? person->displayName() : QString();
        });
    auto *windows = qobject_cast<WABMeetingWindows *>(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABEventLocalWindowController")));
    if (meeting && windows)
        windows->editMeetingWithId(meeting->uniqueId());
    return meeting;
}

} // namespace

namespace WABTaskCompletionFollowUp {

WABTaskFollowUp::Result run(WBRKTodoManager *store, WBRKTodo *task)
{
    WABTaskFollowUp::Hooks hooks;
    hooks.candidates = [](WBRKTodo *completed, WABTaskFollowUp::Offer offer) {
        QList<WABTaskFollowUp::Candidate> candidates;
        WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
        if (!book)
            return candidates;
        const QString property = offer == WABTaskFollowUp::Offer::Chat ? kWCKAIMInstantProperty : kWCKPhoneProperty;
        const bool document = offer == WABTaskFollowUp::Offer::Document;
        QStringList taken;
        const auto consider = [&](const WCKPersonPtr &person) {
            if (!person || (document && taken.contains(person->uniqueId())))
                return;
            const std::optional<platform::ABMultiValue> values =
                platform::ABMultiValue::fromVariant(person->valueForProperty(property));
            const QString address = values && !values->isEmpty() ? values->valueAtIndex(0).toString() : QString();
            if (document || !address.isEmpty()) {
                taken << person->uniqueId();
                candidates << WABTaskFollowUp::Candidate{person->uniqueId(), person->displayName(), address};
            }
        };
        // An attendee who is a contact, else the contacts of its address.
        for (const WBRKAttendee *attendee : completed->showAttendees()) {
            if (auto person = std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(attendee->uniqueId()))) {
                consider(person);
                continue;
            }
            WCMKPersonConverter *converter = WCMKPersonConverter::sharedInstance();
            if (attendee->email().isEmpty() || !converter)
                continue;
            QStringList ids = converter->wckPersonsForEmailAddress(attendee->email()).values();
            ids.sort(); // a set has no order; the pop-up keeps one
            for (const QString &id : std::as_const(ids))
                consider(std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(id)));
        }
        return candidates;
    };
    hooks.create = [](WBRKTodo *completed, WABTaskFollowUp::Offer offer) -> platform::ManagedObject * {
        if (offer == WABTaskFollowUp::Offer::Meeting)
            return createMeeting(completed);
        if (offer == WABTaskFollowUp::Offer::Email) {
            // A message is a document of its own, not a record to link.
            WABTaskFollowUpRecords::openMessage(completed);
            return nullptr;
        }
        WCMKCoreRecord *record = WABTaskFollowUpRecords::createCommunication(completed, offer);
        // The communication opens in its own window when the program runs one.
        QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABComCenterWindowController"));
        if (record && windows) {
            QList<QObject *> opened;
            QMetaObject::invokeMethod(windows, "editInSeparateWindow", Qt::DirectConnection,
                                      Q_RETURN_ARG(QList<QObject *>, opened),
                                      Q_ARG(QList<QObject *>, QList<QObject *>{record}));
        }
        return record;
    };
    hooks.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    hooks.link = [](WBRKTodo *completed, platform::ManagedObject *record) {
        if (WABLinkManager *links = WABLinkManager::sharedInstance())
            links->link(completed, record);
    };
    hooks.editTask = [](WBRKTodo *followUp) { WABTaskLocalWindowController::sharedInstance()->editTask(followUp); };
    hooks.dialogFlagChanged = [](bool flag) {
        // The main window controller, when the program runs one.
        if (QObject *controller = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController")))
            QMetaObject::invokeMethod(controller, "setFlagForDialogTaskTypeCompleted", Qt::DirectConnection,
                                      Q_ARG(bool, flag));
    };
    hooks.reachContact = [](WABTaskFollowUp::Offer offer, const WABTaskFollowUp::Candidate &contact) {
        // The plug-ins get the contact as the contacts module's Dial and Fax
        // commands hand it to them.
        WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
        const WCKPersonPtr person =
            book ? std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(contact.uniqueId)) : nullptr;
        if (!person)
            return;
        if (offer == WABTaskFollowUp::Offer::PhoneCall) {
            if (QObject *phone = platform::ClassRegistry::sharedInstance(QStringLiteral("WABPhoneController")))
                QMetaObject::invokeMethod(phone, "dial", Qt::DirectConnection, Q_ARG(QVariant, QVariant::fromValue(person)));
        } else if (QObject *fax = platform::ClassRegistry::sharedInstance(QStringLiteral("WABFaxController"))) {
            QMetaObject::invokeMethod(fax, "fax", Qt::DirectConnection, Q_ARG(WCKPersonPtr, person));
        }
    };
    return WABTaskFollowUp(store, std::move(hooks)).run(task);
}

} // namespace WABTaskCompletionFollowUp
