#include "WABComCenterCommands.h"

#include "WABProject.h"
#include "WABRecordMenus.h"

#include "WCMKCalendarRecords.h"
#include "WCMKCoreDocument.h"
#include "WCMKCoreRecord.h"
#include "WCMKRecordEditionController.h"
#include "WFKStringAdditions.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/ui/Alert.h"

#include <QHash>
#include <QMetaObject>

#include <algorithm>
#include <QTime>
#include <QTimeZone>

namespace WABComCenterCommands {

namespace {

QString kindWord(const QString &bindingKey)
{
    static const QHash<QString, QString> words{
        {QStringLiteral("calls"), QStringLiteral("phone call ")}, {QStringLiteral("emails"), QStringLiteral("email ")},
        {QStringLiteral("documents"), QStringLiteral("mailing ")}, {QStringLiteral("faxes"), QStringLiteral("fax ")},
        {QStringLiteral("chats"), QStringLiteral("chat ")},       {QStringLiteral("sms"), QStringLiteral("SMS ")},
    };
    return words.value(bindingKey);
}

QString title(const char *head, const QString &bindingKey, int recordCount, const QString &stringsTable)
{
    const QString key = QString::fromLatin1(head) + kindWord(bindingKey)
        + (recordCount < 2 ? QStringLiteral("communication") : QStringLiteral("communications"));
    return platform::localizedString(key, stringsTable);
}

} // namespace

Selection selectionOf(const QList<platform::ManagedObject *> &records)
{
    Selection selection;
    selection.count = int(records.size());
    for (platform::ManagedObject *object : records) {
        auto *record = qobject_cast<WCMKCoreRecord *>(object);
        if (!record)
            continue;
        selection.anyOpenable = selection.anyOpenable || record->isOpenable();
        selection.anyEditable = selection.anyEditable || record->isEditable();
        if (records.size() == 1) {
            selection.editable = record->isEditable();
            selection.quickLookable = record->isQuickLookable();
        }
    }
    return selection;
}

bool isCommandEnabled(Command command, const Selection &selection)
{
    switch (command) {
    case Command::AddChat:
    case Command::AddFax:
    case Command::AddMailing:
    case Command::AddCall:
    case Command::AddSms:
        return true;
    case Command::Open:
        return selection.anyOpenable;
    case Command::Edit:
    case Command::Delete:
        return selection.anyEditable;
    case Command::QuickEdit:
        return selection.count == 1 && selection.editable;
    case Command::QuickLook:
        return selection.count == 1 && selection.quickLookable;
    case Command::OpenInSeparateWindow:
    case Command::Print:
    case Command::CreateEvent:
    case Command::CreateTask:
        return selection.count > 0;
    }
    return false;
}

QString commandTitle(Command command)
{
    static const QHash<Command, const char *> titles{
        {Command::Open, "Open"},
        {Command::Edit, "Edit"},
        {Command::QuickEdit, "Quick Edit"},
        {Command::OpenInSeparateWindow, "Open in Separate Window"},
        {Command::AddChat, "New Chat"},
        {Command::AddFax, "New Fax"},
        {Command::AddMailing, "New Mailing"},
        {Command::AddCall, "New Call"},
        {Command::AddSms, "New SMS"},
        {Command::Delete, "Delete"},
        {Command::Print, "Print..."},
        {Command::QuickLook, "Quick Look"},
        {Command::CreateEvent, "Create Event"},
        {Command::CreateTask, "Create Task"},
    };
    return platform::localizedString(titles.value(command), QStringLiteral("ComStrings"));
}

QKeySequence commandShortcut(Command command)
{
    return command == Command::AddSms ? QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_4) : QKeySequence();
}

QObject *createRecordInWindow(const QString &entity, const QStringList &people)
{
    QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABComCenterWindowController"));
    QObject *card = nullptr;
    if (windows && !entity.isEmpty())
        QMetaObject::invokeMethod(windows, "createInSeparateWindow", Q_RETURN_ARG(QObject *, card),
                                  Q_ARG(QString, WFKStringAdditions::uniqueString()), Q_ARG(QString, entity),
                                  Q_ARG(QStringList, people));
    return card;
}

QString entityToAdd(Command command)
{
    switch (command) {
    case Command::AddChat:
        return QStringLiteral("Chat");
    case Command::AddFax:
        return QStringLiteral("Fax");
    case Command::AddMailing:
        return QStringLiteral("Document");
    case Command::AddCall:
        return QStringLiteral("Call");
    case Command::AddSms:
        return QStringLiteral("Sms");
    default:
        return {};
    }
}

