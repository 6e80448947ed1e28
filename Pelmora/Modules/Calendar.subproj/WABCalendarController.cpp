#include "WABCalendarController.h"

#include "WABCalendarImportReport.h"
#include "WABHeldInvitations.h"
#include "WABItipText.h"
#include "WABModuleRegistration.h"
#include "WABServices.h"

#include "WBRKEventManager.h"
#include "WBRKICSImporter.h"
#include "WBRKTodoManager.h"
#include "WCMKRecordManager.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

const QString WABCalendarController::kRetrieveFromMailDefault
    = QStringLiteral("3.8_AutomaticallyRetrieveInvitationsFromMail");
const QString WABCalendarController::kLogTextDefault = QStringLiteral("DebugLogInvitationText");

namespace {

QString localized(const char *text)
{
    return QCoreApplication::translate("EventInvitStrings", text);
}

QString heldPath()
{
    const QString folder = platform::paths::applicationSupportFolder();
    if (folder.isEmpty())
        return {};
    QDir().mkpath(folder);
    return folder + QStringLiteral("/HeldInvitations.json");
}

platform::ManagedObject *emailRecordForUri(const QString &uri)
{
    WCMKRecordManager *manager = WCMKRecordManager::sharedInstance();
    platform::ManagedObjectContext *context = manager ? manager->managedObjectContext() : nullptr;
    if (!context || uri.isEmpty())
        return nullptr;
    const platform::ManagedObjectID id = context->persistentStoreCoordinator()->managedObjectIDForURIRepresentation(QUrl(uri));
    return context->existingObjectWithID(id);
}

QStringList senderAddressesOf(const platform::ManagedObject *record)
{
    if (!record)
        return {};
    const platform::ManagedObject *sender = record->objectForKey(QStringLiteral("sender"));
    const QString address = sender ? sender->valueForKey(QStringLiteral("address")).toString() : QString();
    return address.isEmpty() ? QStringList() : QStringList{address};
}

} // namespace

WABCalendarController *WABCalendarController::sharedInstance()
{
    static WABCalendarController *instance = new WABCalendarController;
    return instance;
}

WABCalendarController::WABCalendarController()
    : m_held(std::make_unique<WABHeldInvitations>(heldPath()))
{
}

WABCalendarController::~WABCalendarController() = default;

void WABCalendarController::setStores(WBRKEventManager *events, WBRKTodoManager *tasks)
{
    m_events = events;
    m_tasks = tasks;
    // Both null: the modules' stores again.
    m_storesSet = events || tasks;
}

void WABCalendarController::setOtherFilesImporter(std::function<void(const QStringList &)> importer)
{
    m_importOthers = std::move(importer);
}

void WABCalendarController::setHeldInvitations(std::unique_ptr<WABHeldInvitations> held)
{
    m_held = held ? std::move(held) : std::make_unique<WABHeldInvitations>(QString());
}

void WABCalendarController::setScannerSetup(std::function<void(WABInvitationScanner &)> setup)
{
    m_scannerSetup = std::move(setup);
}

WBRKEventManager *WABCalendarController::eventManager() const
{
    if (m_storesSet)
        return m_events;
    QObject *manager = nullptr;
    if (!WABServices::send(QStringLiteral("WABEventLocalModel"), "eventManagerObject", Q_RETURN_ARG(QObject *, manager)))
        WABServices::send(QStringLiteral("WABEventLocalModel"), "eventManager", Q_RETURN_ARG(QObject *, manager));
    return qobject_cast<WBRKEventManager *>(manager);
}

WBRKTodoManager *WABCalendarController::todoManager() const
{
    if (m_storesSet)
        return m_tasks;
    QObject *manager = nullptr;
    WABServices::send(QStringLiteral("WABTaskLocalModel"), "todoManagerObject", Q_RETURN_ARG(QObject *, manager));
    return qobject_cast<WBRKTodoManager *>(manager);
}

WABInvitationScanner WABCalendarController::scanner() const
{
    WABInvitationScanner scanner(eventManager(), todoManager());
    scanner.logComponentText = platform::UserDefaults::standardUserDefaults().boolForKey(kLogTextDefault);
    if (m_scannerSetup)
        m_scannerSetup(scanner);
    return scanner;
}

void WABCalendarController::listenInvitationEmailsNotification()
{
    if (m_listening)
        return;
    m_listening = true;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("WCMKCoreMessageIsInvitationNotification"), nullptr,
        [this](const platform::Notification &notification) { newEmailWithIcsData(notification); });
}

void WABCalendarController::scan(icalcomponent *calendar, const WABInvitationOrigin &origin, const QString &text,
                                 const QString &emailRecordUri)
{
    const QString method = WABItipText::method(calendar);
    WABInvitationScanner s = scanner();
    const WABInvitationScanResult result
        = method == QLatin1String("REQUEST") ? s.scanRequest(calendar, origin) : s.scanReply(calendar, origin);
    for (const WABHeldComponent &held : result.held) {
        platform::log(QStringLiteral("WABCalendarController: %1 UID=%2 held: sent by %3 instead of %4")
                          .arg(held.method, held.uniqueId, held.realSender, held.expectedSender));
        m_held->add({QString(), held.method, held.uniqueId, held.summary, held.realSender, held.expectedSender, {},
                     text, emailRecordUri});
    }
}

