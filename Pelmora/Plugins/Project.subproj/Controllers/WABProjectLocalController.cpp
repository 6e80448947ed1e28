#include "WABProjectLocalController.h"

#include "WABProjectClipboard.h"
#include "WABProjectCompletion.h"
#include "WABProjectListModel.h"
#include "WABProjectListRules.h"
#include "WABProjectKeyNoteController.h"
#include "WABProjectLocalDetailsViewController.h"
#include "WABProjectProcessEditionController.h"
#include "WABProjectProcessView.h"
#include "WABProjectStep.h"
#include "WABProjectStepResourceOutlineView.h"
#include "WABProjectLocalFilterController.h"
#include "WABProjectLocalWindowController.h"
#include "WABProjectLocalModel.h"
#include "WABProjectArtwork.h"
#include "WABServices.h"
#include "WABProjectCategories.h"
#include "WABProjectCategoryChoice.h"
#include "WABProjectEditionController.h"
#include "WABProjectGanttView.h"
#include "WABHBox.h"
#include "WABProjectTextCell.h"
#include "WABRecordMenus.h"
#include "WABRecordPrintLauncher.h"

#include "WABProject.h"
#include "WABCategoryPanelController.h"
#include "WABCategoryPopUp.h"
#include "WABLabelRowColors.h"
#include "WABListAppearance.h"
#include "WABProjectDetailsView.h"
#include "WABProjectDetailsViewController.h"
#include "WABProjectOwnerDetailsView.h"
#include "WABProjectFilterArrayController.h"
#include "WABProjectGroup.h"
#include "WABProjectLabels.h"
#include "WABProjectLocalManager.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectProcess.h"
#include "WABProjectStep.h"
#include "WABProjectTableView.h"
#include "WABMetalButton.h"
#include "WABMetalOnOffButton.h"
#include "WABNMGroupView.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKPopUpButton.h"
#include "WTKSplitView.h"
#include "WABHeaderPictures.h"
#include "WTKTableHeaderCell.h"
#include "WTKTableHeaderView.h"
#include "WABTableColumns.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ResponderChain.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

using namespace platform;

namespace {

// The edit command and the double click open only a project of the active
// box for editing; an archived or trashed one is skipped.
bool opensForEditing(const WABProject *project)
{
    return project->boxIndex() != 1 && project->boxIndex() != -1;
}

using platform::defaults;

const QString kStatusModeKey = QStringLiteral("3.2_ProjectStatusMode");
const QString kStatusFilterKey = QStringLiteral("3.8_ProjectLocalStatusFilterIndex");
const QString kSyntaxKey = QStringLiteral("WABProjectControllerSearchFieldSyntaxTag");
const QString kCaseKey = QStringLiteral("WABProjectControllerSearchFieldIsCaseSensitive");
const QString kColumnsKey = QStringLiteral("3.0_ProjectTableViewColumns");
const QString kColumnWidthsKey = QStringLiteral("3.0_ProjectTableViewColumnsSize");
const QString kDoubleActionKey = QStringLiteral("ProjectDoubleActionIndex");
const QString kSortKey = QStringLiteral("3.8.7_ProjectTableViewDescriptors");
const QString kStepsViewKey = QStringLiteral("3_ProjectMiddleSplitViewPosition");

// The steps view grows and shrinks with the window: it keeps the part of the
// window's height it had when it was last given a height (at the start, or
// by a drag of the divider), where the split view's own layout would give
// the whole change to the list. A maximized window so gives the step's
// resources their share of the room gained instead of leaving them a couple
// of rows under a taller list.
class StepsViewShare : public QObject
{
public:
    explicit StepsViewShare(QSplitter *split) : QObject(split) {}

    // The steps view's height now, in the window's height now.
    void keep(int height, int windowHeight)
    {
        m_height = height;
        m_windowHeight = windowHeight;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *split = qobject_cast<QSplitter *>(watched);
        if (event->type() != QEvent::Resize || !split || split->count() < 2 || m_height <= 0)
            return false;
        const QList<int> sizes = split->sizes();
        if (sizes.value(1) == 0)
            return false;
        // Given its height before it was in a shown window: the window it
        // is first seen in is the one that height is for.
        QWidget *window = split->window();
        if (m_windowHeight <= 0) {
            if (window != split && window->isVisible())
                m_windowHeight = window->height();
            return false;
        }
        const int total = sizes.value(0) + sizes.value(1);
        const int wanted = qRound(double(m_height) * window->height() / m_windowHeight);
        // Set before the split view lays itself out, which then adds the
        // change of its height to the list.
        if (wanted != sizes.value(1) && wanted > 0 && wanted < total && !m_sharing) {
            m_sharing = true;
            split->setSizes({total - wanted, wanted});
            m_sharing = false;
        }
        return false;
    }

private:
    int m_height = 0;
    int m_windowHeight = 0;
    bool m_sharing = false;
};

StepsViewShare *stepsViewShare(QSplitter *split)
{
    // Found by its name: the class has no meta-object of its own to be
    // told apart from the split view's other children by.
    static const QString name = QStringLiteral("WABProjectStepsViewShare");
    if (QObject *found = split->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return static_cast<StepsViewShare *>(found);
    auto *share = new StepsViewShare(split);
    share->setObjectName(name);
    split->installEventFilter(share);
    return share;
}

// The title column resizes with the list: a change of the list's width
// while it is on screen goes to it, within its limits, and the last column
// fills what is left. Sizes given before the list shows (the kept layout)
// stand as they are.
class SummaryFollowsTable : public QObject
{
public:
    SummaryFollowsTable(QTableView *table, std::function<int()> summaryColumn)
        : QObject(table), m_table(table), m_summaryColumn(std::move(summaryColumn))
    {
        table->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Resize || watched != m_table->viewport() || !m_table->isVisible())
            return false;
        const auto *resize = static_cast<QResizeEvent *>(event);
        const int before = resize->oldSize().width();
        const int change = resize->size().width() - before;
        QHeaderView *header = m_table->horizontalHeader();
        const int logical = m_summaryColumn();
        if (before <= 0 || change == 0 || logical < 0 || header->isSectionHidden(logical))
            return false;
        const auto [least, greatest]
            = WABTableColumns::widthLimits(WABProjectListModel::column(QStringLiteral("summary")),
                                           header->sectionSizeHint(logical));
        header->resizeSection(logical, qBound(least, header->sectionSize(logical) + change, greatest));
        return false;
    }

private:
    QTableView *m_table;
    std::function<int()> m_summaryColumn;
};

QList<WABProject *> projectsOf(const QVariantList &objects)
{
    QList<WABProject *> projects;
    for (const QVariant &object : objects)
        if (auto *project = qobject_cast<WABProject *>(object.value<QObject *>()))
            projects.append(project);
    return projects;
}

int initialColumnWidth(const QHeaderView *header, const QString &identifier, int logical)
{
    return WABTableColumns::initialWidth(WABProjectListModel::column(identifier), header->sectionSizeHint(logical));
}

} // namespace

