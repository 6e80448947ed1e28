#include "WABProjectLocalController.h"

#include "WABProjectClipboard.h"
#include "WABProjectListModel.h"
#include "WABProjectListRules.h"
#include "WABProjectLocalDetailsViewController.h"
#include "WABProjectProcessEditionController.h"
#include "WABProjectStep.h"
#include "WABProjectStepResourceOutlineView.h"
#include "WABProjectLocalFilterController.h"
#include "WABProjectLocalWindowController.h"
#include "WABProjectLocalModel.h"
#include "WABProjectTextCell.h"
#include "WABRecordPrintLauncher.h"

#include "WABProject.h"
#include "WABListAppearance.h"
#include "WABProjectDetailsView.h"
#include "WABProjectDetailsViewController.h"
#include "WABProjectOwnerDetailsView.h"
#include "WABProjectFilterArrayController.h"
#include "WABProjectGroup.h"
#include "WABProjectLabels.h"
#include "WABProjectLocalManager.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectStep.h"
#include "WABProjectTableView.h"
#include "WABNMGroupView.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKSplitView.h"

#include "platform/foundation/Log.h"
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
#include <QMimeData>
#include <QPushButton>

using namespace platform;

namespace {

UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}

const QString kStatusModeKey = QStringLiteral("3.2_ProjectStatusMode");
const QString kStatusFilterKey = QStringLiteral("3.8_ProjectLocalStatusFilterIndex");
const QString kSyntaxKey = QStringLiteral("WABProjectControllerSearchFieldSyntaxTag");
const QString kCaseKey = QStringLiteral("WABProjectControllerSearchFieldIsCaseSensitive");
const QString kColumnsKey = QStringLiteral("3.0_ProjectTableViewColumns");
const QString kColumnWidthsKey = QStringLiteral("3.0_ProjectTableViewColumnsSize");
const QString kDoubleActionKey = QStringLiteral("ProjectDoubleActionIndex");
const QString kSortKey = QStringLiteral("3.8.7_ProjectTableViewDescriptors");

int initialColumnWidth(const QString &identifier)
{
    static const QHash<QString, int> widths{
        {QStringLiteral("status"), 30},     {QStringLiteral("overdue"), 20},          {QStringLiteral("hasNote"), 20},
        {QStringLiteral("beforedue"), 60},  {QStringLiteral("summary"), 220},         {QStringLiteral("priority"), 86},
        {QStringLiteral("dtstart"), 90},    {QStringLiteral("dtend"), 90},            {QStringLiteral("completedDate"), 80},
        {QStringLiteral("primaryCategoryId"), 120}, {QStringLiteral("percentComplete"), 70},
        {QStringLiteral("location"), 100},  {QStringLiteral("url"), 100},             {QStringLiteral("contacts"), 24},
        {QStringLiteral("files"), 34}};
    return widths.value(identifier, 100);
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
        header->resizeSection(column, initialColumnWidth(columns.at(column)));
    header->setStretchLastSection(true);
    // A click on a header sorts by its column; the column menu in the corner.
    header->setSectionsClickable(true);
    header->setSectionsMovable(true);
    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) {
        sortByColumn(columnIdentifiers().value(logical));
    });
    projectTableView()->activateColumnsManagement(true, 1);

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
    connect(projectTableView(), &QAbstractItemView::doubleClicked, this,
            &WABProjectLocalController::tableViewDoubleActivated);
    restoreColumnLayout();
    // The segments' texts; a key the strings table lacks reads as its plain words.
    const auto segmentText = [](const char *key, const char *plain) {
        const QString text = WABProjectLocalizedString(QString::fromLatin1(key));
        return text == QLatin1String(key) ? WABProjectLocalizedString(QString::fromLatin1(plain)) : text;
    };
    statusSegmentControl()->setLabel(segmentText("All_PROJECTS", "All"), 0);
    statusSegmentControl()->setLabel(segmentText("Uncompleted_PROJECTS", "Uncompleted"), 1);
    connect(statusSegmentControl(), &WTKSegmentedControlBase::activated, this,
            [this] { statusSegmentControlActivated(statusSegmentControl()); });

    auto *details = new WABProjectLocalDetailsViewController(model, this);
    details->setShouldEdit([this](WABProject *project) {
        // A project its card is editing is not quick-edited.
        return !windowController() || !windowController()->editedProject(project);
    });
    details->setProjectManager(manager);
    setProjectDetailsViewController(details);
    mainView()->addWidget(details->projectView());
    mainView()->setStretchFactor(0, 1);
    details->observeSelectionOf(projectsArrayController());

    // The process of the selected project, below the list.
    m_processEdition = std::make_unique<WABProjectProcessEditionController>(model);
    m_processEdition->setListController(this);
    if (middleSplitView())
        middleSplitView()->addWidget(m_processEdition->processTabView());
    // The chosen step's resources, below the strip.
    auto *resources = new WABProjectStepResourceOutlineView(model, m_processEdition->processTabView());
    m_processEdition->setResourceView(resources);
    connect(m_processEdition.get(), &WABProjectProcessEditionController::stepChanged, resources,
            [resources](WABProjectStep *step) {
                if (!step) {
                    resources->setStep(nullptr);
                    return;
                }
                resources->setStep(step->project(), step->isEntireProcessStep() ? QString() : step->uniqueId());
            });
    connect(projectsArrayController(), &ArrayController::selectionChanged, m_processEdition.get(), [this] {
        QList<WABProject *> selected;
        for (const QVariant &object : projectsArrayController()->selectedObjects())
            if (auto *project = qobject_cast<WABProject *>(object.value<QObject *>()))
                selected.append(project);
        m_processEdition->setProjects(selected);
    });

    projectsArrayController()->setAvoidsEmptySelection(false);
    connect(projectsArrayController(), &ArrayController::arrangedObjectsChanged, this,
            &WABProjectLocalController::updateStatusLine);
    connect(projectsArrayController(), &ArrayController::selectionChanged, this,
            &WABProjectLocalController::updateStatusLine);
    if (model)
        connect(model, &WABProjectLocalModel::dataSourceSaved, this,
                &WABProjectLocalController::localProjectDatabaseSaved);
}