Opening openingForRecord(const WCMKCoreRecord *record, qint64 doubleActionIndex, bool optionHeld)
{
    if (!record)
        return Opening::Nothing;
    if (record->isEditable()) {
        switch (doubleActionIndex) {
        case 0:
            return Opening::EditInWindow;
        case 1:
            return Opening::ShowInWindow;
        case 2:
            return Opening::QuickEdit;
        default:
            return Opening::Nothing;
        }
    }
    if (record->isOpenable())
        return optionHeld ? Opening::ShowInWindow : Opening::OpenOutside;
    return Opening::Nothing;
}

Opening openingFromCell(const WCMKCoreRecord *record, bool optionHeld)
{
    if (!record || !record->isOpenable())
        return Opening::Nothing;
    if (qobject_cast<const WCMKCoreDocument *>(record))
        return Opening::FilesMenu;
    return optionHeld ? Opening::ShowInWindow : Opening::OpenOutside;
}

QList<WABProject *> projectsForMenu(const QList<WABProject *> &projects, bool optionHeld)
{
    return WABRecordMenus::projectsForMenu(projects, optionHeld, WABRecordMenus::Boxes::NotArchived);
}

EventTimes newEventTimes(const QDateTime &now)
{
    const QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute()), now.timeZone());
    const QDateTime start = minute.addSecs(3600);
    return {start, start.addSecs(3600)};
}

QString newEventTitle(const QString &bindingKey, int recordCount, const QString &stringsTable)
{
    return title("New appointment from ", bindingKey, recordCount, stringsTable);
}

QString newTaskTitle(const QString &bindingKey, int recordCount, const QString &stringsTable)
{
    return title("New task from ", bindingKey, recordCount, stringsTable);
}

namespace {

QList<QObject *> asObjects(const QList<platform::ManagedObject *> &records)
{
    QList<QObject *> objects;
    for (platform::ManagedObject *record : records)
        objects << record;
    return objects;
}

} // namespace

QObject *createEvent(const QList<platform::ManagedObject *> &records, const QString &bindingKey, const QDateTime &now)
{
    return createEvent(records, bindingKey, newEventTimes(now));
}

QObject *createEvent(const QList<platform::ManagedObject *> &records, const QString &bindingKey, const EventTimes &times,
                     const QString &stringsTable)
{
    if (records.isEmpty())
        return nullptr;
    return WCMKCalendarRecords::createEvent(asObjects(records),
                                            newEventTitle(bindingKey, int(records.size()), stringsTable), times.start,
                                            times.end);
}

QObject *createTask(const QList<platform::ManagedObject *> &records, const QString &bindingKey, const QDateTime &now,
                    const QString &stringsTable)
{
    if (records.isEmpty())
        return nullptr;
    return WCMKCalendarRecords::createTask(asObjects(records),
                                           newTaskTitle(bindingKey, int(records.size()), stringsTable), now);
}

bool deleteRecords(const QList<platform::ManagedObject *> &objects, QWidget *parent,
                   const std::function<void(const QList<WCMKCoreRecord *> &)> &beforeDeleting)
{
    QList<WCMKCoreRecord *> records;
    QList<QObject *> asObjects;
    // Every selected record goes, e-mails too (their messages move to the
    // mail client's trash): the command is offered once any of them is
    // editable, and the Delete key deletes whatever the list holds selected.
    for (platform::ManagedObject *object : objects) {
        if (auto *record = qobject_cast<WCMKCoreRecord *>(object)) {
            records << record;
            asObjects << record;
        }
    }
    if (records.isEmpty())
        return false;
    platform::AlertRequest request;
    request.messageText = records.size() == 1
                              ? platform::localizedString(QStringLiteral("Delete this communication?"), QStringLiteral("ComStrings"))
                              : platform::localizedString(QStringLiteral("Delete these %1 communications?"), QStringLiteral("ComStrings"))
                                    .arg(records.size());
    request.informativeText = platform::localizedString(QStringLiteral("This cannot be undone."), QStringLiteral("ComStrings"));
    request.buttons = {platform::localizedString(QStringLiteral("Delete"), QStringLiteral("ComStrings")),
                       platform::localizedString(QStringLiteral("Cancel"), QStringLiteral("ComStrings"))};
    if (platform::Alert::run(request, parent).button != 0)
        return false;
    // Their windows close without asking: the records are going.
    if (QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABComCenterWindowController")))
        QMetaObject::invokeMethod(windows, "forceClosingWindowsForRecords", Q_ARG(QList<QObject *>, asObjects));
    if (beforeDeleting)
        beforeDeleting(records);
    WCMKRecordEditionController editor;
    editor.deleteRecords(records);
    return true;
}

} // namespace WABComCenterCommands