WABProjectLocalController::WABProjectLocalController(WABProjectLocalModel *model, QObject *parent)
    : WABProjectBasicController(parent)
    , m_model(model)
{
    if (!defaults().objectForKey(kSyntaxKey).isValid())
        defaults().registerDefaults({{kSyntaxKey, 1}});
    WABProjectLocalManager *manager = model ? model->projectManager() : nullptr;
    setProjectManager(manager);
    auto filter = std::make_unique<WABProjectLocalFilterController>(model);
    filter->setProjectManager(manager);
    setFilterController(std::move(filter));

    // The coded columns, then one per custom-field label of the store.
    const QStringList columns
        = WABProjectListModel::allColumnIdentifiers(WABProjectLocalModel::labelsOfStore(manager, false));
    setColumnIdentifiers(columns);
    m_listModel = new WABProjectListModel(projectsArrayController(), columns, projectTableView());
    m_listModel->setStatusMode(defaults().integerForKey(kStatusModeKey));
    projectTableView()->setModel(m_listModel);
    m_listModel->followSelection(projectTableView()->selectionModel());
    projectTableView()->setItemDelegate(new WABProjectTextCell(projectTableView()));
    projectTableView()->setSelectionBehavior(QAbstractItemView::SelectRows);
    projectTableView()->setShowGrid(false);
    projectTableView()->verticalHeader()->hide();
    QHeaderView *header = projectTableView()->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    for (int column = 0; column < columns.size(); ++column)
        header->resizeSection(column, initialColumnWidth(header, columns.at(column), column));
    header->setStretchLastSection(true);
    new SummaryFollowsTable(projectTableView(),
                            [this] { return int(columnIdentifiers().indexOf(QStringLiteral("summary"))); });
    // A click on a header sorts by its column; the column menu in the corner.
    header->setSectionsClickable(true);
    header->setSectionsMovable(true);
    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) {
        sortByColumn(columnIdentifiers().value(logical));
    });
    projectTableView()->activateColumnsManagement(true, 1);
    // Each column keeps to its widths, custom-field columns made later too.
    WABTableColumns::keepWithinLimits(header, [this](int logical) { return columnAt(logical); });
    // Every column's header is the toolkit's cell with a top line; the
    // status, overdue and note columns show a picture for a title.
    WABHeaderPictures::apply(projectTableView(), columns, WABProjectListModel::headerImageName);
    // Cells are edited in place by a click on a selected row or the edit
    // key; a double click keeps its action.
    projectTableView()->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_listModel->setQuickEditedCheck([this](const WABProject *project) {
        const WABProjectLocalDetailsViewController *details = localDetailsController();
        return details && details->isQuickEditing() && details->owner() == project;
    });
    m_listModel->setStatusFromCheck(
        [this](WABProject *project, int flag) { statusFromCheckActivated(project, flag); });
    // The priority and status cells are the list's controls: a level clicked
    // is the project's priority at once.
    m_listModel->setPriorityChosen([this](WABProject *project, int level) {
        if (isBusy(project) || project->priority() == level)
            return;
        project->setPriority(level);
        if (m_model)
            m_model->saveDataSource();
    });
    m_listModel->setCellEditing(
        [this](const WABProject *project, const QString &identifier) { return mayEditCell(project, identifier); },
        [this](WABProject *project, const QString &identifier, const QVariant &value) {
            return commitCellEdit(project, identifier, value);
        });

    setupInterface();
    // The pane around the list is titled "Projects".
    for (QWidget *widget = projectTableView(); widget; widget = widget->parentWidget())
        if (auto *pane = qobject_cast<WABNMGroupView *>(widget)) {
            pane->setTitle(WABProjectLocalizedString(QStringLiteral("Projects")));
            break;
        }
    // Rows are dragged out as projects; nothing is dropped on the list.
    projectTableView()->setDragEnabled(true);
    projectTableView()->setDragDropMode(QAbstractItemView::DragOnly);
    // Several projects dragged show as a project card with their count.
    projectTableView()->setDragImage(WABProjectArtwork::pixmap(QStringLiteral("ProjectCard"), 32).toImage());
    connect(projectTableView(), &QAbstractItemView::doubleClicked, this,
            &WABProjectLocalController::tableViewDoubleActivated);
    restoreColumnLayout();
    // The segments' texts; a key the strings table lacks reads as its plain words.
    const auto segmentText = [](const char *key, const char *plain) {
        const QString text = WABProjectLocalizedString(QString::fromUtf8(key));
        return text == QString::fromUtf8(key) ? WABProjectLocalizedString(QString::fromUtf8(plain)) : text;
    };
    // Each segment as wide as the strings table says for its language.
    const struct
    {
        const char *label;
        const char *plain;
        const char *width;
    } segments[] = {{"All_PROJECTS", "All", "All_PROJECTS_WIDTH"},
                    {"Uncompleted_PROJECTS", "Uncompleted", "Uncompleted_PROJECTS_WIDTH"},
                    {"In Process", "In Process", "InProcess_PROJECTS_WIDTH"},
                    {"Completed", "Completed", "Completed_PROJECTS_WIDTH"}};
    for (qint64 i = 0; i < 4; ++i) {
        statusSegmentControl()->setLabel(segmentText(segments[i].label, segments[i].plain), i);
        const QString widthKey = QString::fromLatin1(segments[i].width);
        statusSegmentControl()->setWidth(
            WABProjectListRules::segmentWidth(widthKey, WABProjectLocalizedString(widthKey),
                                              statusSegmentControl()->widthForSegment(i)),
            i);
    }
    // Alternate rows in the colour the appearance preferences keep.
    WABApplyListAlternateColor(projectTableView(),
                               WABProjectListRules::alternateRowColor(
                                   defaults().objectForKey(QStringLiteral("ProjectAlternateRowButtonState")),
                                   defaults().objectForKey(QStringLiteral("ProjectAlternateRowColor"))));
    connect(statusSegmentControl(), &WTKSegmentedControlBase::activated, this,
            [this] { statusSegmentControlActivated(statusSegmentControl()); });
    if (addProjectButton())
        addProjectButton()->setToolTip(WABProjectLocalizedString(QStringLiteral("Add Project")));
    if (removeProjectButton())
        removeProjectButton()->setToolTip(WABProjectLocalizedString(QStringLiteral("Remove Project")));
    if (actionsProjectButton()) {
        actionsProjectButton()->setObjectName(QStringLiteral("actionsProjectButton"));
        actionsProjectButton()->setToolTip(WABProjectLocalizedString(QStringLiteral("Actions on Projects")));
    }

    auto *details = new WABProjectLocalDetailsViewController(model, this);
    details->setShouldEdit([this](WABProject *project) {
        // A project its card is editing is not quick-edited: the card comes
        // to the front instead.
        if (!windowController() || !windowController()->editedProject(project))
            return true;
        windowController()->openInSeparateWindowWithProject(project);
        return false;
    });
    details->setStatusChosen([this](WABProject *project, int status) { statusFromPopUpActivated(project, status); });
    details->setStatusApplier([this](int status, WABProject *project) { applyStatus(status, project); });
    details->setCategoryChosen([this](const QString &categoryId) { markProjectsWithCategory(categoryId); });
    // While the pane quick-edits a project, its steps below the list and its
    // card's Edit button wait.
    connect(details, &WABProjectLocalDetailsViewController::quickEditStarted, this,
            [this](WABProject *project) { quickEditChanged(project, true); });
    connect(details, &WABProjectLocalDetailsViewController::quickEditEnded, this,
            [this](WABProject *project) { quickEditChanged(project, false); });
    details->setProjectManager(manager);
    m_categoryChoices = new ArrayController(this);
    refreshCategoryChoices();
    details->setCategoryController(m_categoryChoices);
    setProjectDetailsViewController(details);
    mainView()->addWidget(details->projectView());
    WABKeepDetailsPaneWidth(mainView(), QStringLiteral("3.6_ProjectDetailSizeIndex"));
    mainView()->setStretchFactor(0, 1);
    // The details pane is the second pane, measured by its width: a double
    // click on the divider or the details button hides it and shows it again.
    mainView()->setDirection(2);
    connect(mainView(), &WTKSplitView::collapseSplitView, this, &WABProjectLocalController::detailsPaneToggled);
    connect(mainView(), &WTKSplitView::splitViewDidMove, this, &WABProjectLocalController::detailsPaneToggled);
    details->observeSelectionOf(projectsArrayController());

    // The process of the selected project, below the list.
    m_processEdition = std::make_unique<WABProjectProcessEditionController>(model);
    m_processEdition->setListController(this);
    if (middleSplitView())
        middleSplitView()->addWidget(m_processEdition->processTabView());
    // The chosen step's resources, below the strip.
    auto *resources = new WABProjectStepResourceOutlineView(model, m_processEdition->processTabView());
    m_processEdition->setResourceView(resources);
    // The resources take no change while the project is quick-edited in the
    // details pane or edited in its card; the card then comes forward.
    resources->setEditableCheck(
        [this] {
            WABProject *shown = m_processEdition->editedProject();
            return m_processEdition->isEditable()
                && !(shown && windowController() && windowController()->editedProject(shown));
        },
        [this] {
            WABProject *shown = m_processEdition->editedProject();
            if (!shown || !windowController() || !windowController()->editedProject(shown))
                return false;
            windowController()->openInSeparateWindowWithProject(shown);
            return true;
        });
    // The resources' left and right arrow keys move to the previous or next step.
    connect(resources, &WABProjectStepResourceOutlineView::previousStepRequested, m_processEdition.get(),
            &WABProjectProcessEditionController::moveLeft);
    connect(resources, &WABProjectStepResourceOutlineView::nextStepRequested, m_processEdition.get(),
            &WABProjectProcessEditionController::moveRight);
    connect(m_processEdition.get(), &WABProjectProcessEditionController::isEditableChanged, resources,
            &WABProjectStepResourceOutlineView::editableCheckChanged);
    connect(m_processEdition.get(), &WABProjectProcessEditionController::stepChanged, resources,
            [this, resources](WABProjectStep *step) {
                // A chosen step that is not unique shows its copy's rows.
                if (!step) {
                    resources->setStep(m_processEdition->editedProject(), m_processEdition->selectedStepUid());
                    return;
                }
                resources->setStep(step->project(), step->isEntireProcessStep() ? QString() : step->uniqueId());
            });
    m_selectionTimer = new QTimer(this);
    m_selectionTimer->setSingleShot(true);
    m_selectionTimer->setInterval(200);
    connect(m_selectionTimer, &QTimer::timeout, this, &WABProjectLocalController::delayedTableViewSelectionDidChange);
    connect(projectsArrayController(), &ArrayController::selectionChanged, this,
            &WABProjectLocalController::tableViewSelectionDidChange);

    setupGanttView();

    projectsArrayController()->setAvoidsEmptySelection(false);
    connect(projectsArrayController(), &ArrayController::arrangedObjectsChanged, this,
            &WABProjectLocalController::updateStatusLine);
    connect(projectsArrayController(), &ArrayController::selectionChanged, this,
            &WABProjectLocalController::updateStatusLine);
    if (model)
        m_savedConnection = connect(model, &WABProjectLocalModel::dataSourceSaved, this,
                                    &WABProjectLocalController::localProjectDatabaseSaved);
}