WABProjectLocalController::~WABProjectLocalController()
{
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
        return model->isOpen() ? new WABProjectLocalController(model) : nullptr;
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

void WABProjectLocalController::updateDetailsViewWidth()
{
    WTKSplitView *split = mainView();
    if (!split || split->count() < 2)
        return;
    if (split->sizes().value(1) == 0) {
        showHideDetails();
        platform::UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("3.2_ProjectShowDetailsView"));
    }
    WABApplyDetailsPaneWidth(split, WABDetailsPaneWidth(platform::UserDefaults::standardUserDefaults().objectForKey(
                                        QStringLiteral("3.6_ProjectDetailSizeIndex"))));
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
    statusSegmentControl()->setSelectedSegment(qBound(qint64(0), defaults().integerForKey(kStatusFilterKey), qint64(3)));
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
    auto *button = new QPushButton(WABProjectLocalizedString(QStringLiteral("Empty Trash")), bar);
    button->setObjectName(QStringLiteral("emptyTrashButton"));
    button->setFlat(true);
    button->adjustSize();
    button->hide();
    connect(button, &QPushButton::clicked, this, [this] { trashButtonActivated(m_emptyTrashButton); });
    m_emptyTrashButton = button;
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
        shown.append(all.at(logical));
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
        savedIds.append(identifier.toString());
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
        // Widths of another layout are left out.
        const double width = savedAt >= 0 ? widths.value(savedAt).toDouble() : 0;
        if (width >= 10 && width <= 2000)
            header->resizeSection(logical, int(width));
    }
}

