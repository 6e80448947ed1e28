#include "WABCalendarBrowser.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>

#include "WABBrowserArtwork.h"
#include "WABHideDetailsButton.h"
#include "WABTypeSelect.h"
#include "WABBrowserGroupView.h"
#include "WABCalendarDetailsViewController.h"
#include "WABCalendarFilterController.h"
#include "WABHBox.h"
#include "WABListAppearance.h"
#include "WABTableColumns.h"
#include "WABMetalButton.h"
#include "WABMetalToggleButton.h"

#include "WABSavedRecords.h"
#include "WCLKCalendarMonthlyView.h"
#include "WCLKDetailsView.h"
#include "WCLKPeriodButtons.h"
#include "WCLKPrintWindowController.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKMetalTextField.h"
#include "WTKPopUpButtonMetalExtensions.h"
#include "WTKTableView.h"
#include "WCLKCardImages.h"
#include "WTKSplitView.h"
#include "WCLKCategoryController.h"
#include "WTKWindowAdditions.h"

#include <numeric>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/ResponderChain.h"

#include <QApplication>
#include <utility>
#include <QMenu>
#include <QScrollBar>
#include <QPainter>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>


WABCalendarBrowser::WABCalendarBrowser(WABBrowserState::Kind kind, QObject *parent)
    : QObject(parent)
    , m_state(kind)
{
}

WABCalendarBrowser::~WABCalendarBrowser()
{
    if (m_arrayController)
        m_arrayController->setMainController(nullptr);
    destroyInterface();
}

void WABCalendarBrowser::destroyInterface()
{
    // The view tree and everything in it go with the main view.
    m_pages.clear();
    delete m_mainView.data();
    m_calendarTabView = nullptr;
    m_tableButton = m_calendarButton = nullptr;
}