WABProjectLocalController::~WABProjectLocalController()
{
    if (m_ganttView) {
        m_ganttView->setDataSource(nullptr);
        m_ganttView->setDelegate(nullptr);
    }
    NotificationCenter::defaultCenter().removeObserver(this);
    // The pane's views belong to the list's split view, which goes after it.
    m_processEdition.reset();
    // The details pane belongs to its controller, not to the list's split view.
    if (projectDetailsViewController() && projectDetailsViewController()->projectView())
        projectDetailsViewController()->projectView()->setParent(nullptr);
    projectsArrayController()->setMainController(nullptr);
}

WABProjectLocalController *WABProjectLocalController::sharedInstance()
{
    static WABProjectLocalController *instance = [] {
        WABProjectLocalModel *model = WABProjectLocalModel::sharedInstance();
        if (!model->isOpen())
            return static_cast<WABProjectLocalController *>(nullptr);
        auto *list = new WABProjectLocalController(model);
        // The program's cards apply their status choices through this list,
        // and a project a card creates is selected in it.
        list->followWindows(WABProjectLocalWindowController::sharedInstance());
        return list;
    }();
    return instance;
}

WABProjectLocalFilterController *WABProjectLocalController::localFilterController() const
{
    return static_cast<WABProjectLocalFilterController *>(filterController());
}

void WABProjectLocalController::setColorForDetailView(const QColor &color)
{
    WABProjectDetailsViewController *details = projectDetailsViewController();
    if (WABProjectDetailsView *view = details ? details->projectDetailsView() : nullptr)
        WABApplyDetailsBackground(view->detailsView(), view->scrollView(), color);
}

void WABProjectLocalController::setRowSizeForTableView(const QString &sizeCode)
{
    WABProjectBasicController::setRowSizeForTableView(sizeCode);
    if (m_processEdition && m_processEdition->processView())
        m_processEdition->processView()->update();
}

void WABProjectLocalController::updateDetailsViewWidth()
{
    WTKSplitView *split = mainView();
    if (!split || split->count() < 2)
        return;
    if (split->sizes().value(1) == 0) {
        showHideDetails();
        platform::UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("3.2_ProjectShowDetailsView"));
    }
    WABResetDetailsPaneWidth(split, QStringLiteral("3.6_ProjectDetailSizeIndex"));
}

WABProjectLocalDetailsViewController *WABProjectLocalController::localDetailsController() const
{
    return static_cast<WABProjectLocalDetailsViewController *>(projectDetailsViewController());
}

QWidget *WABProjectLocalController::mainWidget() const
{
    return mainView();
}

QWidget *WABProjectLocalController::filterWidget() const
{
    return filterView();
}

WABProjectGroup *WABProjectLocalController::shownFilter() const
{
    const QVariantList selected = filterController()->projectsFilterArrayController()->selectedObjects();
    return selected.isEmpty() ? nullptr : qobject_cast<WABProjectGroup *>(selected.last().value<QObject *>());
}

QString WABProjectLocalController::searchTextFieldPlaceHolderString() const
{
    return WABProjectLocalizedString(QStringLiteral("Search Projects"));
}

QString WABProjectLocalController::lastResearch() const
{
    const WABProjectGroup *group = shownFilter();
    return group ? group->search() : QString();
}

std::optional<QList<PersistentStore *>> WABProjectLocalController::affectedStores() const
{
    if (!currentProjectManager())
        return std::nullopt;
    return QList<PersistentStore *>{currentProjectManager()->primaryStore()};
}

void WABProjectLocalController::arrayControllerContentDidChange(WABArrayController *controller,
                                                                const QVariantList &content)
{
    // The same projects handed back in the category order.
    if (m_presorting)
        return;
    presortContent();
    WABProjectBasicController::arrayControllerContentDidChange(controller, content);
    // The sidebar's rows follow the projects of the box.
    if (m_started && !m_rebuildingFilters) {
        m_rebuildingFilters = true;
        localFilterController()->setupProjectsAndFilters();
        m_rebuildingFilters = false;
        applyShownFilter();
    }
    updateStatusLine();
}

void WABProjectLocalController::categoriesDidChange()
{
    if (!m_rebuildingFilters) {
        m_rebuildingFilters = true;
        localFilterController()->setupProjectsAndFilters();
        m_rebuildingFilters = false;
        applyShownFilter();
    }
    presortContent();
    projectTableView()->viewport()->update();
    refreshCategoryChoices();
}

void WABProjectLocalController::refreshCategoryChoices()
{
    if (!m_categoryChoices)
        return;
    QVariantList choices{QVariantMap{{QStringLiteral("uniqueId"), QStringLiteral("0")},
                                     {QStringLiteral("name"), WABProjectCategories::noneCategoryName()}}};
    for (const WABProjectCategories::Category &category : WABProjectCategories::projectCategories())
        choices.append(QVariantMap{{QStringLiteral("uniqueId"), category.uniqueId},
                                   {QStringLiteral("name"), category.name},
                                   {QStringLiteral("image"), WABCategoryPopUp::swatch(category.color)}});
    m_categoryChoices->setContent(choices);
}

void WABProjectLocalController::newProjectSmartFilterActivated(QObject *sender)
{
    localFilterController()->newProjectSmartFilterActivated(sender);
}

void WABProjectLocalController::applyShownFilter()
{
    WABProjectGroup *group = shownFilter();
    if (group) {
        // Rows made since the status filter changed get it too.
        group->setStatusPredicate(m_statusPredicate);
        group->setBoxIndexPredicate(WABProjectGroup::predicateForBoxIndex(int(m_boxIndex)));
    }
    projectsArrayController()->setFilterPredicate(group ? group->predicate() : Predicate());
    m_filterApplied = true;
}

void WABProjectLocalController::applicationIsStarting()
{
    if (m_started || !currentProjectManager())
        return;
    m_started = true;

    WABProjectFilterController *filter = filterController();
    filter->setupProjectFilterArrayController();
    filter->setupProjectFilterNodes();
    projectsArrayController()->setManagedObjectContext(currentProjectManager()->managedObjectContext());
    projectsArrayController()->setEntityName(QStringLiteral("Project"));
    // The sort of the last session, else by title.
    QStringList sortKeys;
    for (const QString &identifier : columnIdentifiers())
        sortKeys.append(WABProjectListModel::sortKey(identifier));
    setSortDescriptors(WABProjectListRules::restoredSortDescriptors(defaults().objectForKey(kSortKey), sortKeys));
    connect(filter->projectsFilterArrayController(), &ArrayController::selectionChanged, this, [this] {
        if (!m_rebuildingFilters)
            applyShownFilter();
    });
    localFilterController()->applicationIsStarting();
    // A change of the categories (names, colours, order) reaches the
    // sidebar's rows and the list.
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("WABLabelChangedNotification"), nullptr,
                                                    [this](const Notification &) { categoriesDidChange(); });
    statusSegmentControl()->setSelectedSegment(qBound(qint64(0), defaults().integerForKey(kStatusFilterKey), qint64(3)));
    restoreStepsView();
    addProjectButton()->setEnabled(true);
    setBoxIndex(0);
    statusSegmentControlActivated(nullptr);
    if (m_model) {
        m_model->updateProjectPluginNode();
        m_model->updateProjectArchivePluginNode();
        m_model->updateProjectTrashPluginNode();
    }
}

