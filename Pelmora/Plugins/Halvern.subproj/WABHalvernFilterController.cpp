#include "WABHalvernFilterController.h"

#include "WABHalvernArtwork.h"
#include "WABHalvernDefaults.h"
#include "WABHalvernModel.h"
#include "WABSHCategoryController.h"

#include "WABArrayController.h"
#include "WABCategoryShared.h"
#include "WABListDisplay.h"
#include "WABSharedFilterGroups.h"
#include "WABTaskSourceListRowDelegate.h"
#include "WBRKAttendee.h"
#include "WBRKEvent.h"
#include "WBRKEventGroup.h"
#include "WBRKManagedObjectContext.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WTKEnhancedCalendarView.h"
#include "WABHalvernStrings.h"

#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QTableView>

namespace {

using platform::defaults;

std::optional<WABTaskSourceRows::Contact> localContact(const QString &id)
{
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    const auto person = std::dynamic_pointer_cast<WCKPerson>(book ? book->recordForUniqueId(id) : nullptr);
    if (!person)
        return std::nullopt;
    return WABTaskSourceRows::Contact{person->isCompany() ? person->displayOrgNameWithFullName()
                                                          : person->displayFullNameWithOrgName(),
                                      person->isCompany()};
}

} // namespace

WABHalvernFilterController::WABHalvernFilterController(QObject *parent)
    : WABEventFilterController(parent)
{
    defaults().registerDefaults({{WABHalvernDefaults::showAttendeesFilter, true},
                                 {WABHalvernDefaults::showCategoriesFilter, true}});
}

WABHalvernFilterController::~WABHalvernFilterController() = default;

QString WABHalvernFilterController::periodIndexKey() const
{
    return WABHalvernDefaults::periodIndex;
}

void WABHalvernFilterController::applicationIsStarting()
{
    if (!m_connected) {
        m_connected = true;
        auto *rows = new WABTaskSourceListRowDelegate(
            [this](WABTaskSourceRows::RowImage image, const QString &reference) -> QImage {
                using WABTaskSourceRows::RowImage;
                const QImage leaf = WABHalvernArtwork::image(WABHalvernArtwork::Mono16Halvern);
                switch (image) {
                case RowImage::All:
                case RowImage::SmartFilter:
                    return leaf;
                case RowImage::NoCategory:
                    return WABCategoryShared::noneCategoryImage();
                case RowImage::CategoryDot: {
                    QColor color(Qt::gray);
                    if (m_eventModel)
                        for (const WABSHCategoryController::Category &category :
                             m_eventModel->categoryController()->categories())
                            if (category.uniqueId == reference && category.color.isValid())
                                color = category.color;
                    color.setAlphaF(0.9f);
                    return WABListDisplay::labelOnImage(leaf, color, true);
                }
                default:
                    return {};
                }
            },
            filterTableView());
        // The categories of a peer are its own, not the user's.
        rows->setHeadingText(3, halvernText("SHARED CATEGORIES"));
        // Person and company rows carry the button that opens their contact.
        rows->setRowButtonAction([this](QObject *sender) { clickActionActivated(sender); });
        filterTableView()->setItemDelegate(rows);
        connect(filterArrayController(), &platform::ArrayController::selectionChanged, this,
                &WABHalvernFilterController::groupPredicateChanged);
    }
    WABEventFilterController::applicationIsStarting();
}

void WABHalvernFilterController::setupEventFilterNodesWithModel(WABHalvernModel *model)
{
    // The same store shown again: its groups are there already.
    if (model && model == m_eventModel && model->calendarStore() == m_store && context()) {
        setupEventsAndFilters();
        return;
    }
    // The groups of the peer shown before live in that peer's store.
    forgetFilterNodes();
    m_store = model ? model->calendarStore() : nullptr;
    m_eventModel = model;
    setModel(model);
    if (!model || !context())
        return;
    setupFilterNodes();
    setupEventsAndFilters();
}

void WABHalvernFilterController::scheduleRefresh()
{
    m_refresh.schedule();
}

void WABHalvernFilterController::setupEventsAndFilters()
{
    if (!m_eventModel || !context())
        return;
    const QList<WBRKEvent *> events = m_fetched ? m_fetched() : QList<WBRKEvent *>();
    WABSharedFilterGroups::Input input;
    input.showCategories = defaults().boolForKey(WABHalvernDefaults::showCategoriesFilter);
    input.showAttendees = defaults().boolForKey(WABHalvernDefaults::showAttendeesFilter);
    for (const WABSHCategoryController::Category &category : m_eventModel->categoryController()->categories())
        input.sharedCategories << WABSharedFilterGroups::Category{category.uniqueId, category.name};
    input.contact = localContact;
    input.noCategoryName = halvernText("No Category");
    input.unknownPersonName = halvernText("Unknown person");
    for (WBRKEvent *event : events) {
        WABSharedFilterGroups::Record item;
        item.primaryCategoryId = event->primaryCategoryId();
        for (WBRKAttendee *attendee : event->showAttendees())
            if (!attendee->uniqueId().isEmpty())
                item.attendeeIds << attendee->uniqueId();
        input.records << item;
    }
    if (auto *all = qobject_cast<WBRKEventGroup *>(baseRows().all))
        all->setNbElements(int(events.size()));
    WBRKEventGroup *selected = selectedGroup();
    WABApplyEventSourceRows(context(), inMemoryStore(), WABSharedFilterGroups::build(input), m_sections);
    context()->processPendingChanges();
    if (isAllMode())
        setupAllAndFilters();
    else
        setupPeriodAndFilters();
    WABFilterRowsSelection::refetchKeepingSelection(filterArrayController(), selected);
    Q_EMIT groupPredicateChanged();
}

QList<WBRKEventGroup *> WABHalvernFilterController::groups() const
{
    return WABFilterRowsSelection::rows<WBRKEventGroup>(filterArrayController());
}

WBRKEventGroup *WABHalvernFilterController::selectedGroup() const
{
    return WABFilterRowsSelection::selected<WBRKEventGroup>(filterArrayController());
}

bool WABHalvernFilterController::selectGroup(WBRKEventGroup *group)
{
    return WABFilterRowsSelection::select(filterArrayController(), group);
}

void WABHalvernFilterController::calendarPeriodModeDidChange(const QString &mode)
{
    if (!m_eventModel)
        return;
    switchPeriodMode(mode, {m_eventModel->lastCalendarDate(), m_eventModel->lastWeekCalendarDate(),
                            m_eventModel->lastMonthCalendarDate()},
                     periodIndexKey());
}

void WABHalvernFilterController::showAttendeesFilterActivated()
{
    defaults().setBool(!defaults().boolForKey(WABHalvernDefaults::showAttendeesFilter),
                       WABHalvernDefaults::showAttendeesFilter);
    setupEventsAndFilters();
}

void WABHalvernFilterController::showCategoriesFilterActivated()
{
    defaults().setBool(!defaults().boolForKey(WABHalvernDefaults::showCategoriesFilter),
                       WABHalvernDefaults::showCategoriesFilter);
    setupEventsAndFilters();
}

void WABHalvernFilterController::doubleActionActivated(QObject *sender)
{
    Q_UNUSED(sender)
    // The contact windows open nothing for an id no contact has (a
    // category row's, an unknown person's).
    openRowContact(selectedGroup());
}
