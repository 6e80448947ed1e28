#include "WABOpenRouter.h"

#include "WABController.h"
#include "WABServices.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Predicate.h"
#include "platform/foundation/PropertyList.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCMKRecordManager.h"
#include "WFKManagedObjectContextAdditions.h"

#include <QFileInfo>
#include <QHash>

namespace WABOpenRouter {

namespace {

// A record file is a small property list; anything larger is not one of ours.
constexpr qint64 maxRecordFileSize = 1024 * 1024;

void bringMainWindowToFront()
{
    WABController::sharedInstance()->showMainWindow();
}

// A task or event record file: the source record with the file's id, else
// the last occurrence with it; an invitation or a reply gives the record it
// refers to. The stores are the modules' (their models answer the manager).
template <class Manager, class Element>
struct CalendarRecordKind
{
    const char *extension;
    const char *model;
    const char *managerOperation;
    const char *windowController;
    const char *openOperation;
    Element *(Manager::*findSource)(const QString &);
    QList<Element *> (Manager::*findOccurrences)(const QString &);
    platform::ManagedObject *(*reply)(const Element *);
};

template <class Manager, class Element>
void openCalendarRecord(const QString &path, const CalendarRecordKind<Manager, Element> &kind)
{
    const QString uniqueId = recordIdFromFileName(path, QLatin1String(kind.extension));
    QObject *model = WABServices::find(QLatin1String(kind.model));
    QObject *managerObject = nullptr;
    if (uniqueId.isEmpty() || !WABServices::send(model, kind.managerOperation, Q_RETURN_ARG(QObject *, managerObject)))
        return;
    auto *manager = qobject_cast<Manager *>(managerObject);
    if (!manager)
        return;
    Element *element = (manager->*kind.findSource)(uniqueId);
    if (!element) {
        const QList<Element *> occurrences = (manager->*kind.findOccurrences)(uniqueId);
        element = occurrences.isEmpty() ? nullptr : occurrences.last();
    } else if (element->isInvitation() || element->isReply()) {
        const platform::ManagedObject *reply = kind.reply(element);
        const QString referred = reply ? reply->valueForKey(QStringLiteral("refUniqueId")).toString() : QString();
        element = referred.isEmpty() ? nullptr : (manager->*kind.findSource)(referred);
    }
    if (element)
        WABServices::send(QLatin1String(kind.windowController), kind.openOperation, Q_ARG(QObject *, element));
}

const CalendarRecordKind<WBRKEventManager, WBRKEvent> eventRecords{
    ".nv4event",
    "WABEventLocalModel",
    "eventManager",
    "WABEventLocalWindowController",
    "openInSeparateWindowWithEvent",
    &WBRKEventManager::findSourceEventWithUniqueId,
    &WBRKEventManager::findOccurencesEventWithUniqueId,
    [](const WBRKEvent *event) -> platform::ManagedObject * { return event->replyevent(); }};

const CalendarRecordKind<WBRKTodoManager, WBRKTodo> taskRecords{
    ".nv4task",
    "WABTaskLocalModel",
    "todoManager",
    "WABTaskLocalWindowController",
    "openInSeparateWindowWithTask",
    &WBRKTodoManager::findSourceTaskWithUniqueId,
    &WBRKTodoManager::findOccurencesTaskWithUniqueId,
    [](const WBRKTodo *task) -> platform::ManagedObject * { return task->replytodo(); }};

void openCommunicationRecord(const QString &path, const QString &extension)
{
    static const QHash<QString, QString> entities{{QStringLiteral("nv4call"), QStringLiteral("Call")},
                                                  {QStringLiteral("nv4chat"), QStringLiteral("Chat")},
                                                  {QStringLiteral("nv4document"), QStringLiteral("Document")},
                                                  {QStringLiteral("nv4fax"), QStringLiteral("Fax")}};
    const QString uniqueId = recordIdFromPropertyList(path, QStringLiteral("uniqueId"));
    QObject *windows = WABServices::find(QStringLiteral("WABComCenterWindowController"));
    if (uniqueId.isEmpty() || !windows)
        return;
    platform::ManagedObjectContext *context = WCMKRecordManager::sharedInstance()->managedObjectContext();
    if (!context)
        return;
    // The id is an argument of the predicate, never part of its text; a
    // failed fetch is shown and logged, and opens nothing.
    const auto found = WFKManagedObjectContextAdditions::executeFetchRequestWithEntityNameLoggingErrors(
        context, entities.value(extension),
        platform::Predicate::predicateWithFormat(QStringLiteral("uniqueId == %@"), {uniqueId}));
    if (!found || found->isEmpty())
        return;
    const QList<QObject *> records{found->last()};
    WABServices::send(windows, "openInSeparateWindow", Q_ARG(QList<QObject *>, records));
}

void openRecordUrl(const UrlRoute &route)
{
    struct Target
    {
        const char *controller;
        const char *edit;
        const char *open;
    };
    static const QHash<int, Target> targets{
        {int(UrlRoute::Kind::Contact),
         {"WABContactLocalWindowController", "editInSeparateWindowWithContactId", "openInSeparateWindowWithContactId"}},
        {int(UrlRoute::Kind::Event),
         {"WABEventLocalWindowController", "editInSeparateWindowWithEventId", "openInSeparateWindowWithEventId"}},
        {int(UrlRoute::Kind::Task),
         {"WABTaskLocalWindowController", "editInSeparateWindowWithTaskId", "openInSeparateWindowWithTaskId"}},
        {int(UrlRoute::Kind::Project),
         {"WABProjectLocalWindowController", "editInSeparateWindowWithProjectId",
          "openInSeparateWindowWithProjectId"}},
    };
    const Target target = targets.value(int(route.kind));
    WABServices::send(QString::fromLatin1(target.controller), route.edit ? target.edit : target.open,
                      Q_ARG(QString, route.id));
}

} // namespace

FileKind fileKind(const QString &path)
{
    static const QHash<QString, FileKind> kinds{
        {QStringLiteral("vcf"), FileKind::Contacts},
        {QStringLiteral("vcard"), FileKind::Contacts},
        {QStringLiteral("ics"), FileKind::Calendar},
        {QStringLiteral("vcs"), FileKind::VCalendar},
        {QStringLiteral("abcdp"), FileKind::AddressBookPerson},
        {QStringLiteral("ifb"), FileKind::FreeBusy},
        {QStringLiteral("nv4event"), FileKind::EventRecord},
        {QStringLiteral("nv4task"), FileKind::TaskRecord},
        {QStringLiteral("nv4project"), FileKind::ProjectRecord},
        {QStringLiteral("nv4email"), FileKind::EmailRecord},
        {QStringLiteral("nv4call"), FileKind::CommunicationRecord},
        {QStringLiteral("nv4chat"), FileKind::CommunicationRecord},
        {QStringLiteral("nv4document"), FileKind::CommunicationRecord},
        {QStringLiteral("nv4fax"), FileKind::CommunicationRecord},
        {QStringLiteral("plmbackup"), FileKind::Backup},
        {QStringLiteral("nv4backup"), FileKind::Backup},
    };
    // The extension of a package path may be followed by a slash.
    QString name = path;
    while (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    const QString fileName = name.section(QLatin1Char('/'), -1);
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return FileKind::Unknown;
    return kinds.value(fileName.mid(dot + 1), FileKind::Unknown);
}

UrlRoute routeUrl(const QString &url)
{
    static const struct {
        const char *prefix;
        UrlRoute::Kind kind;
    } schemes[] = {{"addressbook://", UrlRoute::Kind::Contact},
                   {"event://", UrlRoute::Kind::Event},
                   {"task://", UrlRoute::Kind::Task},
                   {"project://", UrlRoute::Kind::Project}};
    static const QLatin1String editSuffix("?edit");
    for (const auto &scheme : schemes) {
        const QLatin1String prefix(scheme.prefix);
        if (!url.startsWith(prefix))
            continue;
        UrlRoute route;
        route.kind = scheme.kind;
        if (url.endsWith(editSuffix)) {
            // Between the prefix and the first "?edit" after it.
            const qsizetype end = url.indexOf(editSuffix, prefix.size());
            route.id = url.mid(prefix.size(), end - prefix.size());
            route.edit = true;
        } else {
            route.id = url.mid(url.lastIndexOf(prefix) + prefix.size());
        }
        return route;
    }
    if (url.startsWith(QLatin1String("webcal://")))
        return UrlRoute{UrlRoute::Kind::Webcal, url, false};
    return {};
}

QString recordIdFromFileName(const QString &path, const QString &extension)
{
    return QFileInfo(path).fileName().remove(extension);
}

QString recordIdFromPropertyList(const QString &path, const QString &key)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxRecordFileSize)
        return {};
    const QVariant root = platform::PropertyList::readFile(path);
    if (root.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariant value = root.toMap().value(key);
    if (value.typeId() != QMetaType::QString)
        return {};
    return value.toString();
}

QList<bool> open(const QStringList &files, const QStringList &urls)
{
    QList<bool> recognised;
    QStringList contactFiles, calendarFiles, vCalendarFiles;
    for (const QString &path : files) {
        const FileKind kind = fileKind(path);
        recognised.append(kind != FileKind::Unknown);
        switch (kind) {
        case FileKind::Unknown:
            break;
        case FileKind::Contacts:
            contactFiles.append(path);
            break;
        case FileKind::Calendar:
            calendarFiles.append(path);
            break;
        case FileKind::VCalendar:
            vCalendarFiles.append(path);
            break;
        case FileKind::AddressBookPerson: {
            bringMainWindowToFront();
            const QString uniqueId = recordIdFromPropertyList(path, QStringLiteral("UID"));
            if (!uniqueId.isEmpty())
                WABServices::send(QStringLiteral("WABContactLocalWindowController"),
                                  "openInSeparateWindowWithContactId", Q_ARG(QString, uniqueId));
            break;
        }
        case FileKind::FreeBusy:
            bringMainWindowToFront();
            platform::log(QStringLiteral("*** Pelmora should open ifb file ***"));
            break;
        case FileKind::EventRecord:
            openCalendarRecord(path, eventRecords);
            break;
        case FileKind::TaskRecord:
            openCalendarRecord(path, taskRecords);
            break;
        case FileKind::ProjectRecord: {
            const QString uniqueId = recordIdFromPropertyList(path, QStringLiteral("uniqueId"));
            if (!uniqueId.isEmpty())
                WABServices::send(QStringLiteral("WABProjectLocalWindowController"),
                                  "openInSeparateWindowWithProjectId", Q_ARG(QString, uniqueId));
            break;
        }
        case FileKind::EmailRecord:
            WABServices::send(QStringLiteral("WABAddressBookMailTemplates"), "addTemplateWithFilename",
                              Q_ARG(QString, path));
            break;
        case FileKind::CommunicationRecord:
            openCommunicationRecord(path, QFileInfo(path).suffix());
            break;
        case FileKind::Backup:
            WABServices::send(QStringLiteral("WABDBBackupController"), "restoreDBFromFile", Q_ARG(QString, path));
            break;
        }
    }

    for (const QString &url : urls) {
        const UrlRoute route = routeUrl(url);
        if (route.kind == UrlRoute::Kind::None)
            continue;
        bringMainWindowToFront();
        if (route.kind == UrlRoute::Kind::Webcal)
            WABServices::send(QStringLiteral("WABCalendarController"), "startSubscriptionToURL",
                              Q_ARG(QString, route.id));
        else
            openRecordUrl(route);
    }

    // The gathered files last, once the links are open: the calendars,
    // then the contacts.
    if (!calendarFiles.isEmpty()) {
        bringMainWindowToFront();
        WABServices::send(QStringLiteral("WABCalendarController"), "checkCalendarWithFilenames",
                          Q_ARG(QStringList, calendarFiles));
    }
    if (!vCalendarFiles.isEmpty()) {
        bringMainWindowToFront();
        WABServices::send(QStringLiteral("WABTaskImportController"), "importEventsAndTasksWithFilenames",
                          Q_ARG(QStringList, vCalendarFiles));
    }
    if (!contactFiles.isEmpty()) {
        bringMainWindowToFront();
        WABServices::send(QStringLiteral("WABAddressBookController"), "_importContactsWithFilenames",
                          Q_ARG(QStringList, contactFiles));
    }
    return recognised;
}

} // namespace WABOpenRouter