void WABProjectLocalController::addCustomButtons()
{
    QWidget *bar = addProjectButton() ? addProjectButton()->parentWidget() : nullptr;
    if (!bar)
        return;
    // After the bar's buttons: the one that shows and hides the steps view.
    int x = 0;
    for (QAbstractButton *button : bar->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
        x = qMax(x, button->geometry().right() + 1);
    m_showTabsButton = WABMetalOnOffButton::showTabsMetalButton().release();
    m_showTabsButton->setParent(bar);
    m_showTabsButton->setObjectName(QStringLiteral("showTabsButton"));
    m_showTabsButton->setToolTip(WABProjectLocalizedString(QStringLiteral("Show/Hide the Steps View")));
    m_showTabsButton->move(x, 2);
    m_showTabsButton->show();
    connect(m_showTabsButton, &QAbstractButton::clicked, this,
            [this] { QTimer::singleShot(100, this, [this] { showHideTabs(true); }); });
    // The trash box's button takes the add button's place: the two are never
    // shown together (setBoxIndex).
    auto *button = WABMetalButton::trashMetalButton().release();
    button->setParent(bar);
    button->setObjectName(QStringLiteral("emptyTrashButton"));
    button->setToolTip(WABProjectLocalizedString(QStringLiteral("Empty Trash")));
    button->setEnabled(true);
    button->move(addProjectButton()->x(), 2);
    button->stackUnder(addProjectButton());
    button->hide();
    connect(button, &QAbstractButton::clicked, this, [this] { trashButtonActivated(m_emptyTrashButton); });
    m_emptyTrashButton = button;
    setUpActionsMenu();
}

void WABProjectLocalController::setUpActionsMenu()
{
    WTKPopUpButton *button = actionsProjectButton();
    if (!button || m_categoryProjectMenu)
        return;
    button->setPullsDown(true);
    QMenu *menu = button->menu();
    if (menu->isEmpty())
        menu->addAction(QString()); // the pull-down's hidden title
    m_categoryProjectMenu = addCommandItems(menu);
    m_categoryProjectMenu->setObjectName(QStringLiteral("categoryProjectMenu"));
    connect(m_categoryProjectMenu, &QMenu::aboutToShow, this, &WABProjectLocalController::categoryMenuNeedsUpdate);
    // The list's own pop-up menu: the same commands on the rows clicked.
    if (QTableView *table = projectTableView()) {
        table->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(table, &QWidget::customContextMenuRequested, this, [this, table](const QPoint &position) {
            const QModelIndex row = table->indexAt(position);
            if (!row.isValid())
                return;
            if (!table->selectionModel()->isRowSelected(row.row(), row.parent()))
                table->selectRow(row.row());
            auto *popup = new QMenu(table);
            popup->setAttribute(Qt::WA_DeleteOnClose);
            QMenu *categories = addCommandItems(popup);
            connect(categories, &QMenu::aboutToShow, this, [this, categories] { fillCategoryMenu(categories); });
            popup->popup(table->viewport()->mapToGlobal(position));
        });
    }
}

QMenu *WABProjectLocalController::addCommandItems(QMenu *menu)
{
    const struct
    {
        const char *selector;
        const char *title;
        void (WABProjectLocalController::*run)(QObject *);
    } commands[] = {{"edit:", "Edit", &WABProjectLocalController::edit},
                    {"openInSeparateWindow:", "Open in Separate Window",
                     &WABProjectLocalController::openInSeparateWindow},
                    // Steps the status by the status mode, asking about open steps.
                    {"completeProject:", "Mark as Completed", &WABProjectLocalController::completeProject},
                    {nullptr, nullptr, nullptr},
                    {"archiveProject:", "Archive Project", &WABProjectLocalController::archiveProject},
                    {"print:", "Print...", &WABProjectLocalController::print}};
    QMenu *categories = nullptr;
    for (const auto &command : commands) {
        if (!command.selector) {
            menu->addSeparator();
            categories = menu->addMenu(WABProjectLocalizedString(QStringLiteral("Category")));
            menu->addSeparator();
            continue;
        }
        QAction *item = menu->addAction(WABProjectLocalizedString(QString::fromUtf8(command.title)));
        item->setObjectName(QString::fromLatin1(command.selector));
        const auto run = command.run;
        connect(item, &QAction::triggered, this, [this, run, item] { (this->*run)(item); });
    }
    // Each time the menu opens its items follow the selection and the box.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, categories] {
        for (QAction *item : menu->actions()) {
            if (item->objectName().isEmpty())
                continue;
            QAction probe;
            ResponderChain::bindAction(&probe, item->objectName().toLatin1());
            item->setEnabled(validateMenuItem(&probe));
            if (item->objectName() == QLatin1String("archiveProject:"))
                item->setText(archiveCommandTitle());
        }
        categories->menuAction()->setEnabled(mayMarkWithCategory());
    });
    return categories;
}

QString WABProjectLocalController::archiveCommandTitle() const
{
    return WABProjectLocalizedString(m_boxIndex == 0 ? QStringLiteral("Archive Project")
                                                     : QStringLiteral("Unarchive Project"));
}

QList<bool> WABProjectLocalController::categoryMenuMarks(const QStringList &itemIds, const QList<QSet<QString>> &selected)
{
    QList<bool> marks;
    for (const QString &id : itemIds)
        marks.append(selected.size() == 1 && selected.first().contains(id));
    return marks;
}

void WABProjectLocalController::categoryMenuNeedsUpdate()
{
    fillCategoryMenu(m_categoryProjectMenu);
}

void WABProjectLocalController::fillCategoryMenu(QMenu *menu)
{
    if (!menu)
        return;
    const QStringList ids
        = WABProjectCategories::fillMenu(menu, this, [this](const QString &id) { markProjectsWithCategory(id); });
    QList<QSet<QString>> held;
    for (WABProject *project : selectedProjects())
        held.append(project->categoryIds());
    const QList<bool> marks = categoryMenuMarks(ids, held);
    const bool enabled = mayMarkWithCategory();
    const QList<QAction *> items = menu->actions();
    for (int i = 0; i < marks.size(); ++i) {
        items[i]->setChecked(marks[i]);
        items[i]->setEnabled(enabled);
    }
    WABRecordMenus::addCategoryMenuTail(menu, [](const char *key) {
        return WABProjectLocalizedString(QString::fromUtf8(key));
    });
}

int WABProjectLocalController::stepsViewHeight() const
{
    WTKSplitView *split = middleSplitView();
    return split && split->count() > 1 ? split->sizes().value(1) : 0;
}

void WABProjectLocalController::showHideTabs(bool animate)
{
    WTKSplitView *split = middleSplitView();
    if (!split || split->count() < 2)
        return;
    split->moveSplitterWithAnimation(animate);
    stepsViewToggled();
}

void WABProjectLocalController::stepsViewToggled()
{
    WTKSplitView *split = middleSplitView();
    const bool shown = stepsViewHeight() > 0;
    if (shown) {
        split->showSplitter();
        m_processEdition->bottomViewHasBeenDisplayed();
    } else {
        split->hideSplitter();
        split->setUnlockWhenDragging(true);
        m_processEdition->bottomViewHasBeenCollapsed();
    }
    if (m_showTabsButton)
        m_showTabsButton->setState(shown);
    // The bar under the list draws its background only while the steps view
    // below it shows: otherwise it is the window's foot.
    if (WABHBox *bar = buttonBar()) {
        bar->setDrawBackground(shown);
        bar->update();
    }
    split->update();
}

void WABProjectLocalController::restoreStepsView()
{
    WTKSplitView *split = middleSplitView();
    if (!split || split->count() < 2)
        return;
    // Steps view of the second pane, measured by its height: it starts at
    // the height kept, the list taking the rest of the window.
    split->setDirection(1);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);

    // At start the list is not in the main window yet: the height kept is
    // measured against the main window itself.
    QWidget *window = mainView()->window();
    if (!window || window == mainView()) {
        QMainWindow *main = nullptr;
        WABServices::send(QStringLiteral("WABController"), "mainWindow", Q_RETURN_ARG(QMainWindow *, main));
        window = main;
    }
    const int windowHeight = window ? window->height() : 0;
    const WABProjectListRules::StepsViewStart start
        = WABProjectListRules::stepsViewAtStart(defaults().objectForKey(kStepsViewKey), windowHeight);
    if (start.reset)
        platform::log(QStringLiteral("*** WABProjectLocalController : splitter position value was ugly, so its has been "
                                     "reseted ***"));
    const QList<int> sizes = split->sizes();
    const int total = qMax(sizes.value(0) + sizes.value(1), start.height + 100);
    split->setSizes({total - start.height, start.height});
    stepsViewShare(split)->keep(start.height, windowHeight);
    // The height it shows again at when hidden: the one given, not a reset one.
    split->setSplitterLength(start.height);
    if (!start.shown)
        split->setSizes({total, 0});
    stepsViewToggled();
    split->setUnlockWhenDragging(true);
    split->lockSplitter();
    connect(split, &QSplitter::splitterMoved, this, &WABProjectLocalController::constrainMiddleSplit,
            Qt::UniqueConnection);
    // A double click on the divider hides or shows the steps view as the
    // show-tabs button does; the divider, the button and the bar follow.
    connect(split, &WTKSplitView::collapseSplitView, this, &WABProjectLocalController::stepsViewToggled,
            Qt::UniqueConnection);
}

void WABProjectLocalController::constrainMiddleSplit(int position)
{
    WTKSplitView *split = middleSplitView();
    const int height = split->height();
    const int allowed = WABProjectListRules::middleSplitPosition(position, height);
    // A drag gives the steps view the height it keeps in this window.
    stepsViewShare(split)->keep(height - allowed, split->window()->height());
    if (allowed == position)
        return;
    const bool wasShown = stepsViewHeight() > 0;
    split->setSizes({allowed, height - allowed});
    if (wasShown != (stepsViewHeight() > 0))
        stepsViewToggled();
}

void WABProjectLocalController::tableViewSelectionDidChange()
{
    // Restarted at each change: only the last of a burst is loaded.
    m_selectionTimer->start();
}

bool WABProjectLocalController::hasPendingSelectionChange() const
{
    return m_selectionTimer->isActive();
}

void WABProjectLocalController::delayedTableViewSelectionDidChange()
{
    m_selectionTimer->stop();
    m_processEdition->setIsEditable(true);
    const QList<WABProject *> selected = projectsOf(selectedObjects());
    m_processEdition->setProjects(selected);
    if (removeProjectButton())
        removeProjectButton()->setEnabled(!selected.isEmpty());
    // A project edited elsewhere is only shown here.
    if (selected.size() == 1 && isBusy(selected.first()))
        m_processEdition->setIsEditable(false);
}

