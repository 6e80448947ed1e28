#include "WCLKRecordPickers.h"

#include "WBRKCalendarConstants.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodoManager.h"
#include "WCLKCalendarDrag.h"
#include "WCLKStrings.h"
#include "WTKRecordPicker.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/ArrayController.h"
#include "platform/ui/PasteboardTypes.h"

#include <QCoreApplication>

namespace WCLKPickerTypes {

void registerTypes()
{
    static const bool registered = [] {
        WCLKCalendarDrag::registerTypes();
        struct Entry { const char *name; const char *mime; };
        const Entry entries[] = {
            {kTaskUids, "application/x-pelmora-task-uids-picker"},
            {kTaskUris, "application/x-pelmora-task-uris-picker"},
            {kEventUids, "application/x-pelmora-event-uids-picker"},
            {kEventUris, "application/x-pelmora-event-uris-picker"},
            {kUidTask, "application/x-pelmora-uid-task"},
        };
        for (const Entry &e : entries)
            platform::registerPasteboardType({QString::fromLatin1(e.name), QString::fromLatin1(e.mime), 256 * 1024});
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace WCLKPickerTypes

namespace {

WTKRecordPickerSetup setupFor(bool event)
{
    using namespace WCLKPickerTypes;
    registerTypes();
    WTKRecordPickerSetup setup;
    setup.searchKeyPath = kWBRKSummaryProperty;
    if (event) {
        setup.columnKeyPaths = {kWBRKSummaryProperty, kWBRKDTStartProperty};
        setup.columnTitles = {WCLKLocalized("Event Title"), WCLKLocalized("Start")};
        setup.sortKey = kWBRKDTStartProperty;
        setup.ascending = false;
        setup.uidTypes = {QString::fromLatin1(kEventUids), QString::fromLatin1(WCLKCalendarDrag::kUidEventType)};
        setup.uriTypes = {QString::fromLatin1(kEventUris), QString::fromLatin1(WCLKCalendarDrag::kUriEventType)};
        setup.listKey = QStringLiteral("pickerEventTableView");
    } else {
        setup.columnKeyPaths = {kWBRKSummaryProperty, kWBRKDueProperty};
        setup.columnTitles = {WCLKLocalized("Task Title"), WCLKLocalized("Due Date")};
        setup.sortKey = kWBRKSummaryProperty;
        setup.uidTypes = {QString::fromLatin1(kTaskUids), QString::fromLatin1(kUidTask)};
        setup.uriTypes = {QString::fromLatin1(kTaskUris), QString::fromLatin1(WCLKCalendarDrag::kUriTaskType)};
        setup.listKey = QStringLiteral("pickerTaskTableView");
    }
    return setup;
}

} // namespace

WCLKRecordPickerCore::WCLKRecordPickerCore(Kind kind, QObject *parent)
    : QObject(parent)
    , m_picker(new WTKRecordPicker(setupFor(kind == Kind::Event), this))
{
    // A double-clicked record opens in a window of its own, through the
    // program's window controller of its kind; without one (as in the
    // reminder helper) nothing opens.
    const bool event = kind == Kind::Event;
    connect(m_picker, &WTKRecordPicker::recordActivated, this, [event](QObject *record) {
        QObject *windows = platform::ClassRegistry::sharedInstance(
            event ? QStringLiteral("WABEventLocalWindowController") : QStringLiteral("WABTaskLocalWindowController"));
        if (windows)
            QMetaObject::invokeMethod(windows, event ? "openInSeparateWindowWithEvent" : "openInSeparateWindowWithTask",
                                      Qt::DirectConnection, Q_ARG(QObject *, record));
    });
}

QWidget *WCLKRecordPickerCore::pickerView() const
{
    return m_picker->view();
}

void WCLKRecordPickerCore::setStore(WBRKElementStore *store)
{
    platform::ManagedObjectContext *context = store ? store->managedObjectContext() : nullptr;
    platform::ArrayController *controller = m_picker->arrayController();
    if (m_context)
        disconnect(m_context, nullptr, this, nullptr);
    m_context = context;
    controller->setManagedObjectContext(context);
    if (!context) {
        controller->setContent({});
        return;
    }
    controller->setEntityName(store->entityName());
    controller->fetchWithRequest(controller->defaultFetchRequest(), false, nullptr);
    // Records made or deleted later (in a window, by an import, a sync)
    // come and go in the list: one fetch on the next pass of the loop for
    // a run of changes. A changed record shows its new values as it is.
    connect(context, &platform::ManagedObjectContext::objectsDidChange, this,
            [controller](const platform::ContextNotification &change) {
                if (!change.insertedObjectIDs.isEmpty() || !change.deletedObjectIDs.isEmpty())
                    controller->fetch();
            });
}

WCLKTaskPicker::WCLKTaskPicker(QObject *parent)
    : WCLKRecordPickerCore(Kind::Task, parent)
{
}

WCLKTaskPicker *WCLKTaskPicker::sharedInstance()
{
    static QPointer<WCLKTaskPicker> shared;
    if (!shared)
        shared = new WCLKTaskPicker(QCoreApplication::instance());
    return shared;
}

void WCLKTaskPicker::setTodoManager(WBRKTodoManager *manager)
{
    m_manager = manager;
    setStore(manager);
}

WCLKEventPicker::WCLKEventPicker(QObject *parent)
    : WCLKRecordPickerCore(Kind::Event, parent)
{
}

WCLKEventPicker *WCLKEventPicker::sharedInstance()
{
    static QPointer<WCLKEventPicker> shared;
    if (!shared)
        shared = new WCLKEventPicker(QCoreApplication::instance());
    return shared;
}

void WCLKEventPicker::setEventManager(WBRKEventManager *manager)
{
    m_manager = manager;
    setStore(manager);
}
