#include "WABEventForContactController.h"

#include "WABEventController.h"

#include "WABCategory.h"
#include "WABEventCreation.h"
#include "WABEventDeletion.h"
#include "WABSourceButtons.h"
#include "WABEventForContactQuery.h"
#include "WABEventLocalController.h"
#include "WABEventLocalModel.h"
#include "WABEventLocalWindowController.h"
#include "WABEventTableModel.h"
#include "WABEventColumns.h"
#include "WABEventRowDelegate.h"
#include "WABEventListSort.h"

#include <QHeaderView>

#include "WBRKAttendee.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"

#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QMenu>
#include <QTableView>

namespace {

WBRKEventManager *modelStore()
{
    WABEventLocalModel *model = WABEventLocalModel::sharedInstance();
    return model ? model->eventManager() : nullptr;
}

QList<WBRKEvent *> eventsOf(const QList<QObject *> &records)
{
    QList<WBRKEvent *> events;
    for (QObject *record : records)
        if (auto *event = qobject_cast<WBRKEvent *>(record))
            events << event;
    return events;
}

void registerTabDefaults()
{
    platform::UserDefaults::standardUserDefaults().registerDefaults(
        {{WABEventForContactController::columnsKey, WABEventColumns::registeredColumns()}});
}

} // namespace

WABEventForContactController *WABEventForContactController::sharedInstance()
{
    static QPointer<WABEventForContactController> shared;
    if (!shared)
        shared = new WABEventForContactController({}, qApp);
    return shared;
}

WABEventForContactController::WABEventForContactController(std::function<WBRKEventManager *()> store, QObject *parent)
    : WABContactRecordsTab(
          Kind{WABEventForContactQuery::periodKey,
               columnsKey,
               columnsSizeKey,
               QStringLiteral("EventsStrings"),
               WABEventColumns::identifiers(WABEventColumns::contactColumns()),
               WABEventColumns::keys(WABEventColumns::contactColumns()),
               QStringLiteral("EventDoubleActionIndex"),
               "Add Event",
               "Remove Event",
               "Actions on Events",
               "No event",
               "1 event",
               "%d events",
               QStringLiteral("WABURIEvent"),
               WABCategory::eventCategoryType,
               QStringLiteral("markEventWithLabelActivated:"),
               "All_MASC",
               false,
               true,
               false},
          parent)
    , m_store(store ? std::move(store) : std::function<WBRKEventManager *()>(modelStore))
{
    registerTabDefaults();
    setStoreAccess(std::function<WBRKEventManager *()>([this] { return this->store(); }),
                   &WABEventForContactQuery::events);
}

WBRKEventManager *WABEventForContactController::store() const
{
    return m_store ? m_store() : nullptr;
}

WABEventLocalController *WABEventForContactController::pane() const
{
    return m_pane ? m_pane() : WABEventController::sharedInstance()->listController();
}

QString WABEventForContactController::quickEditedId() const
{
    // The events pane's details show the quick-edited event; a pane not
    // made yet edits none.
    const WABEventLocalController *events = m_pane ? m_pane() : WABEventController::sharedInstance()->madeListController();
    return events ? events->quickEditedId() : QString();
}

bool WABEventForContactController::rowTakesDoubleClick(const QObject *record) const
{
    const auto *event = qobject_cast<const WBRKEvent *>(record);
    const QString edited = quickEditedId();
    return !event || edited.isEmpty() || edited != event->uniqueId();
}

QList<WBRKEvent *> WABEventForContactController::arrangedEvents() const
{
    return eventsOf(arrangedRecords());
}

QList<WBRKEvent *> WABEventForContactController::selectedEvents() const
{
    return eventsOf(selectedRecords());
}

platform::ArrangedObjectsModel *WABEventForContactController::makeRows(platform::ArrayController *records, QTableView *table)
{
    auto *rows = new WABEventTableModel(records, table, WABEventColumns::contactColumns());
    auto *cells = new WABEventRowDelegate(rows->columnIdentifiers(), table);
    cells->setQuickEditedId([this] { return quickEditedId(); });
    cells->setInvitationInformativeKey(QStringLiteral("Only the organizer person can modify this event."));
    // The tab's flags always show the event's category colour.
    cells->setFlagsAlwaysColoured(true);
    table->setItemDelegate(cells);
    WABSourceButtons::watch(
        table, [identifiers = rows->columnIdentifiers()](int column) { return identifiers.value(column); },
        [this](int row) { return arrangedEvents().value(row); },
        [this](WBRKEvent *source) { WABEventLocalWindowController::sharedInstance()->openEvent(source, store()); });
    return rows;
}