void WABProjectLocalController::setSortDescriptors(const QList<platform::SortDescriptor> &descriptors)
{
    projectsArrayController()->setSortDescriptors(descriptors);
    QHeaderView *header = projectTableView()->horizontalHeader();
    const QString first = descriptors.isEmpty() ? QString() : descriptors.first().key;
    int column = -1;
    for (int logical = 0; logical < columnIdentifiers().size() && column < 0; ++logical)
        if (!first.isEmpty() && WABProjectListModel::sortKey(columnIdentifiers().at(logical)) == first)
            column = logical;
    header->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        header->setSortIndicator(column, descriptors.first().ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void WABProjectLocalController::sortByColumn(const QString &identifier)
{
    const QString key = WABProjectListModel::sortKey(identifier);
    if (key.isEmpty())
        return;
    setSortDescriptors(WABProjectListRules::sortAfterClick(projectsArrayController()->sortDescriptors(), key));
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
    for (const QString &identifier : std::as_const(added))
        header->resizeSection(int(columnIdentifiers().indexOf(identifier)), initialColumnWidth(identifier));
}

void WABProjectLocalController::applicationIsTerminating()
{
    saveColumnLayout();
    if (!projectsArrayController()->sortDescriptors().isEmpty())
        defaults().setObject(WABProjectListRules::storedSortDescriptors(projectsArrayController()->sortDescriptors()),
                             kSortKey);
    filterController()->applicationIsTerminating();
    if (m_model)
        m_model->saveDataSource();
}

void WABProjectLocalController::setBoxIndex(qint64 box)
{
    m_boxIndex = box;
    m_listModel->setBox(int(box));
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
    fetch();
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
            AlertRequest request;
            request.style = AlertRequest::Style::Informational;
            request.messageText = WABProjectLocalizedString(QStringLiteral("Do you want to complete non completed steps?"));
            request.informativeText
                = WABProjectLocalizedString(QStringLiteral("Some steps (%@) are currently non completed. Do you want to "
                                                           "complete all the non completed steps of the project?"))
                      .replace(QLatin1String("%@"), names.join(QStringLiteral(", ")));
            request.buttons = {WABProjectLocalizedString(QStringLiteral("Complete all steps")),
                               WABProjectLocalizedString(QStringLiteral("Don't complete steps"))};
            if (Alert::run(request, projectTableView()->window()).button == 0) {
                for (WABProjectStep *step : std::as_const(open)) {
                    step->setCompletedDate(now);
                    step->setStatus(2);
                }
            }
        }
        // A completed project is done in full, whatever its steps weigh.
        project->setPercentComplete(100);
    }
    if (m_model)
        m_model->saveDataSource();
}

void WABProjectLocalController::completeProject(QObject *)
{
    const qint64 mode = defaults().integerForKey(kStatusModeKey);
    for (const QVariant &object : selectedObjects())
        if (auto *project = qobject_cast<WABProject *>(object.value<QObject *>()))
            applyStatus(WABProjectListRules::nextStatus(project->status(), mode), project);
}

void WABProjectLocalController::addProjectButtonActivated(QObject *)
{
    if (!currentProjectManager() || m_boxIndex != 0)
        return;
    WABProjectManagedObjectContext *context = currentProjectManager()->managedObjectContext();
    auto *project = context->insertNewObject<WABProject>(QStringLiteral("Project"));
    if (!project)
        return;
    context->assignObjectToPersistentStore(project, currentProjectManager()->primaryStore());
    project->setSummary(WABProjectLocalizedString(QStringLiteral("New Project")));
    if (m_model)
        m_model->saveDataSource();
    setSelectedObjects({QVariant::fromValue<QObject *>(project)});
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
    refetch();
    projectsArrayController()->rearrangeObjects();
}

void WABProjectLocalController::lockSplitViews()
{
}

void WABProjectLocalController::unlockSplitViews()
{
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
    if (!currentProjectManager() || m_boxIndex != 0)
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
        selection.append(QVariant::fromValue<QObject *>(project));
    setSelectedObjects(selection);
    return made;
}

bool WABProjectLocalController::validateMenuItem(QAction *item) const
{
    const QByteArray selector = ResponderChain::selectorOfAction(item);
    if (selector == "import:")
        return false;
    if (selector == "paste:") {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return m_boxIndex == 0 && WABProjectClipboard::read(data).has_value();
    }
    if (selector == "copy:" || selector == "cut:" || selector == "delete:" || selector == "export:"
        || selector == "print:")
        return !selectedObjects().isEmpty();
    if (selector == "completeProject:" || selector == "changePriority:")
        return m_boxIndex == 0 && !selectedObjects().isEmpty();
    return true;
}

namespace {

QList<WABProject *> projectsOf(const QVariantList &objects)
{
    QList<WABProject *> projects;
    for (const QVariant &object : objects)
        if (auto *project = qobject_cast<WABProject *>(object.value<QObject *>()))
            projects.append(project);
    return projects;
}

} // namespace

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
    // A project being edited stays where it is: its editor would save into another box.
    changeIdleProjects(projects, [box](WABProject *project) { project->setBoxIndex(box); });
    return true;
}

void WABProjectLocalController::delete_(QObject *)
{
    removeProjects(projectsOf(selectedObjects()));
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