void WABCalendarController::newEmailWithIcsData(const platform::Notification &notification)
{
    if (!platform::UserDefaults::standardUserDefaults().boolForKey(kRetrieveFromMailDefault))
        return;
    const QVariantList invitations = notification.userInfo.value(QStringLiteral("Invitations")).toList();
    platform::log(QStringLiteral("You just received %1 invitation(s) from Mail. Now scanning the invitations...")
                      .arg(invitations.size()));
    for (const QVariant &entry : invitations) {
        const QVariantMap part = entry.toMap();
        const QString uri = part.value(QStringLiteral("messageObjectID")).toString();
        platform::ManagedObject *record = emailRecordForUri(uri);
        if (!record)
            continue;
        const QVariant data = part.value(QStringLiteral("data"));
        const QString raw = data.typeId() == QMetaType::QByteArray ? WABItipText::decode(data.toByteArray())
                                                                   : data.toString();
        if (raw.trimmed().isEmpty()) {
            // A part without text: the later parts are still read.
            platform::log(QStringLiteral("WABCalendarController,newEmailWithIcsData the invitation (%1) was not valid!")
                              .arg(part.value(QStringLiteral("fileName")).toString()));
            continue;
        }
        const QString text = WABItipText::normalise(raw);
        WBRKIcalComponentPtr calendar = WABItipText::parse(text);
        if (!calendar)
            continue;
        const QString method = WABItipText::method(calendar.get());
        if (method != QLatin1String("REQUEST") && method != QLatin1String("REPLY")) {
            platform::log(QStringLiteral("WABCalendarController,newEmailWithIcsData the invitation (%1) was not valid!")
                              .arg(part.value(QStringLiteral("fileName")).toString()));
            continue;
        }
        WABInvitationOrigin origin;
        origin.senderAddresses = senderAddressesOf(record);
        origin.genuineSentBy = WABItipText::genuineSentBy(raw);
        origin.emailRecord = record;
        scan(calendar.get(), origin, raw, uri);
    }
}

void WABCalendarController::checkCalendarWithFilenames(const QStringList &paths)
{
    QStringList others;
    for (const QString &path : paths) {
        QFile file(path);
        WBRKIcalComponentPtr calendar;
        QString raw;
        if (file.open(QIODevice::ReadOnly)) {
            raw = WABItipText::decode(file.readAll());
            calendar = WABItipText::parse(WABItipText::normalise(raw));
        }
        const QString method = calendar ? WABItipText::method(calendar.get()) : QString();
        if (method != QLatin1String("REQUEST") && method != QLatin1String("REPLY")) {
            // What the import cannot read goes to it all the same: its
            // report says why nothing came of the file.
            if (confirmImport(path))
                others << path;
            continue;
        }
        // A file has no sender to check: it says what it would change and
        // is applied only when the user agrees.
        const QStringList changes = scanner().describe(calendar.get());
        if (changes.isEmpty())
            continue;
        platform::AlertRequest request;
        request.messageText = localized("Apply the invitation file \"%1\"?").arg(QFileInfo(path).fileName());
        request.informativeText = changes.join(QLatin1Char('\n'));
        request.buttons = {localized("Apply"), localized("Cancel")};
        if (platform::Alert::run(request).button != 0)
            continue;
        WABInvitationOrigin origin;
        origin.userApproved = true;
        origin.genuineSentBy = WABItipText::genuineSentBy(raw);
        scan(calendar.get(), origin, raw, QString());
    }
    if (others.isEmpty())
        return;
    if (m_importOthers)
        m_importOthers(others);
    else
        WABServices::send(QStringLiteral("WABTaskImportController"), "importEventsAndTasksWithFilenames",
                          Q_ARG(QStringList, others));
}

bool WABCalendarController::confirmImport(const QString &path)
{
    const WBRKICSImporter::FileCheck check = WBRKICSImporter::checkFileAtPath(path);
    if (check.verdict != WBRKICSImporter::FileCheck::Verdict::Importable)
        return true;
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Informational;
    request.messageText = localized("Import the calendar file \"%1\"?").arg(QFileInfo(path).fileName());
    request.informativeText = localized("It holds %1, which will be added to your events and tasks.")
                                  .arg(WABCalendarImportReport::countText(check.contents.events,
                                                                          check.contents.todos));
    request.buttons = {localized("Import"), localized("Cancel")};
    return platform::Alert::run(request).button == 0;
}

void WABCalendarController::startSubscriptionToURL(const QString &url)
{
    Q_UNUSED(url); // subscriptions are not offered
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Informational;
    request.messageText = localized("Subscribe to calendars is not yet ready");
    request.informativeText = localized("... maybe one day");
    platform::Alert::run(request);
}

bool WABCalendarController::acceptHeldInvitation(const QString &identifier)
{
    const std::optional<WABHeldInvitation> held = m_held->find(identifier);
    if (!held)
        return false;
    WBRKIcalComponentPtr calendar = WABItipText::parse(WABItipText::normalise(held->calendarText));
    if (!calendar) {
        m_held->remove(identifier);
        return false;
    }
    WABInvitationOrigin origin;
    origin.userApproved = true;
    origin.emailRecord = emailRecordForUri(held->emailRecordUri);
    m_held->remove(identifier);
    WABInvitationScanner s = scanner();
    const WABInvitationScanResult result = WABItipText::method(calendar.get()) == QLatin1String("REQUEST")
        ? s.scanRequest(calendar.get(), origin)
        : s.scanReply(calendar.get(), origin);
    return !result.touched.isEmpty();
}

void WABCalendarController::discardHeldInvitation(const QString &identifier)
{
    m_held->remove(identifier);
}

namespace {

void registerCalendarController()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABCalendarController"),
                                           [] { return WABCalendarController::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABCalendarController, registerCalendarController)
