#include "WABProjectFilterController.h"

#include <QCoreApplication>

#include "WABBlueGroupView.h"
#include "WABDataView.h"
#include "WABFilterRowDelegate.h"
#include "WABFilterTableAnswers.h"
#include "WABPluginStrings.h"
#include "WABProjectFilterArrayController.h"
#include "WABProjectFilterRows.h"
#include "WABProjectGroup.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectManager.h"
#include "WFKColorAdditions.h"
#include "WFKManagedObjectContextAdditions.h"
#include "WTKPopUpButtonMetalExtensions.h"
#include "WTKSplitView.h"
#include "WTKTableView.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/ui/ArrangedObjectsModel.h"
#include "platform/ui/ResponderChain.h"

#include <QHeaderView>

namespace {

WABProjectGroup *newFixedRow(WABProjectManager *manager, const QString &name, int order, bool selectable)
{
    auto *row = manager->managedObjectContext()->insertNewObject<WABProjectGroup>(QStringLiteral("ProjectGroup"));
    if (!row)
        return nullptr;
    row->setName(name);
    row->setOrder(order);
    row->setIsEditable(false);
    row->setIsSelectable(selectable);
    manager->managedObjectContext()->assignObjectToPersistentStore(row, manager->inMemoryStore());
    return row;
}

} // namespace

WABProjectFilterController::WABProjectFilterController(QObject *parent)
    : QObject(parent), m_rows(new WABProjectFilterArrayController(this))
{
}

WABProjectFilterController::~WABProjectFilterController() = default;

WABProjectGroup *WABProjectFilterController::allProjectGroup() const
{
    return m_allProjectGroup;
}

WABProjectGroup *WABProjectFilterController::filtersGroup() const
{
    return m_filtersGroup;
}

WTKSplitView *WABProjectFilterController::filterView()
{
    if (!m_filterView)
        setupInterface();
    return m_filterView.get();
}

void WABProjectFilterController::setupInterface()
{
    m_filterView = std::make_unique<WTKSplitView>();
    m_filterView->resize(227, 392);
    auto *data = new WABDataView(m_filterView.get());
    data->resize(227, 147);

    auto *strip = new QWidget(data);
    strip->resize(227, 40);
    m_actions = WTKPopUpButtonMetalExtensions::actionsMetalButton().release();
    m_actions->setParent(strip);
    m_actions->setToolTip(WABPluginString("Filter Actions"));

    m_table = new WTKTableView();
    m_table->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Filters"));
    auto *model = new platform::ArrangedObjectsModel(m_rows, {QStringLiteral("name")}, m_table);
    m_table->setModel(model);
    model->followSelection(m_table->selectionModel());
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setShowGrid(false);
    // The mail-like list colour fills the column below the last row too,
    // in its paler form while the window is inactive.
    m_table->setBackgroundColor(WFKColorAdditions::mailLikeBackgroundColor());
    m_table->setEnableBackgroundInactive(true);
    m_table->setUsesAlternatingRowBackgroundColors(false);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setItemDelegate(new WABFilterRowDelegate(
        [this](int row, QObject *object) { return drawingOf(row, qobject_cast<WABProjectGroup *>(object)); }, this,
        m_table));
    // The header rows cannot be selected.
    new WABFilterTableAnswers(m_table, [this](int row) { return shouldSelectRow(row); });
    connect(m_table, &QAbstractItemView::doubleClicked, this, [this] { doubleActionActivated(m_table); });
    connect(m_rows, &platform::ArrayController::arrangedObjectsChanged, this,
            &WABProjectFilterController::reloadRowHeights);
    auto *pane = new WABBlueGroupView(QString(), m_table, data);
    pane->resize(227, 129);
    data->layoutViews();
    // The strip is the data view's bottom bar now: the pull-down sits 8
    // points in from its left edge and 2 above its bottom edge.
    m_actions->move(8, strip->height() - m_actions->height() - 2);
    m_filterView->addWidget(data);
    m_filterView->lockSplitter();
    reloadRowHeights();
}

void WABProjectFilterController::setupProjectFilterArrayController()
{
    m_rows->setRowSortDescriptors(
        {platform::SortDescriptor(QStringLiteral("order"), false), platform::SortDescriptor(QStringLiteral("name"))});
}

void WABProjectFilterController::setupProjectFilterNodes()
{
    setupProjectFilterNodesWithModel(m_manager);
}