void WABCalendarBrowser::setupInterface()
{
    if (m_interfaceBuilt)
        return;
    m_interfaceBuilt = true;
    auto &defaults = platform::UserDefaults::standardUserDefaults();

    m_tableView = makeTableView();
    m_arrayController = makeArrayController();
    m_arrayController->setMainController(this);

    m_mainView = new WTKSplitView;
    m_mainView->setGeometry(236, 0, 501, 528);
    m_mainView->setNMNoSplitter(true);
    m_mainView->setDirection(2);
    m_mainView->setVertical(true);

    m_middleSplitView = new WTKSplitView(m_mainView);
    m_middleSplitView->setGeometry(0, 0, 198, 528);
    m_middleSplitView->setNMBlankSplitter(true);
    m_middleSplitView->setDirection(1);
    m_mainView->addWidget(m_middleSplitView);

    auto *dataView = new QWidget(m_middleSplitView);
    auto *dataLayout = new QVBoxLayout(dataView);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->setSpacing(0);
    m_middleSplitView->addWidget(dataView);

    m_hbox = new WABHBox;
    m_hbox->setFixedHeight(22);
    m_hbox->setDrawBackground(true);
    auto addToBar = [this](QWidget *button) {
        button->setParent(m_hbox);
        button->move(button->x(), 2);
    };
    m_addButton = WABMetalButton::addMetalButton().release();
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setEnabled(false);
    connect(m_addButton, &QAbstractButton::clicked, this, [this] { addButtonActivated(); });
    addToBar(m_addButton);
    if (defaults.boolForKey(QStringLiteral("3.8_RemoveButtonEnabled"))) {
        m_removeButton = WABMetalButton::removeMetalButton().release();
        m_removeButton->setEnabled(false);
        connect(m_removeButton, &QAbstractButton::clicked, this, [this] { removeButtonActivated(); });
        addToBar(m_removeButton);
    }
    m_actionsButton = WTKPopUpButtonMetalExtensions::actionsMetalButton().release();
    addToBar(m_actionsButton);
    addCustomButtons();
    m_searchFoundTextField = new WTKMetalTextField(m_hbox);
    m_searchFoundTextField->setGeometry(74, 1, 190, 20);
    m_searchFoundTextField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_searchFoundTextField->setTextInteractionFlags(Qt::NoTextInteraction);
    m_hbox->layoutViews();

    m_tableView->setParent(nullptr);
    // The browser answers the list's questions and its menu validation.
    if (auto *table = qobject_cast<WTKTableView *>(m_tableView))
        table->setDelegate(this);
    m_groupView = new WABBrowserGroupView(QStringLiteral("No Title"));
    if (hasCalendarPages()) {
        m_calendarTabView = new QStackedWidget;
        m_calendarTabView->addWidget(m_tableView);
        for (const CalendarPage &page : makeCalendarPages()) {
            addPageView(page);
            // A month view's Previous, Today and Next move the navigation
            // calendar, which the view follows.
            if (auto *month = qobject_cast<WCLKCalendarMonthlyView *>(page.view)) {
                WCLKPeriodButtons *buttons = month->periodButtons();
                connect(buttons, &WCLKPeriodButtons::previousActivated, this, [this] { previousMonth(nullptr); });
                connect(buttons, &WCLKPeriodButtons::todayActivated, this, [this] { todayActivated(nullptr); });
                connect(buttons, &WCLKPeriodButtons::nextActivated, this, [this] { nextMonth(nullptr); });
            }
        }
        m_groupView->setContentView(m_calendarTabView);
        m_tableButton = WABMetalToggleButton::tableMetalButton().release();
        m_tableButton->setObjectName(QStringLiteral("tableButton"));
        m_tableButton->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "List"));
        m_tableButton->lockMouseDown(true);
        m_tableButton->setChecked(true);
        connect(m_tableButton, &QAbstractButton::clicked, this, [this] { tableButtonActivated(); });
        m_calendarButton = WABMetalToggleButton::calendarMetalButton().release();
        m_calendarButton->setObjectName(QStringLiteral("calendarButton"));
        m_calendarButton->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Calendar"));
        connect(m_calendarButton, &QAbstractButton::clicked, this, [this] { calendarButtonActivated(); });
        m_groupView->addLeftButton(m_tableButton);
        m_groupView->addLeftButton(m_calendarButton);
    } else {
        m_groupView->setContentView(m_tableView);
    }

    QToolButton *hideDetails = WABHideDetailsButton::make();
    hideDetails->setObjectName(QStringLiteral("WABHideDetailsButton"));
    connect(hideDetails, &QAbstractButton::clicked, this, [this] { showHideDetailsActivated(); });
    m_hideDetailsButton = hideDetails;
    m_groupView->addRightButton(m_hideDetailsButton);
    addRightButtons();

    m_statusSegmentControl = new WTKFilterSegmentedControl;
    const QList<std::pair<QString, int>> segments = statusSegments();
    m_statusSegmentControl->setSegmentCount(segments.size());
    for (qsizetype i = 0; i < segments.size(); ++i) {
        m_statusSegmentControl->setLabel(segments[i].first, i);
        m_statusSegmentControl->setWidth(segments[i].second, i);
    }
    m_statusSegmentControl->setSelectedSegment(0);
    m_statusSegmentControl->setFixedWidth(m_statusSegmentControl->segmentsWidth() + 2);
    connect(m_statusSegmentControl, &WTKFilterSegmentedControl::activated, this,
            [this] { statusSegmentControlActivated(m_statusSegmentControl); });
    m_groupView->setHeaderView(m_statusSegmentControl);

    dataLayout->addWidget(m_groupView, 1);
    dataLayout->addWidget(m_hbox);
    applyState();
}

void WABCalendarBrowser::addPageView(CalendarPage page)
{
    m_calendarTabView->addWidget(page.view);
    page.setLocked(true);
    m_pages << page;
}

void WABCalendarBrowser::performDoubleAction(qint64 action)
{
    switch (action) {
    case 0:
        edit(nullptr);
        break;
    case 1:
        openInSeparateWindow(nullptr);
        break;
    case 2:
        quickEdit(nullptr);
        break;
    default:
        break;
    }
}