void WABProjectLocalController::tableViewDoubleActivated(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    auto *project = qobject_cast<WABProject *>(arrangedObjects().value(index.row()).value<QObject *>());
    if (!project)
        return;
    WABProjectLocalWindowController *windows = windowController();
    switch (WABProjectListRules::doubleAction(columnIdentifiers().value(index.column()),
                                              defaults().integerForKey(kDoubleActionKey))) {
    case WABProjectListRules::DoubleAction::Edit:
        // The same rule as the edit command: archived and trashed projects
        // are not opened for editing.
        if (!opensForEditing(project))
            break;
        if (!windows)
            windows = WABProjectLocalWindowController::sharedInstance();
        if (windows)
            windows->editInSeparateWindowWithProject(project);
        break;
    case WABProjectListRules::DoubleAction::Open:
        if (!windows)
            windows = WABProjectLocalWindowController::sharedInstance();
        if (windows)
            windows->openInSeparateWindowWithProject(project);
        break;
    case WABProjectListRules::DoubleAction::QuickEdit:
        setSelectedObjects({QVariant::fromValue<QObject *>(project)});
        quickEdit(nullptr);
        break;
    case WABProjectListRules::DoubleAction::None:
        break;
    }
}

void WABProjectLocalController::saveColumnLayout() const
{
    const QHeaderView *header = projectTableView()->horizontalHeader();
    const QStringList all = columnIdentifiers();
    QVariantList shown, widths;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || logical >= all.size() || header->isSectionHidden(logical))
            continue;
        shown.append(WABProjectListModel::savedColumnName(all.at(logical)));
        widths.append(double(header->sectionSize(logical)));
    }
    defaults().setObject(shown, kColumnsKey);
    defaults().setObject(widths, kColumnWidthsKey);
}

void WABProjectLocalController::restoreColumnLayout()
{
    const QVariantList saved = defaults().arrayForKey(kColumnsKey);
    if (saved.isEmpty())
        return;
    QStringList savedIds;
    for (const QVariant &identifier : saved)
        savedIds.append(WABProjectListModel::columnOfSavedName(identifier.toString()));
    const QVariantList widths = defaults().arrayForKey(kColumnWidthsKey);
    const QStringList all = columnIdentifiers();
    const QStringList shown = WABProjectListRules::restoredColumns(all, savedIds);
    QHeaderView *header = projectTableView()->horizontalHeader();
    for (int logical = 0; logical < all.size(); ++logical)
        header->setSectionHidden(logical, !shown.contains(all.at(logical)));
    for (int position = 0; position < shown.size(); ++position) {
        const int logical = int(all.indexOf(shown.at(position)));
        header->moveSection(header->visualIndex(logical), position);
        const int savedAt = int(savedIds.indexOf(shown.at(position)));
        // A width kept by another layout is brought within the column's limits.
        const double width = savedAt >= 0 ? widths.value(savedAt).toDouble() : 0;
        const WABTableColumns::Column column = WABProjectListModel::column(shown.at(position));
        const auto [least, greatest] = WABTableColumns::widthLimits(column, header->sectionSizeHint(logical));
        if (width > 0)
            header->resizeSection(logical, qBound(least, int(width), greatest));
    }
}