bool WABProjectFilterController::setupProjectFilterNodesWithModel(WABProjectManager *manager)
{
    if (!manager)
        return false;
    const bool own = manager == m_manager;
    if (!m_filtersGroup) {
        WABProjectGroup *row = newFixedRow(manager, WABPluginString("Filter").toUpper(), 10, false);
        if (own)
            m_filtersGroup = row;
    }
    if (!m_allProjectGroup) {
        WABProjectGroup *row = newFixedRow(manager, WABPluginString("All Projects"), 9, true);
        if (own)
            m_allProjectGroup = row;
    }
    platform::ObjectStoreError error;
    const bool saved = manager->managedObjectContext()->save(&error);
    if (!saved) {
        WFKManagedObjectContextAdditions::presentError(error);
        platform::log(QStringLiteral("%1,%2 error during managedObjectContextSave:%3\n%4")
                          .arg(QStringLiteral("WABProjectFilterController"),
                               QStringLiteral("setupProjectFilterNodesWithModel:"), error.message,
                               error.description()));
    }
    if (own) {
        m_rows->setManagedObjectContext(manager->managedObjectContext());
        m_rows->setEntityName(QStringLiteral("ProjectGroup"));
        platform::ObjectStoreError fetchError;
        m_rows->fetchWithRequest(m_rows->defaultFetchRequest(), false, &fetchError);
    }
    // Whichever store was given, the list comes back to "All Projects",
    // the row under the header.
    m_rows->setSelectionIndex(1);
    return saved;
}

void WABProjectFilterController::setupProjectsAndFilters()
{
    if (m_refController)
        platform::sendSelector(m_refController, "statusSegmentControlActivated:", nullptr);
    if (m_table)
        m_table->viewport()->update();
}

void WABProjectFilterController::applicationIsTerminating()
{
    if (m_filterView)
        m_filterView->lockSplitter();
}

void WABProjectFilterController::print(QObject *sender)
{
    if (m_refController)
        platform::sendSelector(m_refController, "print:", sender);
}

void WABProjectFilterController::setAllProjectImage(const QImage &image)
{
    m_allProjectImage = image;
    if (m_table)
        m_table->viewport()->update();
}

WABFilterRowDrawing WABProjectFilterController::drawingOf(int row, const WABProjectGroup *group) const
{
    using WABProjectFilterRows::Image;
    const WABProjectFilterRows::Look look = WABProjectFilterRows::look(row, group);
    WABFilterRowDrawing drawing;
    drawing.look.groupPattern = look.groupPattern;
    drawing.look.tabulationWidth = look.tabulationWidth;
    drawing.look.topAligned = look.topAligned;
    drawing.look.topOffset = look.topOffset;
    drawing.look.bold = look.bold;
    drawing.look.showSecondAction = look.secondActionShown;
    drawing.look.showFindButton = look.actionShown;
    switch (look.image) {
    case Image::None:
        break;
    case Image::AllProjects:
        drawing.image = m_allProjectImage;
        break;
    case Image::SmartFilter:
        drawing.image = WABFilterRowDelegate::image(QStringLiteral("SmartFilterProject16.tiff"));
        break;
    case Image::Person:
        drawing.image = WABFilterRowDelegate::image(QStringLiteral("Person16.tiff"));
        break;
    case Image::Company:
        drawing.image = WABFilterRowDelegate::image(QStringLiteral("Company16.tiff"));
        break;
    case Image::GenericPerson:
        drawing.image = WABFilterRowDelegate::image(QStringLiteral("unknownPerson.tiff"));
        break;
    }
    return drawing;
}

WABProjectGroup *WABProjectFilterController::groupAtRow(int row) const
{
    return qobject_cast<WABProjectGroup *>(m_rows->arrangedObjectAt(row).value<QObject *>());
}

bool WABProjectFilterController::shouldSelectRow(int row) const
{
    if (row == 0)
        return false;
    WABProjectGroup *group = groupAtRow(row);
    return group && group->isSelectable();
}

int WABProjectFilterController::heightOfRow(int row) const
{
    return WABProjectFilterRows::rowHeight(row, row < m_rows->count() ? groupAtRow(row) : nullptr);
}

void WABProjectFilterController::reloadRowHeights()
{
    if (!m_table)
        return;
    for (int row = 0; row < m_rows->count(); ++row)
        m_table->verticalHeader()->resizeSection(row, heightOfRow(row));
}