const WCLKCategoryController *WABCalendarBrowser::categoryController() const
{
    return dynamic_cast<const WCLKCategoryController *>(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABCategoryController")));
}

const WABCalendarBrowser::CalendarPage *WABCalendarBrowser::calendarPage(int page) const
{
    return page >= 1 && page <= m_pages.size() ? &m_pages[page - 1] : nullptr;
}

QWidget *WABCalendarBrowser::pageView(int page) const
{
    if (page == WABBrowserState::TablePage)
        return m_tableView;
    const CalendarPage *calendar = calendarPage(page);
    return calendar ? calendar->view : nullptr;
}

void WABCalendarBrowser::applicationIsStarting()
{
    if (m_arrayController)
        m_arrayController->setFetchPredicate(platform::Predicate::falsePredicate());
}

void WABCalendarBrowser::watchStore(platform::ManagedObjectContext *context)
{
    disconnect(m_storeWatch);
    // A source with a store of its own adds its new records to it: its add
    // button works from now on.
    if (m_addButton)
        m_addButton->setEnabled(context != nullptr);
    if (!context)
        return;
    m_storeWatch = connect(context, &platform::ManagedObjectContext::didSave, this,
                           [this](const platform::ContextNotification &saved) {
                               const QString entity = m_arrayController ? m_arrayController->entityName() : QString();
                               const SaveEffect effect = WABSavedRecords::listEffect(saved, entity);
                               if (effect == SaveEffect::Expand)
                                   refetchPeriod();
                               else if (effect == SaveEffect::Fetch && m_periodSet)
                                   fetch();
                               else if (effect == SaveEffect::Rearrange && m_arrayController)
                                   m_arrayController->rearrangeObjects();
                               storeDidSave(saved, effect);
                           });
}

void WABCalendarBrowser::refetchPeriod()
{
    if (!m_periodSet || !m_filterController || !m_arrayController)
        return;
    setFetchPredicate(m_filterController->prepareFetchPredicate(), true);
}

void WABCalendarBrowser::setFilterController(std::unique_ptr<WABCalendarFilterController> controller)
{
    m_filterController = std::move(controller);
    if (m_filterController)
        m_filterController->setRefController(this);
}

QWidget *WABCalendarBrowser::filterView() const
{
    return m_filterController ? m_filterController->filterView() : nullptr;
}

WTKEnhancedCalendarView *WABCalendarBrowser::navigationCalendar() const
{
    return m_filterController ? m_filterController->calendarView() : nullptr;
}

void WABCalendarBrowser::setDetailsViewController(QObject *controller, QWidget *view)
{
    m_detailsController = controller;
    if (view && m_mainView) {
        m_mainView->addWidget(view);
        // In a window too narrow for the list and the pane at their widths,
        // the list gives up its room first; the pane keeps enough for its rows.
        view->setMinimumWidth(detailsMinimumWidth);
    }
    m_detailsViewIsDisplayed = view != nullptr;
    if (!view)
        return;
    applyDetailsViewWidth();
}

QObject *WABCalendarBrowser::trackingDetailsView() const
{
    auto *details = qobject_cast<WABCalendarDetailsViewController *>(m_detailsController.data());
    return details ? details->detailsView() : nullptr;
}

std::optional<QVariantList> WABCalendarBrowser::arrangedObjects() const
{
    return m_arrayController ? std::optional(m_arrayController->arrangedObjects()) : std::nullopt;
}

std::optional<QVariantList> WABCalendarBrowser::selectedObjects() const
{
    return m_arrayController ? std::optional(m_arrayController->selectedObjects()) : std::nullopt;
}

void WABCalendarBrowser::setSelectedObjects(const QVariantList &objects)
{
    if (m_arrayController)
        m_arrayController->setSelectedObjects(objects);
}

void WABCalendarBrowser::setContent(const QVariantList &content)
{
    if (m_arrayController)
        m_arrayController->setContent(content);
}

bool WABCalendarBrowser::fetch()
{
    if (!m_arrayController)
        return false;
    if (m_fetchesHeld) {
        m_fetchWaiting = true;
        return true;
    }
    return m_arrayController->fetch();
}

void WABCalendarBrowser::redisplayMainView()
{
    if (!m_mainView)
        return;
    m_mainView->update();
    for (QWidget *view : m_mainView->findChildren<QWidget *>())
        view->update();
}

void WABCalendarBrowser::releaseFetches()
{
    if (!m_fetchesHeld)
        return;
    m_fetchesHeld = false;
    if (std::exchange(m_fetchWaiting, false))
        fetch();
    fetchesReleased();
}

void WABCalendarBrowser::setFetchPredicate(const platform::Predicate &predicate, bool fetchImmediatly)
{
    if (!m_arrayController)
        return;
    m_periodSet = true;
    m_arrayController->setFetchPredicate(predicate, fetchImmediatly);
    // An immediate predicate asks for its fetch at once (once released,
    // while fetches are held).
    if (fetchImmediatly)
        WABCalendarBrowser::fetch();
}

void WABCalendarBrowser::setAffectedStores(const QList<platform::PersistentStore *> &stores)
{
    m_affectedStores = stores;
}

std::optional<QList<platform::PersistentStore *>> WABCalendarBrowser::affectedStores() const
{
    return m_affectedStores;
}

void WABCalendarBrowser::arrayControllerContentDidChange(WABArrayController *, const QVariantList &content)
{
    m_matching.clear();
    m_matchingInOrder.clear();
    m_matching.reserve(content.size());
    m_matchingInOrder.reserve(content.size());
    for (const QVariant &record : content) {
        QObject *object = record.value<QObject *>();
        if (!object)
            continue;
        const qsizetype before = m_matching.size();
        m_matching.insert(object);
        if (m_matching.size() != before)
            m_matchingInOrder.append(object);
    }
}

void WABCalendarBrowser::cut(QObject *sender)
{
    platform::sendSelector(this, "copy:", sender);
    platform::sendSelector(this, "delete:", sender);
}

void WABCalendarBrowser::quickEdit(QObject *sender)
{
    if (!m_detailsViewIsDisplayed || !m_detailsController) {
        QApplication::beep();
        return;
    }
    platform::sendSelector(m_detailsController, "quickEdit:", sender);
}

void WABCalendarBrowser::print(QObject *)
{
    if (!m_arrayController)
        return;
    // With nothing selected every shown record is selected, then printed.
    QVariantList records = m_arrayController->selectedObjects();
    if (records.isEmpty()) {
        records = m_arrayController->arrangedObjects();
        QList<qsizetype> all(records.size());
        std::iota(all.begin(), all.end(), qsizetype(0));
        m_arrayController->setSelectionIndexes(all);
    }
    if (WCLKPrintWindowController *controller = makePrintController(records))
        showPrintWindow(controller, records);
}

void WABCalendarBrowser::showPrintWindow(WCLKPrintWindowController *controller, const QVariantList &)
{
    controller->showWindow();
}

QWidget *WABCalendarBrowser::sheetWindow() const
{
    return m_mainView ? m_mainView->window() : nullptr;
}

void WABCalendarBrowser::exportRecords(int exportType)
{
    exportRecords(this, exportType, sheetWindow());
}

void WABCalendarBrowser::exportRecords(WABExportDataSource *source, int exportType, QWidget *window)
{
    WABCalendarExportController &controller = exportController();
    controller.setDataSource(source);
    controller.showModalPanelForWindow(window, exportType);
}

void WABCalendarBrowser::printRecords(const QVariantList &records, bool withTemplates)
{
    if (records.isEmpty())
        return;
    if (WCLKPrintWindowController *controller = makePrintController(records)) {
        if (!withTemplates)
            controller->setDataSource(nullptr);
        showPrintWindow(controller, records);
    }
}

void WABCalendarBrowser::export_(QObject *) { exportRecords(WABCalendarExportController::SelectedRecords); }
void WABCalendarBrowser::exportAll(QObject *) { exportRecords(WABCalendarExportController::AllRecords); }

void WABCalendarBrowser::nextMonth(QObject *sender)
{
    if (m_filterController)
        m_filterController->nextMonth(sender);
}

void WABCalendarBrowser::previousMonth(QObject *sender)
{
    if (m_filterController)
        m_filterController->previousMonth(sender);
}

void WABCalendarBrowser::nextYear(QObject *sender)
{
    if (m_filterController)
        m_filterController->nextYear(sender);
}

void WABCalendarBrowser::previousYear(QObject *sender)
{
    if (m_filterController)
        m_filterController->previousYear(sender);
}

void WABCalendarBrowser::todayActivated(QObject *)
{
    if (WTKEnhancedCalendarView *calendar = navigationCalendar())
        calendar->gototoday();
}

void WABCalendarBrowser::dayHasChanged()
{
    if (m_filterController)
        m_filterController->dayHasChanged();
}

int WABCalendarBrowser::calendarControlSize() const
{
    return m_filterController ? m_filterController->calendarView()->controlSize() : 0;
}

void WABCalendarBrowser::changeCalendarControlSize(int size)
{
    if (m_filterController)
        m_filterController->changeCalendarControlSizeTo(size);
}

void WABCalendarBrowser::useSmallCalendarWhenNarrow(const QString &widthKey)
{
    const QVariant width = platform::defaults().objectForKey(widthKey);
    if (width.isValid() && width.toDouble() < 227)
        changeCalendarControlSize(1);
}

void WABCalendarBrowser::lockSplitViews()
{
    if (m_middleSplitView)
        m_middleSplitView->lockSplitter();
}

void WABCalendarBrowser::unlockSplitViews()
{
    // The divider stays locked for a list under 200 points until the next call.
    if (m_middleSplitView)
        m_middleSplitView->unlockKeepingFirstPaneAtLeast(200);
}

void WABCalendarBrowser::fullReload()
{
    // A fetch keeps the values of the records the context holds: those
    // shown without unsaved changes are read again from their store, so
    // that what was written there behind the context (another program, a
    // context that was not merged) shows too.
    if (m_arrayController)
        if (platform::ManagedObjectContext *context = m_arrayController->managedObjectContext())
            for (const QVariant &record : m_arrayController->content())
                if (auto *object = qobject_cast<platform::ManagedObject *>(record.value<QObject *>());
                    object && !object->hasChanges())
                    context->refreshObject(object, false);
    if (WTKEnhancedCalendarView *calendar = navigationCalendar())
        m_filterController->calendarPeriodModeDidChange(calendar->activateMode());
}

void WABCalendarBrowser::modeActivated(const QString &mode)
{
    m_state.modeActivated(mode);
    applyState();
    if (WTKEnhancedCalendarView *calendar = navigationCalendar())
        calendar->setActivateMode(mode);
}

void WABCalendarBrowser::tableButtonActivated(QObject *)
{
    if (!m_calendarTabView)
        return;
    // The period mode shown shows the list from now on (the browser's
    // display defaults; the All mode has none).
    if (WTKEnhancedCalendarView *calendar = navigationCalendar())
        if (const int page = m_state.pageForMode(calendar->activateMode()); page > 0)
            platform::UserDefaults::standardUserDefaults().setBool(
                false, displayDefaultsKey(WABBrowserState::Page(page)));
    m_state.tableButtonActivated();
    applyState();
    m_tableView->setFocus();
    viewModeDidChange();
}

void WABCalendarBrowser::calendarButtonActivated(QObject *)
{
    if (!m_calendarTabView)
        return;
    if (WTKEnhancedCalendarView *calendar = navigationCalendar())
        m_state.setMode(calendar->activateMode());
    const QString mode = m_state.mode();
    m_state.calendarButtonActivated();
    // The display command of the mode (the task browser shows its month
    // view for each); in All mode there is no calendar: only the toggles.
    if (mode == kWTKEnhancedCalendarDayMode)
        return displayActivated(WABBrowserState::DayPage);
    if (mode == kWTKEnhancedCalendarWeekMode)
        return displayActivated(WABBrowserState::WeekPage);
    if (mode == kWTKEnhancedCalendarMonthMode)
        return displayActivated(WABBrowserState::MonthPage);
    applyState();
    viewModeDidChange();
}

void WABCalendarBrowser::displayMonthActivated(QObject *) { displayActivated(WABBrowserState::MonthPage); }
void WABCalendarBrowser::displayWeekActivated(QObject *) { displayActivated(WABBrowserState::WeekPage); }
void WABCalendarBrowser::displayDayActivated(QObject *) { displayActivated(WABBrowserState::DayPage); }

void WABCalendarBrowser::displayActivated(WABBrowserState::Page page)
{
    if (!m_calendarTabView)
        return;
    platform::UserDefaults::standardUserDefaults().setBool(true, displayDefaultsKey(page));
    m_state.displayActivated(page);
    applyState();
    if (const CalendarPage *shown = calendarPage(m_state.page())) {
        shown->reloadLayout();
        if (shown->isLocked())
            shown->setLocked(false);
        shown->reloadData();
        shown->view->setFocus();
    }
    viewModeDidChange();
}

void WABCalendarBrowser::switchShowAsMode()
{
    if (m_state.page() == WABBrowserState::TablePage)
        calendarButtonActivated(this);
    else
        tableButtonActivated(this);
}

void WABCalendarBrowser::shouldApplyDatesPreferences(bool reload)
{
    if (WTKEnhancedCalendarView *calendar = navigationCalendar()) {
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        calendar->setWeekStartsOn(defaults.integerForKey(QStringLiteral("3_FirstDay")));
        calendar->setUseISOWeekNumber(defaults.integerForKey(QStringLiteral("3_WeekNumberMode")) == 1);
    }
    if (reload)
        fullReload();
}

void WABCalendarBrowser::showHideDetailsActivated(QObject *)
{
    QTimer::singleShot(100, this, [this] { toggleDetailsPane(); });
}

void WABCalendarBrowser::toggleDetailsPane()
{
    if (!m_mainView)
        return;
    m_mainView->moveSplitterWithAnimation(false);
    collapseSplitView(m_mainView);
    if (m_mainView->count() < 2)
        return;
    // Quick Edit and the button's picture follow the pane; the next start
    // shows it or not as it is left.
    noteDetailsPaneShown(m_mainView->sizes().value(1) != 0);
    const QString key = showDetailsViewKey();
    if (!key.isEmpty())
        platform::UserDefaults::standardUserDefaults().setBool(m_detailsViewIsDisplayed, key);
}

void WABCalendarBrowser::collapseSplitView(QObject *sender)
{
    if (m_mainView && sender == static_cast<QObject *>(m_mainView.data()))
        followDetailsPaneVisibility();
    else if (auto *split = qobject_cast<QWidget *>(sender))
        split->update();
}

void WABCalendarBrowser::restoreDetailsPane()
{
    const QString key = showDetailsViewKey();
    if (key.isEmpty() || !m_mainView || m_mainView->count() < 2
        || platform::UserDefaults::standardUserDefaults().boolForKey(key))
        return;
    // Left hidden, or never shown (a first start): it goes a moment later,
    // as the button does, once it has its width.
    QTimer::singleShot(100, this, [this] {
        if (m_mainView && m_mainView->sizes().value(1) != 0)
            toggleDetailsPane();
    });
}

void WABCalendarBrowser::setColorForTableView(const QColor &color)
{
    if (auto *table = qobject_cast<WTKTableView *>(m_tableView))
        WABApplyListAlternateColor(table, color);
}

void WABCalendarBrowser::setRowSizeForTableView(const QString &sizeCode)
{
    if (m_tableView)
        WABApplyListRowSize(m_tableView, sizeCode);
}

void WABCalendarBrowser::setColorForDetailView(const QColor &color)
{
    if (auto *details = qobject_cast<WABCalendarDetailsViewController *>(m_detailsController.data()))
        details->setDetailsBackground(color);
}

void WABCalendarBrowser::updateDetailsViewWidth()
{
    if (!m_mainView || m_mainView->count() < 2)
        return;
    // A hidden pane comes back at once, so the new width shows.
    if (m_mainView->sizes().value(1) == 0)
        toggleDetailsPane();
    if (!detailSizeIndexKey().isEmpty() && m_mainView->count() >= 2)
        WABResetDetailsPaneWidth(m_mainView, detailSizeIndexKey());
}

void WABCalendarBrowser::noteDetailsPaneShown(bool shown)
{
    m_detailsViewIsDisplayed = shown;
    if (m_hideDetailsButton)
        m_hideDetailsButton->setIcon(QIcon(QPixmap::fromImage(shown ? WABBrowserArtwork::hideDetailsImage()
                                                                    : WABBrowserArtwork::showDetailsImage())));
}

void WABCalendarBrowser::followDetailsPaneVisibility()
{
    if (!m_mainView || m_mainView->count() < 2)
        return;
    const bool shown = m_mainView->sizes().value(1) > 0;
    noteDetailsPaneShown(shown);
    if (shown) {
        m_mainView->showSplitter();
    } else {
        m_mainView->hideSplitter();
        m_mainView->lockSplitter();
    }
    m_mainView->update();
}

void WABCalendarBrowser::applyDetailsViewWidth()
{
    const QString key = detailSizeIndexKey();
    if (key.isEmpty() || !m_mainView || m_mainView->count() < 2)
        return;
    WABKeepDetailsPaneWidth(m_mainView, key);
}

void WABCalendarBrowser::applyState()
{
    if (!m_calendarTabView)
        return;
    m_calendarTabView->setCurrentIndex(m_state.page());
    const auto apply = [](WABMetalToggleButton *button, const WABBrowserState::Toggle &toggle) {
        button->setChecked(toggle.on);
        button->lockMouseDown(toggle.locked);
        button->setEnabled(toggle.enabled);
    };
    apply(m_tableButton, m_state.table());
    apply(m_calendarButton, m_state.calendar());
    for (int page = WABBrowserState::MonthPage; page <= WABBrowserState::DayPage; ++page) {
        const CalendarPage *calendar = calendarPage(page);
        if (!calendar)
            continue;
        const bool locked = m_state.isLocked(WABBrowserState::Page(page));
        if (locked != calendar->isLocked())
            calendar->setLocked(locked);
    }
}

std::optional<int> WABCalendarBrowser::tableViewNextTypeSelectMatch(WTKTableView *table, const QString &typed)
{
    if (!table || !m_arrayController)
        return -1;
    return WABTypeSelect::rowForTypedText(*table, m_arrayController->sortDescriptors(), typed,
                                          [this](const QString &column) { return shouldTypeSelectColumn(column); });
}

std::optional<bool> WABCalendarBrowser::tableViewColumnShouldHide(WTKTableView *table, int column)
{
    if (!table || table != m_tableView)
        return {};
    return columnShouldHide(WABTableColumns::identifierOfColumn(*table, column));
}

void WABCalendarBrowser::tableViewDidAddManagedTableColumn(WTKTableView *table, int column)
{
    if (!table || table != m_tableView)
        return;
    // The table lays the column out after telling of it: scroll once it has,
    // through the first row's cell, or the header alone when the list is
    // empty.
    QTimer::singleShot(0, table, [table, column] {
        QAbstractItemModel *model = table->model();
        if (!model || column < 0 || column >= model->columnCount(table->rootIndex()) || table->isColumnHidden(column))
            return;
        if (model->rowCount(table->rootIndex()) > 0)
            table->scrollTo(model->index(0, column, table->rootIndex()));
        else
            table->horizontalScrollBar()->setValue(table->columnViewportPosition(column)
                                                   + table->horizontalScrollBar()->value());
    });
}

std::optional<QMenu *> WABCalendarBrowser::tableViewMenuForTableColumn(WTKTableView *table, int, int)
{
    if (!table || table != m_tableView)
        return {};
    return m_listMenu.data();
}

bool WABCalendarBrowser::deleteItemsForTableView(WTKTableView *table)
{
    if (!table || table != m_tableView)
        return false;
    delete_(nullptr);
    return true;
}

void WABCalendarBrowser::setUpListView(WTKTableView *table, const QString &cardImage)
{
    table->setVerticalSeparatorEnabled(true);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table->setDragImage(WCLKCardImages::image(cardImage));
}

WABArrayController *WABCalendarBrowser::setUpRecords(WABArrayController *controller, const QString &entity,
                                                     platform::ManagedObjectContext *context)
{
    controller->setAvoidsEmptySelection(false);
    controller->setEntityName(entity);
    if (context)
        controller->setManagedObjectContext(context);
    return controller;
}