QWidget *WABEventForContactController::displayView()
{
    QWidget *view = WABContactRecordsTab::displayView();
    const platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    records()->setSortDescriptors(
        WABEventListSort::contactRules().unarchived(defaults.dataForKey(WABEventListSort::contactDescriptorsKey)));
    return view;
}

void WABEventForContactController::applicationIsTerminating()
{
    stopObservingSaves();
    if (!tableView())
        return;
    if (!records()->sortDescriptors().isEmpty())
        platform::UserDefaults::standardUserDefaults().setObject(
            WABEventListSort::contactRules().archived(records()->sortDescriptors()),
            WABEventListSort::contactDescriptorsKey);
    saveColumns();
}

void WABEventForContactController::arrangeColumns(QHeaderView *header)
{
    QList<WABTableColumns::Column> columns;
    for (const WABEventColumns::Column &column : WABEventColumns::contactColumns())
        columns << column.column;
    arrangeColumnsOf(header, columns);
    WABEventListSort::installKeyOrders(records());
    // A click on a column's header sorts by it, a second one reverses.
    header->setSectionsClickable(true);
    connect(header, &QHeaderView::sectionClicked, this,
            [this, identifiers = WABEventColumns::identifiers(WABEventColumns::contactColumns())](int logical) {
                records()->setSortDescriptors(
                    WABEventListSort::contactRules().afterClick(records()->sortDescriptors(), identifiers.value(logical)));
            });
}

bool WABEventForContactController::columnMayHide(const QString &identifier) const
{
    return WABEventColumns::columnShouldHide(identifier);
}

QStringList WABEventForContactController::defaultColumnsFrom(const QStringList &identifiers) const
{
    return WABEventColumns::resetToDefaults(identifiers);
}

void WABEventForContactController::addEventWithContacts(const QStringList &contactIds)
{
    const WABEventCreation::Span span = WABEventCreation::nextWholeHour(QDateTime::currentDateTime());
    QVariantMap options;
    options.insert(kWABEventWindowControllerEventManager, QVariant::fromValue<QObject *>(store()));
    options.insert(kWABEventWindowControllerSetAttendees, attendeeValues(contactIds));
    options.insert(kWABEventWindowControllerSetStartDate, span.start);
    options.insert(kWABEventWindowControllerSetEndDate, span.end);
    WABEventLocalWindowController::sharedInstance()->editEventWithOptions(nullptr, options);
}

WABCalendarBrowser *WABEventForContactController::moduleList() const
{
    return pane();
}

QObject *WABEventForContactController::calendarStore() const
{
    return store();
}

void WABEventForContactController::saveStore()
{
    WABEventLocalModel *model = WABEventLocalModel::sharedInstance();
    saveThroughModel(model, model ? model->eventManager() : nullptr, store());
}

void WABEventForContactController::removeSelected()
{
    WABEventLocalController *events = pane();
    const QList<WBRKEvent *> selected = selectedEvents();
    if (!events || selected.isEmpty())
        return;
    if (events->deletion().removeEvents(selected, true) == 0)
        return;
    clearRecords();
    if (WBRKEventManager *manager = store())
        manager->saveToArchive();
    refetch();
}

void WABEventForContactController::editSelected()
{
    if (WABEventLocalController *events = pane())
        events->editEvents(selectedEvents(), true);
}

void WABEventForContactController::openSelected()
{
    WABEventLocalWindowController::sharedInstance()->openEvents(selectedEvents(), store());
}

std::unique_ptr<QMimeData> WABEventForContactController::dragData(const QList<QObject *> &records) const
{
    const bool oneFilePerEvent
        = platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("DesktopSingleEventFile")) != 0;
    return calendarDragData(records, oneFilePerEvent, text("Event"), text("Events"), QStringLiteral("WABUIDEvent"),
                            QByteArrayLiteral("WABEventLocalController"));
}

bool WABEventForContactController::validateDrop(const QMimeData *data, const QObject *dragSource) const
{
    return WABContactRecordsTab::validateDrop(data, dragSource);
}

int WABEventForContactController::acceptDrop(const QMimeData *data)
{
    WBRKEventManager *events = store();
    if (!events)
        return 0;
    const int changed = addShownContactsAsAttendees(
        data, events->managedObjectContext(), events->primaryStore(),
        [](WBRKAttendee *attendee, WBRKCalendarElement *element) {
            attendee->setEvent(qobject_cast<WBRKEvent *>(element));
        });
    if (changed > 0)
        saveStore();
    return changed;
}
