#include "WABMosswickFilterController.h"

#include "WABMosswickArtwork.h"
#include "WABMosswickDefaults.h"
#include "WABMosswickModel.h"
#include "WABSHCategoryController.h"

#include "WABArrayController.h"
#include "WABBasicProtocol.h"
#include "WABCategoryShared.h"
#include "WABListDisplay.h"
#include "WABSharedFilterGroups.h"
#include "WABSourceRowsApply.h"
#include "WABTaskSourceListRowDelegate.h"
#include "WBRKAttendee.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKRemoteTodoManager.h"
#include "WBRKTodo.h"
#include "WBRKTodoSmartGroup.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WTKEnhancedCalendarView.h"
#include "WABMosswickStrings.h"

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

WABMosswickFilterController::WABMosswickFilterController(QObject *parent)
    : WABTaskFilterController(parent)
{
}

WABMosswickFilterController::~WABMosswickFilterController() = default;

QImage WABMosswickFilterController::labelOnTask(const QColor &color)
{
    QColor dot = color.isValid() ? color : QColor(Qt::gray);
    dot.setAlphaF(0.9f);
    return WABListDisplay::labelOnImage(WABMosswickArtwork::image(WABMosswickArtwork::All16Mosswick), dot, true);
}

void WABMosswickFilterController::applicationIsStarting()
{
    if (!m_connected) {
        m_connected = true;
        auto *rows = new WABTaskSourceListRowDelegate(
            [this](WABTaskSourceRows::RowImage image, const QString &reference) -> QImage {
                using WABTaskSourceRows::RowImage;
                switch (image) {
                case RowImage::All:
                case RowImage::SmartFilter:
                    return WABMosswickArtwork::image(WABMosswickArtwork::All16Mosswick);
                case RowImage::NoCategory:
                    return WABCategoryShared::noneCategoryImage();
                case RowImage::CategoryDot: {
                    QColor color;
                    if (m_taskModel)
                        for (const WABSHCategoryController::Category &category :
                             m_taskModel->categoryController()->categories())
                            if (category.uniqueId == reference)
                                color = category.color;
                    return labelOnTask(color);
                }
                default:
                    return {};
                }
            },
            filterTableView());
        // The categories of a peer are its own, not the user's.
        rows->setHeadingText(3, mosswickText("SHARED CATEGORIES"));
        // Person and company rows carry the button that opens their contact.
        rows->setRowButtonAction([this](QObject *sender) { clickActionActivated(sender); });
        filterTableView()->setItemDelegate(rows);
        connect(filterArrayController(), &platform::ArrayController::selectionChanged, this,
                &WABMosswickFilterController::groupPredicateChanged);
    }
    WABTaskFilterController::applicationIsStarting();
}

void WABMosswickFilterController::setupTaskFilterNodesWithModel(WABMosswickModel *model)
{
    // The same store shown again: its groups are there already.
    if (model && model == m_taskModel && model->calendarStore() == m_store && context()) {
        setupTasksAndFilters();
        return;
    }
    // The groups of the peer shown before live in that peer's store.
    forgetFilterNodes();
    m_store = model ? model->calendarStore() : nullptr;
    m_taskModel = model;
    setModel(model);
    if (!model || !context())
        return;
    setupFilterNodes();
    setupTasksAndFilters();
}

void WABMosswickFilterController::scheduleRefresh()
{
    m_refresh.schedule();
}

void WABMosswickFilterController::setupTasksAndFilters()
{
    if (!m_taskModel || !context())
        return;
    const QList<WBRKTodo *> tasks = m_fetched ? m_fetched() : QList<WBRKTodo *>();
    WABSharedFilterGroups::Input input;
    input.showCategories = defaults().boolForKey(WABMosswickDefaults::showCategoriesFilter);
    input.showAttendees = defaults().boolForKey(WABMosswickDefaults::showAttendeesFilter);
    for (const WABSHCategoryController::Category &category : m_taskModel->categoryController()->categories())
        input.sharedCategories << WABSharedFilterGroups::Category{category.uniqueId, category.name};
    input.contact = localContact;
    input.noCategoryName = mosswickText("No Category");
    input.unknownPersonName = mosswickText("Unknown person");
    for (WBRKTodo *task : tasks) {
        WABSharedFilterGroups::Record item;
        item.primaryCategoryId = task->primaryCategoryId();
        for (WBRKAttendee *attendee : task->showAttendees())
            if (!attendee->uniqueId().isEmpty())
                item.attendeeIds << attendee->uniqueId();
        input.records << item;
    }
    if (auto *all = qobject_cast<WBRKTodoGroup *>(baseRows().all))
        all->setNbElements(int(tasks.size()));
    WBRKTodoGroup *selected = selectedGroup();
    WABApplySourceRows(context(), inMemoryStore(), QStringLiteral("TodoSmartGroup"),
                       WABSharedFilterGroups::build(input), m_sections, this);
    context()->processPendingChanges();
    if (isAllMode())
        setupAllAndFilters();
    else
        setupPeriodAndFilters();
    WABFilterRowsSelection::refetchKeepingSelection(filterArrayController(), selected);
    Q_EMIT groupPredicateChanged();
}

QList<WBRKTodoGroup *> WABMosswickFilterController::groups() const
{
    return WABFilterRowsSelection::rows<WBRKTodoGroup>(filterArrayController());
}

WBRKTodoGroup *WABMosswickFilterController::selectedGroup() const
{
    return WABFilterRowsSelection::selected<WBRKTodoGroup>(filterArrayController());
}

bool WABMosswickFilterController::selectGroup(WBRKTodoGroup *group)
{
    return WABFilterRowsSelection::select(filterArrayController(), group);
}

void WABMosswickFilterController::calendarPeriodModeDidChange(const QString &mode)
{
    if (!m_taskModel)
        return;
    if (mode == kWTKEnhancedCalendarAllMode) {
        if (refController())
            refController()->setFetchPredicate(prepareAllFetchPredicate(), true);
        return;
    }
    WTKEnhancedCalendarView *calendar = calendarView();
    calendar->clearPeriodeCalendarDate();
    if (mode == kWTKEnhancedCalendarMonthMode)
        calendar->setCalendarDate(m_taskModel->lastMonthCalendarDate());
    else if (mode == kWTKEnhancedCalendarWeekMode)
        calendar->setCalendarDate(m_taskModel->lastWeekCalendarDate());
    else if (mode == kWTKEnhancedCalendarDayMode)
        calendar->setCalendarDate(m_taskModel->lastCalendarDate());
    calendar->update();
}

void WABMosswickFilterController::showAttendeesFilterActivated()
{
    defaults().setBool(!defaults().boolForKey(WABMosswickDefaults::showAttendeesFilter),
                       WABMosswickDefaults::showAttendeesFilter);
    setupTasksAndFilters();
}

void WABMosswickFilterController::showCategoriesFilterActivated()
{
    defaults().setBool(!defaults().boolForKey(WABMosswickDefaults::showCategoriesFilter),
                       WABMosswickDefaults::showCategoriesFilter);
    setupTasksAndFilters();
}

void WABMosswickFilterController::doubleActionActivated(QObject *sender)
{
    Q_UNUSED(sender)
    // The contact windows open nothing for an id no contact has (a
    // category row's, an unknown person's).
    openRowContact(selectedGroup());
}