void WABProjectLocalController::setSortDescriptors(const QList<platform::SortDescriptor> &descriptors)
{
    m_sortDescriptors = descriptors;
    presortContent();
    projectsArrayController()->setSortDescriptors(WABProjectListRules::keyValueSortPart(descriptors));
    QHeaderView *header = projectTableView()->horizontalHeader();
    const QString first = descriptors.isEmpty() ? QString() : descriptors.first().key;
    int column = -1;
    for (int logical = 0; logical < columnIdentifiers().size() && column < 0; ++logical)
        if (!first.isEmpty() && WABProjectListModel::sortKey(columnIdentifiers().at(logical)) == first)
            column = logical;
    header->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        header->setSortIndicator(column, descriptors.first().ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // A title fitted whole makes room for the indicator or gives it back.
    WABTableColumns::boundSections(header, [this](int logical) { return columnAt(logical); });
}

std::optional<WABTableColumns::Column> WABProjectLocalController::columnAt(int logical) const
{
    const QString identifier = columnIdentifiers().value(logical);
    if (identifier.isEmpty())
        return std::nullopt;
    return WABProjectListModel::column(identifier);
}

void WABProjectLocalController::sortByColumn(const QString &identifier)
{
    const QString key = WABProjectListModel::sortKey(identifier);
    if (key.isEmpty())
        return;
    setSortDescriptors(WABProjectListRules::sortAfterClick(m_sortDescriptors, key));
    // The next start sorts as chosen.
    storeSortDescriptors();
}

void WABProjectLocalController::storeSortDescriptors()
{
    if (!m_sortDescriptors.isEmpty())
        defaults().setObject(WABProjectListRules::storedSortDescriptors(m_sortDescriptors), kSortKey);
}

void WABProjectLocalController::presortContent()
{
    if (m_presorting || !WABProjectListRules::sortsByCategory(m_sortDescriptors))
        return;
    m_presorting = true;
    projectsArrayController()->setContent(
        WABProjectListRules::sortedProjects(projectsArrayController()->content(), m_sortDescriptors));
    m_presorting = false;
}

std::optional<bool> WABProjectLocalController::tableViewColumnShouldHide(WTKTableView *, int column)
{
    return WABProjectListRules::columnMayHide(columnIdentifiers().value(column));
}

std::optional<QList<int>> WABProjectLocalController::tableViewResetTableColumnsToDefaults(WTKTableView *,
                                                                                         const QList<int> &all)
{
    QStringList identifiers;
    for (int column : all)
        identifiers.append(columnIdentifiers().value(column));
    const QStringList shown = WABProjectListRules::defaultShownColumns(identifiers);
    QList<int> columns;
    for (int column : all)
        if (shown.contains(columnIdentifiers().value(column)))
            columns.append(column);
    return columns;
}

std::optional<QColor> WABProjectLocalController::tableViewColorBackgroundAtRow(WTKTableView *, int row)
{
    if (!defaults().boolForKey(QStringLiteral("WABLabelControllerColorBackground")))
        return std::nullopt;
    auto *project = qobject_cast<WABProject *>(arrangedObjects().value(row).value<QObject *>());
    if (!project || project->primaryCategoryId().isEmpty() || project->primaryCategoryId() == QLatin1String("0"))
        return std::nullopt;
    const WABProjectCategories::Category category = WABProjectCategories::categoryForUniqueId(project->primaryCategoryId());
    if (category.isNone)
        return std::nullopt;
    const QColor color = WABLabelRowColors::backgroundColor(
        category.color, true, defaults().doubleForKey(QStringLiteral("WABLabelControllerColorBrightness")));
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

bool WABProjectLocalController::tableViewWillOpenColumnsManagementMenu(WTKTableView *, QMenu *)
{
    addCustomFieldColumns();
    return true;
}

void WABProjectLocalController::addCustomFieldColumns()
{
    const QStringList known = columnIdentifiers();
    QStringList added;
    for (const QString &identifier :
         WABProjectListModel::allColumnIdentifiers(WABProjectLocalModel::labelsOfStore(currentProjectManager(), false)))
        if (!known.contains(identifier))
            added.append(identifier);
    if (added.isEmpty())
        return;
    setColumnIdentifiers(known + added);
    m_listModel->appendColumnKeyPaths(added);
    QHeaderView *header = projectTableView()->horizontalHeader();
    for (const QString &identifier : std::as_const(added)) {
        const int logical = int(columnIdentifiers().indexOf(identifier));
        header->resizeSection(logical, initialColumnWidth(header, identifier, logical));
    }
    if (WTKTableHeaderView *headers = projectTableView()->tableHeaderView())
        headers->setHeaderStyle(WTKTableHeaderStyleTopLine);
}

void WABProjectLocalController::applicationIsTerminating()
{
    filterController()->applicationIsTerminating();
    // The last save is not followed: it would fetch the list and rebuild the
    // sidebar again on the way out, after the sidebar has been put away.
    disconnect(m_savedConnection);
    defaults().setObject(double(stepsViewHeight()), kStepsViewKey);
    if (m_model)
        m_model->saveDataSource();
    storeSortDescriptors();
    saveColumnLayout();
}

void WABProjectLocalController::setBoxIndex(qint64 box)
{
    m_boxIndex = box;
    m_listModel->setBox(int(box));
    if (addProjectButton())
        addProjectButton()->setVisible(box == 0);
    if (m_emptyTrashButton)
        m_emptyTrashButton->setVisible(box == -1);
    localDetailsController()->setBoxIndex(int(box));
    localFilterController()->setBoxIndex(int(box));
    // Archived and trashed projects are read-only in the process pane.
    m_processEdition->setEnabled(box == 0);
    if (auto *resources = qobject_cast<WABProjectStepResourceOutlineView *>(m_processEdition->resourceView()))
        resources->setEnabledForEditing(box == 0);
    localFilterController()->applyBoxIndexPredicate();
    refetch();
}

void WABProjectLocalController::refetch()
{
    if (!m_started)
        return;
    // Every project of the box is fetched (the sidebar counts them); the
    // filter shown narrows what is listed.
    setFetchPredicate(WABProjectGroup::predicateForBoxIndex(int(m_boxIndex)), true);
    m_filterApplied = false;
    fetch();
    // The new content has had the filter applied, unless the fetch failed.
    if (!m_filterApplied)
        applyShownFilter();
}

void WABProjectLocalController::statusSegmentControlActivated(QObject *)
{
    const int segment = int(statusSegmentControl()->selectedSegment());
    defaults().setInteger(segment, kStatusFilterKey);
    const Predicate predicate = WABProjectListRules::statusFilterPredicate(segment);
    m_statusPredicate = predicate;
    for (const QVariant &row : filterController()->projectsFilterArrayController()->content())
        if (auto *group = qobject_cast<WABProjectGroup *>(row.value<QObject *>()))
            group->setStatusPredicate(predicate);
    applyShownFilter();
}

void WABProjectLocalController::searchActivated(QObject *sender)
{
    QString text;
    if (auto *field = qobject_cast<QLineEdit *>(sender))
        text = field->text();
    else if (sender)
        text = sender->property("text").toString();
    WABProjectGroup *group = shownFilter();
    if (!group)
        return;
    const QString clean = WABProjectListRules::cleanSearchText(text);
    group->setSearch(clean);
    group->setSearchPredicate(WABProjectListRules::searchPredicate(
        clean, defaults().integerForKey(kSyntaxKey) != 0, defaults().boolForKey(kCaseKey)));
    applyShownFilter();
}

void WABProjectLocalController::statusFromCheckActivated(WABProject *project, int flag)
{
    const WABProjectLocalDetailsViewController *details = localDetailsController();
    if (!project || (details && details->isQuickEditing() && details->owner() == project))
        return;
    applyStatus(WABProjectListRules::statusForFlag(flag, defaults().integerForKey(kStatusModeKey)), project);
}

void WABProjectLocalController::statusFromPopUpActivated(WABProject *project, int status)
{
    const WABProjectLocalDetailsViewController *details = localDetailsController();
    if (!project || m_boxIndex != 0 || (details && details->isQuickEditing()))
        return;
    if (WABProjectLocalWindowController *windows = windowController(); windows && windows->editedProject(project)) {
        windows->openInSeparateWindowWithProject(project);
        return;
    }
    applyStatus(status, project);
}

void WABProjectLocalController::quickEditChanged(WABProject *project, bool editing)
{
    const QVariantList selected = selectedObjects();
    if (!selected.isEmpty() && selected.last().value<QObject *>() == project)
        m_processEdition->setIsEditable(!editing);
    if (WABProjectLocalWindowController *windows = windowController())
        if (WABProjectKeyNoteController *card = windows->windowControllerForProject(project))
            card->editButtonSetEnabled(!editing);
}

void WABProjectLocalController::markProjectWithLabelActivated(QObject *sender)
{
    QVariant category;
    if (auto *item = qobject_cast<QAction *>(sender))
        category = item->data();
    else if (sender)
        category = sender->property("representedObject");
    if (QObject *object = category.value<QObject *>())
        category = object->property("uniqueId");
    if (category.isValid())
        markProjectsWithCategory(category.toString());
}

void WABProjectLocalController::markProjectsWithCategory(const QString &categoryId)
{
    bool changed = false;
    for (const QVariant &object : selectedObjects()) {
        auto *project = qobject_cast<WABProject *>(object.value<QObject *>());
        if (!project)
            continue;
        project->setPrimaryCategoryId(categoryId);
        changed = true;
    }
    if (!changed)
        return;
    if (m_model)
        m_model->saveDataSource();
    if (WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance())
        panel->reloadWithSelectedObjectsFromResponder(projectTableView());
}

void WABProjectLocalController::categoryPanelDidChangeRecordsOfResponder(QObject *responder)
{
    if (responder == projectTableView() && m_model && !m_model->saveDataSource())
        log(QStringLiteral("%1 - an error occured during save")
                .arg(QStringLiteral("WABProjectLocalController::categoryPanelDidChangeRecordsOfResponder")));
    WABProjectBasicController::categoryPanelDidChangeRecordsOfResponder(responder);
}

void WABProjectLocalController::detailsPaneToggled()
{
    WTKSplitView *split = mainView();
    if (!split || split->count() < 2)
        return;
    const bool shown = split->sizes().value(1) > 0;
    if (shown == m_detailsShown && shown != split->isSplitterHidden())
        return;
    m_detailsShown = shown;
    if (auto *button = qobject_cast<QAbstractButton *>(hideDetailsButton()))
        button->setIcon(QIcon(WABProjectArtwork::pixmap(
            QLatin1String(shown ? "hide-details-normal" : "show-details-normal"), 16)));
    if (shown) {
        split->showSplitter();
        split->unlockSplitter();
    } else {
        split->hideSplitter();
        split->lockSplitter();
        split->adjustSubviews();
    }
    defaults().setBool(shown, QStringLiteral("3.2_ProjectShowDetailsView"));
    split->update();
}

void WABProjectLocalController::applyStatus(int status, WABProject *project)
{
    if (!project)
        return;
    project->setStatus(status);
    project->setCompletedDate(QDateTime());
    if (status == WABProjectCompleted) {
        const QDateTime now = QDateTime::currentDateTime();
        project->setCompletedDate(now);
        QList<WABProjectStep *> open;
        for (WABProjectStep *step : project->steps())
            if (step->status() != 2)
                open.append(step);
        if (!open.isEmpty()) {
            QStringList names;
            for (WABProjectStep *step : std::as_const(open))
                names.append(step->summary());
            if (WABProjectCompletion::askToCompleteOpenSteps(names, projectTableView()->window())) {
                for (WABProjectStep *step : std::as_const(open)) {
                    step->setCompletedDate(now);
                    step->setStatus(2);
                }
            }
        }
    }
    const QList<WABProjectStep *> weighed = project->process() ? project->process()->stepSet() : QList<WABProjectStep *>();
    project->setPercentComplete(WABProjectCompletion::percentForStatus(
        status, qRound(project->percentComplete()), project->automaticPercentComplete(), weighed));
    if (m_model)
        m_model->saveDataSource();
}

bool WABProjectLocalController::mayEditCell(const WABProject *project, const QString &identifier) const
{
    if (!project || m_boxIndex != 0 || isBusy(project) || !WABProjectListModel::column(identifier).editable)
        return false;
    return identifier != QLatin1String("percentComplete") || !project->automaticPercentComplete();
}

namespace {

// The editor's values once a cell of the column took the value; false when
// the value is not one the column takes.
bool applyCellValue(WABProjectEditionValues &values, const QString &identifier, const QVariant &value)
{
    if (identifier == QLatin1String("summary")) {
        values.summary = value.toString().trimmed();
    } else if (identifier == QLatin1String("location")) {
        values.location = value.toString();
    } else if (identifier == QLatin1String("url")) {
        values.url = value.toString().trimmed();
    } else if (identifier == QLatin1String("dtstart")) {
        const QDate day = value.toDate();
        if (!day.isValid())
            return false;
        // The day changes; the time of day stays.
        values.dtstart = QDateTime(day, values.dtstart.isValid() ? values.dtstart.time() : QTime(0, 0));
    } else if (identifier == QLatin1String("primaryCategoryId")) {
        // The category chosen by its id or its name; one that is not a
        // project category is not taken.
        QList<QPair<QString, QString>> categories;
        for (const WABProjectCategories::Category &category : WABProjectCategories::projectCategories())
            categories.append({category.uniqueId, category.name});
        const std::optional<QString> id = WABProjectListRules::categoryIdForChoice(
            value.toString(), categories, WABProjectCategories::noneCategoryName());
        if (!id)
            return false;
        const WABProjectCategoryChoice::Choice choice
            = WABProjectCategoryChoice::pick({values.categoryIds, values.primaryCategoryId}, *id);
        values.categoryIds = choice.chosen;
        values.primaryCategoryId = choice.primary;
    } else if (identifier == QLatin1String("percentComplete")) {
        bool ok = false;
        const int percent = value.toInt(&ok);
        if (!ok)
            return false;
        values.percentComplete = qBound(0, percent, 100);
    } else if (WABProjectListModel::isCustomFieldColumn(identifier)) {
        const QString label = WABProjectListModel::headerTitle(identifier);
        const QString text = value.toString();
        bool found = false;
        for (QVariant &row : values.customFields) {
            QVariantMap field = row.toMap();
            if (field.value(QStringLiteral("label")).toString().compare(label, Qt::CaseInsensitive) != 0)
                continue;
            field.insert(QStringLiteral("value"), text);
            row = field;
            found = true;
            break;
        }
        if (!found && !text.isEmpty())
            values.customFields.append(QVariantMap{{QStringLiteral("label"), label},
                                                   {QStringLiteral("value"), text},
                                                   {QStringLiteral("uniqueId"), QString()}});
    } else {
        return false;
    }
    return true;
}

} // namespace

bool WABProjectLocalController::commitCellEdit(WABProject *project, const QString &identifier, const QVariant &value)
{
    if (!mayEditCell(project, identifier) || !currentProjectManager() || !m_model)
        return false;
    // The editor's own load and save: only what changed is written, the
    // process and its resources stay as they are.
    WABProjectEditionController editor(currentProjectManager());
    if (!editor.isUsable())
        return false;
    editor.loadFromProject(project);
    WABProjectEditionValues values = editor.values();
    if (!applyCellValue(values, identifier, value))
        return false;
    editor.setValues(values);
    if (!editor.hasChanges())
        return true;
    editor.saveToProject(project, currentProjectManager());
    return m_model->saveDataSource();
}

void WABProjectLocalController::completeProject(QObject *)
{
    const qint64 mode = defaults().integerForKey(kStatusModeKey);
    for (WABProject *project : selectedProjects()) {
        // A project open in its card or quick edited keeps its status: the
        // editor's save would put the old one back.
        if (isBusy(project)) {
            m_beep ? m_beep() : QApplication::beep();
            continue;
        }
        applyStatus(WABProjectListRules::nextStatus(project->status(), mode), project);
    }
}

QList<WABProject *> WABProjectLocalController::selectedProjects() const
{
    QList<WABProject *> projects;
    for (const QVariant &object : selectedObjects())
        if (auto *project = qobject_cast<WABProject *>(object.value<QObject *>()))
            projects.append(project);
    return projects;
}

void WABProjectLocalController::edit(QObject *)
{
    WABProjectLocalWindowController *windows = windowController();
    if (!windows)
        return;
    for (WABProject *project : selectedProjects())
        if (opensForEditing(project))
            windows->editInSeparateWindowWithProject(project);
}

void WABProjectLocalController::openInSeparateWindow(QObject *)
{
    if (WABProjectLocalWindowController *windows = windowController())
        for (WABProject *project : selectedProjects())
            windows->openInSeparateWindowWithProject(project);
}

void WABProjectLocalController::changePriority(QObject *sender)
{
    if (!sender || selectedProjects().isEmpty())
        return;
    WABProjectBasicController::changePriority(sender);
    if (m_model)
        m_model->saveDataSource();
}

void WABProjectLocalController::addProjectButtonActivated(QObject *)
{
    // A new project starts in its own card, in edit mode; the card stores it
    // when its editing ends, and the list then selects it.
    WABProjectLocalWindowController *windows = windowController();
    if (!windows)
        windows = WABProjectLocalWindowController::sharedInstance();
    if (windows)
        windows->editInSeparateWindowWithProject(nullptr);
}

void WABProjectLocalController::followWindows(WABProjectLocalWindowController *windows)
{
    windows->setStatusApplier([this](int status, WABProject *project) { applyStatus(status, project); });
    // A card shows what the details pane's quick edit of the same project
    // has typed: the quick edit ends (and saves) first.
    windows->setBeforeOpening([this](WABProject *project) {
        WABProjectLocalDetailsViewController *details = localDetailsController();
        if (details && details->isQuickEditing() && details->owner()
            && details->owner()->uniqueId() == project->uniqueId())
            details->finishEditing();
    });
    // The steps below the list take no change while the selected project is
    // edited in its card, and take them again once that edit is over.
    connect(windows, &WABProjectLocalWindowController::cardEditingChanged, this,
            [this](WABProject *project, bool editing) {
                const QVariantList selected = selectedObjects();
                if (!project || selected.isEmpty() || selected.last().value<QObject *>() != project)
                    return;
                const WABProjectLocalDetailsViewController *details = localDetailsController();
                const bool quickEdited = details && details->isQuickEditing() && details->owner() == project;
                m_processEdition->setIsEditable(!editing && !quickEdited);
            });
    // What a card saved may have changed the categories the inspector shows:
    // it reads them again from the key window (in the main window, from the
    // control that has the keyboard).
    connect(windows, &WABProjectLocalWindowController::cardSaved, this, [this] {
        WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance();
        QWidget *key = QApplication::activeWindow();
        if (!panel || !key)
            return;
        const QWidget *main = projectTableView() ? projectTableView()->window() : nullptr;
        QObject *responder = key;
        if (key == main && key->focusWidget())
            responder = key->focusWidget();
        panel->reloadWithSelectedObjectsFromResponder(responder);
    });
    connect(windows, &WABProjectLocalWindowController::projectCreated, this, [this](WABProject *project) {
        if (project && project->boxIndex() == m_boxIndex)
            setSelectedObjects({QVariant::fromValue<QObject *>(project)});
    });
}

QString WABProjectLocalController::statusLine() const
{
    const WABProjectGroup *group = shownFilter();
    return WABProjectListRules::statusLine(int(projectsArrayController()->selectionIndexes().size()),
                                           int(projectsArrayController()->count()),
                                           group && !group->search().isEmpty());
}

void WABProjectLocalController::updateStatusLine()
{
    if (searchFoundTextField())
        searchFoundTextField()->setText(statusLine());
}

void WABProjectLocalController::localProjectDatabaseSaved()
{
    // While the active projects are shown, the main search field shows the
    // search of the shown filter again.
    if (m_boxIndex == 0) {
        QObject *active = WABServices::ask<QObject *>(WABServices::find(QStringLiteral("WABController")),
                                                      "activeMainController");
        if (active && active == WABServices::findMade(QStringLiteral("WABProjectController"))) {
            auto *field = WABServices::ask<QLineEdit *>(WABServices::find(QStringLiteral("WABController")),
                                                        "searchTextField");
            if (field && field->text() != lastResearch())
                field->setText(lastResearch());
        }
    }
    // A fetch arranges the projects anew; without one the list is re-sorted.
    if (m_started)
        refetch();
    else
        projectsArrayController()->rearrangeObjects();
    // The pane below shows what was saved (a project editor's name, its
    // process and steps) once the save is over.
    QTimer::singleShot(0, this, [this] {
        if (!m_selectionTimer->isActive())
            delayedTableViewSelectionDidChange();
    });
}

void WABProjectLocalController::setupGanttView()
{
    if (!defaults().boolForKey(QStringLiteral("ProjectProtoGanttViewEnabled")) || !middleSplitView() || !mainView())
        return;
    const int at = mainView()->indexOf(middleSplitView());
    if (at < 0)
        return;
    // A second tab beside the list and its steps view: the listed projects
    // on a time line that scrolls sideways.
    auto *scroll = new QScrollArea();
    scroll->setObjectName(QStringLiteral("ganttScrollView"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(true);
    // Past the last day the area shows the plain control background.
    scroll->viewport()->setBackgroundRole(QPalette::Base);
    m_ganttView = new WABProjectGanttView();
    m_ganttView->setDataSource(this);
    m_ganttView->setDelegate(this);
    scroll->setWidget(m_ganttView);
    m_ganttTabs = new QTabWidget();
    m_ganttTabs->setObjectName(QStringLiteral("ganttTabView"));
    m_ganttTabs->setDocumentMode(true);
    mainView()->replaceWidget(at, m_ganttTabs);
    // The tabs "main" and "gantt".
    m_ganttTabs->addTab(middleSplitView(), WABProjectLocalizedString(QStringLiteral("Projects")));
    m_ganttTabs->addTab(scroll, WABProjectLocalizedString(QStringLiteral("Gantt")));
    m_ganttTabs->tabBar()->setTabData(0, QStringLiteral("main"));
    m_ganttTabs->tabBar()->setTabData(1, QStringLiteral("gantt"));
    m_ganttTabs->show();
    middleSplitView()->show();
    // The time line follows the list: its projects, their order and dates.
    connect(projectsArrayController(), &ArrayController::arrangedObjectsChanged, m_ganttView,
            [this] { m_ganttView->reloadData(); });
    m_ganttView->reloadData();
}

WABProject *WABProjectLocalController::listedProject(int index) const
{
    return qobject_cast<WABProject *>(arrangedObjects().value(index).value<QObject *>());
}

int WABProjectLocalController::numberOfProjectsForGanttView(WABProjectGanttView *)
{
    return int(projectsArrayController()->count());
}

int WABProjectLocalController::numberOfItemsForProjectIndex(int index, WABProjectGanttView *)
{
    const WABProject *project = listedProject(index);
    return project ? int(project->tasks().size() + project->events().size()) : 0;
}

QDate WABProjectLocalController::startComponentsForProjectIndex(int index, WABProjectGanttView *)
{
    const WABProject *project = listedProject(index);
    const QDateTime start = project ? project->dtstart() : QDateTime();
    return start.isValid() ? start.toLocalTime().date() : QDate::currentDate();
}

QDate WABProjectLocalController::endComponentsForProjectIndex(int index, WABProjectGanttView *)
{
    const WABProject *project = listedProject(index);
    const QDateTime end = project ? project->dtend() : QDateTime();
    return end.isValid() ? end.toLocalTime().date() : QDate::currentDate();
}

QString WABProjectLocalController::projectTitleForProjectIndex(int index, WABProjectGanttView *)
{
    const WABProject *project = listedProject(index);
    return project ? project->summary() : QString();
}

void WABProjectLocalController::lockSplitViews()
{
    if (WTKSplitView *split = middleSplitView())
        split->lockSplitter();
}

void WABProjectLocalController::unlockSplitViews()
{
    // The list is never left under 100 points high.
    if (WTKSplitView *split = middleSplitView())
        split->unlockKeepingFirstPaneAtLeast(100);
}

void WABProjectLocalController::copy(QObject *)
{
    QList<WABProject *> projects;
    for (const QVariant &object : selectedObjects())
        if (auto *project = qobject_cast<WABProject *>(object.value<QObject *>()))
            projects.append(project);
    if (!projects.isEmpty())
        QGuiApplication::clipboard()->setMimeData(WABProjectClipboard::mimeDataForProjects(projects));
}

void WABProjectLocalController::paste(QObject *)
{
    pasteFrom(QGuiApplication::clipboard()->mimeData());
}

QList<WABProject *> WABProjectLocalController::pasteFrom(const QMimeData *data)
{
    // Pasted projects are active ones, whichever box the list shows: the
    // copies take no box from the clipboard.
    if (!currentProjectManager())
        return {};
    const auto entries = WABProjectClipboard::read(data);
    if (!entries)
        return {};
    const QList<WABProject *> made = WABProjectClipboard::paste(
        *entries, currentProjectManager()->managedObjectContext(), currentProjectManager()->primaryStore());
    if (made.isEmpty())
        return made;
    if (m_model)
        m_model->saveDataSource();
    QVariantList selection;
    for (WABProject *project : made)
        if (project->boxIndex() == m_boxIndex)
            selection.append(QVariant::fromValue<QObject *>(project));
    if (!selection.isEmpty())
        setSelectedObjects(selection);
    return made;
}

bool WABProjectLocalController::validateMenuItem(QAction *item) const
{
    const QByteArray selector = ResponderChain::selectorOfAction(item);
    if (selector == "import:")
        return false;
    if (selector == "undo:") {
        const WABProjectManager *manager = currentProjectManager();
        return manager && manager->managedObjectContext()->canUndo();
    }
    if (selector == "paste:") {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return WABProjectClipboard::read(data).has_value();
    }
    // Copy, cut and Export All have nothing to act on without a selection.
    if ((selector == "copy:" || selector == "cut:" || selector == "exportAll:") && selectedObjects().isEmpty())
        return false;
    const QVariantList selected = selectedObjects();
    WABProjectListRules::MenuState state;
    state.selected = int(selected.size());
    state.box = m_boxIndex;
    state.quickEdited = quickEditsSelection();
    if (selected.size() == 1) {
        if (auto *project = qobject_cast<WABProject *>(selected.first().value<QObject *>())) {
            state.priority = project->priority();
            state.categoryIds = project->categoryIds();
        }
    }
    QVariant category = item->data();
    if (QObject *object = category.value<QObject *>())
        category = object->property("uniqueId");
    const int tag = item->property("tag").isValid() ? item->property("tag").toInt() : item->data().toInt();
    const WABProjectListRules::MenuItemAnswer answer
        = WABProjectListRules::menuItemAnswer(selector, state, tag, category.toString());
    if (answer.checked && item->isCheckable())
        item->setChecked(*answer.checked);
    if (!answer.titleKey.isEmpty())
        item->setText(WABProjectLocalizedString(answer.titleKey));
    return answer.enabled;
}

bool WABProjectLocalController::quickEditsSelection() const
{
    const WABProjectLocalDetailsViewController *details = localDetailsController();
    if (!details || !details->isQuickEditing())
        return false;
    for (const QVariant &object : selectedObjects())
        if (details->owner() == object.value<QObject *>())
            return true;
    return false;
}

bool WABProjectLocalController::mayMarkWithCategory() const
{
    // Not on a project the details pane quick-edits; one project only in
    // the active box.
    const qsizetype selected = selectedObjects().size();
    return !quickEditsSelection() && (selected > 1 || (selected == 1 && m_boxIndex == 0));
}

void WABProjectLocalController::setWindowController(WABProjectLocalWindowController *windows)
{
    m_windows = windows;
    if (windows)
        followWindows(windows);
}

WABProjectLocalWindowController *WABProjectLocalController::windowController() const
{
    return m_windows ? m_windows.data() : WABProjectLocalWindowController::sharedInstanceIfMade();
}

bool WABProjectLocalController::isBusy(const WABProject *project) const
{
    if (!project)
        return false;
    WABProjectLocalWindowController *windows = windowController();
    if (windows && windows->editedProject(project))
        return true;
    const WABProjectLocalDetailsViewController *details = localDetailsController();
    return details && details->isQuickEditing() && details->owner() == project;
}

void WABProjectLocalController::changeIdleProjects(const QList<WABProject *> &projects,
                                                   const std::function<void(WABProject *)> &change)
{
    for (WABProject *project : projects) {
        if (isBusy(project)) {
            m_beep ? m_beep() : QApplication::beep();
            continue;
        }
        change(project);
    }
    if (m_model)
        m_model->saveDataSource();
}

void WABProjectLocalController::removeProjects(const QList<WABProject *> &projects)
{
    changeIdleProjects(projects, [this](WABProject *project) {
        if (WABProjectLocalWindowController *windows = windowController())
            windows->forceClosingWindowForProject(project);
        project->setBoxIndex(-1);
    });
}

void WABProjectLocalController::deleteProjects(const QList<WABProject *> &projects)
{
    if (!currentProjectManager())
        return;
    changeIdleProjects(projects, [this](WABProject *project) {
        if (WABProjectLocalWindowController *windows = windowController())
            windows->forceClosingWindowForProject(project);
        currentProjectManager()->managedObjectContext()->deleteObject(project);
    });
}

void WABProjectLocalController::deleteProjects()
{
    const QString dontWarn = QStringLiteral("3.5_ProjectRemoveNotWarnMe");
    if (!defaults().boolForKey(dontWarn)) {
        AlertRequest request;
        request.style = AlertRequest::Style::Warning;
        request.messageText = WABProjectLocalizedString(QStringLiteral("Are you sure you want to delete the selected projects?"));
        request.informativeText = WABProjectLocalizedString(QStringLiteral("This action cannot be undone"));
        request.buttons = {WABProjectLocalizedString(QStringLiteral("OK")), WABProjectLocalizedString(QStringLiteral("Cancel"))};
        request.suppressionText = WABProjectLocalizedString(QStringLiteral("Don't warn me again"));
        const AlertAnswer answer = Alert::run(request, projectTableView()->window());
        if (answer.button != 0)
            return;
        defaults().setBool(answer.suppressed, dontWarn);
    }
    deleteProjects(projectsOf(arrangedObjects()));
}

bool WABProjectLocalController::moveProjectsToBox(const QList<WABProject *> &projects, int box)
{
    if (box == m_boxIndex)
        return false;
    // Unlike the remove command, a drop moves a project being edited as well:
    // its card stays open, and what it saves does not touch the box.
    for (WABProject *project : projects)
        project->setBoxIndex(box);
    if (m_model)
        m_model->saveDataSource();
    return true;
}

void WABProjectLocalController::delete_(QObject *)
{
    removeProjects(projectsOf(selectedObjects()));
}

void WABProjectLocalController::undo(QObject *)
{
    WABProjectManager *manager = currentProjectManager();
    if (!manager || !manager->managedObjectContext()->undo())
        return;
    if (m_model)
        m_model->saveDataSource();
    refetch();
}

void WABProjectLocalController::removeProjectButtonActivated(QObject *)
{
    removeProjects(projectsOf(selectedObjects()));
}

void WABProjectLocalController::print(QObject *)
{
    QVariantList chosen = selectedObjects();
    if (chosen.isEmpty())
        chosen = arrangedObjects();
    QObjectList projects;
    for (WABProject *project : projectsOf(chosen))
        projects << project;
    WABRecordPrintLauncher::print(QStringLiteral("WABProjectPrintController"), projects);
}

void WABProjectLocalController::trashButtonActivated(QObject *)
{
    deleteProjects();
}

QMenu *WABProjectLocalController::pluginMenu()
{
    if (m_boxIndex != -1)
        return nullptr;
    if (!m_pluginMenu) {
        m_pluginMenu = std::make_unique<QMenu>();
        QAction *empty = m_pluginMenu->addAction(WABProjectLocalizedString(QStringLiteral("Empty Trash")));
        connect(empty, &QAction::triggered, this, [this] { trashButtonActivated(nullptr); });
    }
    return m_pluginMenu.get();
}

void WABProjectLocalController::archiveProject(QObject *)
{
    const QList<WABProject *> projects = projectsOf(selectedObjects());
    bool applyToAll = false;
    int remembered = -1;
    for (WABProject *project : projects) {
        if (m_boxIndex != 0) {
            project->setBoxIndex(0);
            continue;
        }
        if (project->status() != WABProjectCompleted) {
            if (!applyToAll) {
                AlertRequest request;
                request.style = AlertRequest::Style::Informational;
                request.messageText = WABProjectLocalizedString(QStringLiteral("Project is not completed"));
                request.informativeText
                    = WABProjectLocalizedString(QStringLiteral("The project \u201c%@\u201d is not completed. Do you want to "
                                                               "complete this project before archiving?"))
                          .replace(QLatin1String("%@"), project->summary());
                request.buttons = {WABProjectLocalizedString(QStringLiteral("Complete")),
                                   WABProjectLocalizedString(QStringLiteral("Do not complete"))};
                request.suppressionText = WABProjectLocalizedString(QStringLiteral("Apply to the other projects"));
                const AlertAnswer answer = Alert::run(request, projectTableView()->window());
                remembered = answer.button;
                applyToAll = answer.suppressed;
            }
            if (remembered == 0)
                applyStatus(WABProjectCompleted, project);
        }
        project->setBoxIndex(1);
    }
    if (m_model)
        m_model->saveDataSource();
}
