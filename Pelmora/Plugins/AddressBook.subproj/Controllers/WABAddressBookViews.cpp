// The contact list's views: the table or the cover flow with its button bar,
// the details pane at the right, the columns, start and quit, and the
// delayed handling of selection changes.

#include "WABAddressBookController.h"

#include "WABBrowserArtwork.h"
#include "WABContactRelatedTabs.h"

#include "MapController.h"

#include "WABAddressBookDetailsViewController.h"
#include "WABAddressBookGroupController.h"
#include "WABContactCellDelegate.h"
#include "WABContactCovers.h"
#include "WABContactCustomLabelModel.h"
#include "WABContactLocalWindowController.h"
#include "WABContactListHeader.h"
#include "WABContactListLayout.h"
#include "WABActionsController.h"
#include "WABHideDetailsButton.h"
#include "WABMetalToggleButton.h"
#include "WTKColumnFitter.h"
#include "WTKColumnsManagement.h"
#include "WTKSplitView.h"
#include "WABContactTableModel.h"
#include "WABTypeSelect.h"
#include "WABDelayedCalls.h"

#include "WABContactTableView.h"
#include "WABKDetailsView.h"
#include "WABKPeoplePicker.h"
#include "WABHeaderPictures.h"
#include "WABListAppearance.h"
#include "WABMetalButton.h"
#include "WABNMGroupView.h"
#include "WTKMetalTextField.h"
#include "WCKAddressBook.h"
#include "WCKGlobals.h"

#include "platform/addressbook/ABAddressBook.h"
#include "WCKPersonExport.h"
#include "WABContactCoverFlowHolder.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageFlowView.h"
#include "WABContactCoverFlowView.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QTimer>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QToolButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using platform::defaults;

} // namespace

QWidget *WABAddressBookController::displayView()
{
    if (!m_contactView)
        buildViews();
    return m_contactView;
}

void WABAddressBookController::buildViews()
{
    // The printed cards and pictures of an earlier run are not shown again.
    WCKPersonExport::cleanCache();
    WCKPersonExport::createCache();
    m_contactView = new QSplitter(Qt::Horizontal);
    m_contactView->setObjectName(QStringLiteral("WABContactView"));
    m_contactView->setChildrenCollapsible(false);
    // The list over its related panes: the panes close by their button or a
    // double click on the divider and come back at the height they had.
    m_horizSplitView = new WTKSplitView(m_contactView);
    m_horizSplitView->setObjectName(QStringLiteral("WABContactHorizSplitView"));
    m_horizSplitView->setVertical(false);
    m_horizSplitView->setDirection(1);
    m_horizSplitView->setBlankSplitter(true);
    m_horizSplitView->setUnlockWhenDragging(true);
    m_horizSplitView->setWithAnimation(true);
    installSplitViewLimits();
    // The module's view follows the window's size: the end of a resize of
    // it redraws the map at its new size.
    m_contactView->installEventFilter(this);

    // The list: the table and the cover flow in one stack, the bar below.
    auto *list = new QWidget;
    m_contactTopTabView = new QStackedWidget(list);
    m_tableView = new WABContactTableView;
    m_tableView->setModel(m_model.get());
    // The table passes the contact commands and its menu questions on here.
    m_tableView->setDataSource(this);
    m_tableView->setItemDelegate(new WABContactCellDelegate(m_tableView));
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->verticalHeader()->hide();
    m_tableView->verticalHeader()->setDefaultSectionSize(18);
    m_tableView->horizontalHeader()->setSectionsMovable(true);
    m_tableView->horizontalHeader()->setHighlightSections(false);
    // The room beside the columns goes to the names, companies and
    // addresses they cut, not to the last column (the rating's stars).
    m_columnFitter = new WTKColumnFitter(m_tableView);
    // No column is made, dragged or restored narrower or wider than its
    // limits (the icon and rating columns have one width only).
    connect(m_tableView->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // A column being hidden goes to no width.
        if (logical < 0 || logical >= m_model->columns().size() || size == 0
            || m_tableView->horizontalHeader()->isSectionHidden(logical))
            return;
        const int kept = WABContactColumns::clampedWidth(m_model->columns().at(logical), size);
        if (kept != size)
            m_tableView->horizontalHeader()->resizeSection(logical, kept);
    });
    m_tableView->setShowGrid(false);
    m_tableView->setVerticalSeparatorEnabled(true);
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Dragged rows go under the contact card, with their count.
    m_tableView->setDragImage(WABKPeoplePicker::dragImageForTag(WABKPeoplePicker::AllContacts));
    m_tableView->setUsesAlternatingRowBackgroundColors(true);
    m_model->setRatingEditor([this](int row, int rating) {
        const WCKPersonPtr person = m_model->personAtRow(row);
        if (!person)
            return;
        person->setRating(rating);
        reloadContactTableViewAfterRatingActivated();
        saveAddressBook();
    });
    // Rows drag out as vCard data and files; vCards dropped on the list are imported.
    m_model->setDragWriter([this](const QList<int> &rows) -> QMimeData * {
        QList<WCKPersonPtr> people;
        for (int row : rows)
            if (const WCKPersonPtr person = m_model->personAtRow(row))
                people << person;
        const bool oneFile = defaults().integerForKey(QStringLiteral("DesktopSingleFile")) == 0;
        return people.isEmpty() ? nullptr : writeContactDrag(people, dragFolder(), oneFile).release();
    });
    m_model->setDropHandler([this](const QMimeData *data, bool accept) {
        return accept ? acceptListDrop(data) : validateListDrop(data) != DropNone;
    });
    m_tableView->setDragEnabled(true);
    m_tableView->setAcceptDrops(true);
    m_tableView->setDragDropMode(QAbstractItemView::DragDrop);
    m_tableView->setDefaultDropAction(Qt::CopyAction);
    m_contactTopTabView->addWidget(m_tableView);
    auto *coverFlow = new WABContactCoverFlowView;
    coverFlow->setPanelDelegate(this);
    m_coverFlow = coverFlow;
    m_coverFlow->setDataSource(WABContactCovers::dataSource(&m_displayedContacts));
    // With the category panel the covers stand for the list.
    auto *covers = new WABContactCoverFlowHolder(
        m_coverFlow, [this] { return categoryPanelRecordsForResponder(m_tableView); },
        [this] { categoryPanelDidChangeRecordsOfResponder(m_tableView); });
    m_contactTopTabView->addWidget(covers);
    connect(m_tableView->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { didClickTableColumn(m_model->identifierOfColumn(column)); });
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // A row chosen can be removed at once; the rest follows the delay.
        if (m_removeContactButton && m_tableView->selectionModel()->hasSelection())
            m_removeContactButton->setEnabled(true);
        tableViewSelectionDidChange();
    });
    // A click on a member's role opens the role menu on the cell.
    connect(m_tableView, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (m_model->identifierOfColumn(index.column()) != QLatin1String("EnterpriseGroupRole"))
            return;
        const QRect cell = m_tableView->visualRect(index);
        showRoleMenuForRow(index.row(), m_tableView->viewport()->mapToGlobal(cell.topLeft()));
    });
    // A double click on a row or a cover does what the Actions preferences say.
    connect(m_tableView, &QAbstractItemView::doubleClicked, this, [this] { performDoubleAction(); });
    // A cover chosen in the flow selects its row; the details follow after 0.5 s.
    connect(m_coverFlow, &platform::ImageFlowView::selectionDidChange, this, [this, covers](int index) {
        if (!m_tableView)
            return;
        {
            const QSignalBlocker quiet(m_tableView->selectionModel());
            m_tableView->selectRowIndexes({index}, false);
        }
        if (isCoverFlowShown())
            covers->selectionDidChange();
        if (m_pendingSelection)
            m_calls->cancel(m_pendingSelection);
        m_pendingSelection = m_calls->after(500, this, [this] {
            m_pendingSelection = 0;
            delayedTableViewSelectionDidChange();
        });
    });

    connect(m_coverFlow, &platform::ImageFlowView::itemActivated, this, [this] { performDoubleAction(); });

    QWidget *bar = buildButtonBar(list);
    auto *barLayout = static_cast<QHBoxLayout *>(bar->layout());
    // The embossed status of the bar, as the other browsers' bars show theirs.
    m_searchFoundField = new WTKMetalTextField(bar);
    m_searchFoundField->setTextInteractionFlags(Qt::NoTextInteraction);
    m_searchFoundField->setObjectName(QStringLiteral("WABSearchFoundField"));
    // The status gives up its room before the details pane does: in a narrow
    // window its text is cut rather than the pane made a sliver.
    m_searchFoundField->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_searchFoundField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_searchFoundField->setMaximumWidth(200);
    barLayout->addWidget(m_searchFoundField, 1);
    barLayout->addStretch(1);

    // The list's titled pane: the title names the chosen source, the header
    // strip (an enterprise group's or a project's) sits under the title row.
    m_listGroupView = new WABNMGroupView(abString("Contacts") + QStringLiteral(" - ") + abString("All contacts"),
                                         m_contactTopTabView, list);
    m_listGroupView->setObjectName(QStringLiteral("WABContactListGroupView"));
    m_listGroupView->setDrawBackground(true);
    m_headerView = new WABContactListHeader;
    connect(m_headerView, &WABContactListHeader::showDetailsActivated, this,
            &WABAddressBookController::headerShowDetailsButtonActivated);
    m_listGroupView->addHeaderView(m_headerView);
    m_headerView->hide(); // until a source with a header is shown
    // Table or covers, like radio buttons: the one shown is locked on.
    m_tableButton = WABMetalToggleButton::tableMetalButton().release();
    m_tableButton->setObjectName(QStringLiteral("WABContactTableButton"));
    m_tableButton->setToolTip(abString("Table View"));
    m_tableButton->setAccessibleName(abString("Table View"));
    m_tableButton->setChecked(true);
    m_tableButton->lockMouseDown(true);
    connect(m_tableButton, &QAbstractButton::clicked, this, [this] { chooseCoverFlow(false); });
    m_coverButton = WABMetalToggleButton::coverMetalButton().release();
    m_coverButton->setObjectName(QStringLiteral("WABContactCoverButton"));
    m_coverButton->setToolTip(abString("Cover Flow View"));
    m_coverButton->setAccessibleName(abString("Cover Flow View"));
    connect(m_coverButton, &QAbstractButton::clicked, this, [this] { chooseCoverFlow(true); });
    connect(this, &WABAddressBookController::displayedContactsChanged, m_tableButton, [this] { showListToggles(); });
    m_listGroupView->addLeftSubview(m_tableButton);
    m_listGroupView->addLeftSubview(m_coverButton);
    // Closes and opens the details pane at the right; the choice is kept.
    m_hideDetailsButton = WABHideDetailsButton::make();
    m_hideDetailsButton->setObjectName(QStringLiteral("WABHideDetailsButton"));
    // The pane closes or opens a tenth of a second after the click.
    connect(m_hideDetailsButton, &QAbstractButton::clicked, this,
            [this] { m_calls->after(100, this, [this] { setDetailsViewShown(!isDetailsViewShown()); }); });
    m_listGroupView->addRightSubview(m_hideDetailsButton);

    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    listLayout->addWidget(m_listGroupView, 1);
    listLayout->addWidget(bar);
    m_horizSplitView->addWidget(list);

    m_details = std::make_unique<WABAddressBookDetailsViewController>(this);
    m_contactView->addWidget(m_horizSplitView);
    m_contactView->addWidget(m_details->contactView());
    m_contactView->setStretchFactor(0, 1);
    m_contactView->setSizes({500, 280});
    // The list gives up its room first; the pane keeps enough for its rows.
    m_details->contactView()->setMinimumWidth(WABContactListLayout::detailsMinimumWidth);

    // Columns: the fixed set, then the custom fields of the labels and of every person.
    QList<WABContactColumns::Column> columns = WABContactColumns::fixedColumns();
    for (const QString &label : customFieldLabelsAtStart())
        columns << WABContactColumns::customFieldColumn(label);
    m_model->setColumns(columns);
    // The style's least section size would widen the icon columns past
    // their one width: the columns' own limits are the only ones.
    int narrowest = columns.first().minWidth;
    for (const WABContactColumns::Column &column : columns)
        narrowest = std::min(narrowest, column.minWidth);
    m_tableView->horizontalHeader()->setMinimumSectionSize(narrowest);
    applyCategoryColoring();
    restoreColumns();
    // The header's column menu asks this list (the table's data source).
    WTKColumnsManagement::Callbacks callbacks;
    callbacks.willOpenColumnsManagementMenu = [this](QMenu *menu) {
        return tableViewWillOpenColumnsManagementMenu(m_tableView, menu);
    };
    callbacks.columnShouldHide = [this](int column) { return tableViewColumnShouldHide(m_tableView, column); };
    callbacks.didAddManagedTableColumn = [this](int column) { tableViewDidAddManagedTableColumn(m_tableView, column); };
    callbacks.columnsChosen = [this] { saveColumns(); };
    callbacks.resetTableColumnsToDefaults = [this](const QList<int> &all) {
        return tableViewResetTableColumnsToDefaults(m_tableView, all);
    };
    m_tableView->columnsManagement().setCallbacks(std::move(callbacks));
    m_tableView->activateColumnsManagement(true, 1);
    QStringList identifiers;
    for (const WABContactColumns::Column &column : m_model->columns())
        identifiers << column.identifier;
    WABHeaderPictures::apply(m_tableView, identifiers, WABContactColumns::headerImageName);
}

void WABAddressBookController::applyCategoryColoring()
{
    m_model->setCategoryColoring(defaults().boolForKey(QStringLiteral("WABLabelControllerColorText")),
                                 defaults().boolForKey(QStringLiteral("WABLabelControllerColorBackground")),
                                 defaults().objectForKey(QStringLiteral("WABLabelControllerColorBrightness")).isValid()
                                     ? defaults().doubleForKey(QStringLiteral("WABLabelControllerColorBrightness"))
                                     : 0.7,
                                 defaults().boolForKey(QStringLiteral("WABLabelControllerColorIcon")));
}

bool WABAddressBookController::isCoverFlowShown() const
{
    return m_contactTopTabView && m_contactTopTabView->currentIndex() == 1;
}

QWidget *WABAddressBookController::shownList() const
{
    if (isCoverFlowShown())
        return m_coverFlow;
    return m_tableView;
}

void WABAddressBookController::chooseCoverFlow(bool on)
{
    showCoverFlow(on);
    // The list shown is the one the next start shows.
    defaults().setBool(isCoverFlowShown(), QString::fromLatin1(WABContactListLayout::coverFlowKey));
}

void WABAddressBookController::showListToggles()
{
    if (!m_tableButton || !m_coverButton)
        return;
    const bool covers = isCoverFlowShown();
    m_tableButton->setChecked(!covers);
    m_coverButton->setChecked(covers);
    m_tableButton->lockMouseDown(!covers);
    m_coverButton->lockMouseDown(covers);
}

void WABAddressBookController::showCoverFlow(bool on)
{
    if (!m_contactTopTabView || on == isCoverFlowShown())
        return;
    m_contactTopTabView->setCurrentIndex(on ? 1 : 0);
    if (on) {
        m_coverFlow->reloadData();
        // The row chosen last among the selected ones.
        const int row = m_tableView->selectedRow();
        if (row >= 0) {
            m_coverFlow->setSelectedIndex(row);
        } else if (!m_displayedContacts.isEmpty()) {
            m_tableView->selectRowIndexes({0}, false);
            m_coverFlow->setSelectedIndex(0);
        }
        m_coverFlow->setFocus();
    } else {
        m_tableView->setFocus();
        const int row = m_tableView->selectedRow();
        if (row >= 0)
            m_tableView->scrollTo(m_model->index(row, 0));
    }
    // The appearance preferences may give the covers the details' width:
    // the details close while the covers are shown and come back with the
    // table when they were open before.
    if (defaults().boolForKey(QStringLiteral("3.6_ContactCoverFlowHideDetailView"))) {
        if (on) {
            m_detailsViewWasDisplayed = isDetailsViewShown();
            if (m_detailsViewWasDisplayed)
                setDetailsViewShown(false);
        } else if (m_detailsViewWasDisplayed && !isDetailsViewShown()) {
            setDetailsViewShown(true);
        }
    }
    Q_EMIT displayedContactsChanged();
}

void WABAddressBookController::reloadViews()
{
    m_model->reload();
    if (m_coverFlow && isCoverFlowShown())
        m_coverFlow->reloadData();
}

void WABAddressBookController::setColorForTableView(const QColor &color)
{
    if (m_tableView)
        WABApplyListAlternateColor(m_tableView, color);
}

void WABAddressBookController::setRowSizeForTableView(const QString &sizeCode)
{
    if (m_tableView)
        WABApplyListRowSize(m_tableView, sizeCode);
}

void WABAddressBookController::setColorForDetailView(const QColor &color)
{
    if (WABKDetailsView *view = m_details ? m_details->contactDetailsView() : nullptr)
        WABApplyDetailsBackground(view->contactDetailsView(), view->scrollView(), color);
}

void WABAddressBookController::updateDetailsViewWidth()
{
    if (!m_contactView || !m_details || m_contactView->count() < 2)
        return;
    setDetailsViewShown(true);
    WABResetDetailsPaneWidth(m_contactView, QStringLiteral("3.6_ContactDetailSizeIndex"));
}

void WABAddressBookController::applyDetailsViewWidth()
{
    if (!m_contactView || m_contactView->count() < 2)
        return;
    WABKeepDetailsPaneWidth(m_contactView, QStringLiteral("3.6_ContactDetailSizeIndex"));
}

QObject *WABAddressBookController::com4ContactController() const
{
    return platform::ClassRegistry::sharedInstance(QStringLiteral("WABComCenterForContactController"));
}

void WABAddressBookController::setCoverDisplayMode(int mode)
{
    WABContactCovers::setDisplayCoverMode(mode);
}

void WABAddressBookController::reloadCoverFlowView()
{
    if (m_coverFlow && isCoverFlowShown())
        m_coverFlow->reloadData();
}

void WABAddressBookController::tableViewSelectionDidChange()
{
    if (m_pendingSelection) {
        m_calls->cancel(m_pendingSelection);
        m_pendingSelection = 0;
    }
    if (m_model->rowCount() <= 2) {
        delayedTableViewSelectionDidChange();
        return;
    }
    m_pendingSelection = m_calls->after(200, this, [this] {
        m_pendingSelection = 0;
        delayedTableViewSelectionDidChange();
    });
}

void WABAddressBookController::delayedTableViewSelectionDidChange()
{
    ++m_selectionUpdates;
    const QList<WCKPersonPtr> selected = selectedObjects();
    if (m_removeContactButton)
        m_removeContactButton->setEnabled(!selected.isEmpty());
    if (m_details)
        m_details->displayOwners(selected);
    updateAttachmentTab(selected);
    // No selection empties the map even while its pane is hidden.
    if (selected.isEmpty() && m_contactMapController)
        m_contactMapController->clear();
    // A search is in force while the shown group's remembered text is not
    // empty; a group that has none yet counts as searched. The search now
    // running selects its result before it keeps its text on the group.
    const WFKNodePtr node = m_groupController->selectedGroupNode();
    const QVariantMap nodeData = node ? node->nodeData().toMap() : QVariantMap();
    const auto search = nodeData.constFind(QStringLiteral("Search"));
    const bool searching = !m_searchFound.isEmpty()
        || (node && (search == nodeData.cend() || !search->toString().isEmpty()));
    const QString found = QStringLiteral("%1 %2").arg(m_displayedContacts.size()).arg(abString("contact(s) found"));
    if (selected.isEmpty())
        m_status = searching ? found : QString();
    else if (selected.size() == 1)
        m_status = searching ? QStringLiteral("%1 - %2").arg(found, abString("1 contact selected")) : abString("1 contact selected");
    else {
        const QString many = abString("%1 contacts selected").arg(selected.size());
        m_status = searching ? QStringLiteral("%1 - %2").arg(found, many) : many;
    }
    if (m_searchFoundField)
        m_searchFoundField->setText(m_status);
    // Closed panes are not filled with a selection (no selection still
    // empties them); they catch up when they are opened again.
    if (m_relatedTabs && (selected.isEmpty() || m_tabsAreDisplayed)) {
        QStringList ids;
        for (const WCKPersonPtr &person : selected)
            ids << person->uniqueId();
        m_relatedTabs->setContacts(ids);
    }
}

QString WABAddressBookController::statusText() const { return m_status; }

QStringList WABAddressBookController::visibleColumns() const
{
    QStringList ids;
    if (!m_tableView)
        return ids;
    QHeaderView *header = m_tableView->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            ids << m_model->identifierOfColumn(logical);
    }
    return ids;
}

QList<int> WABAddressBookController::visibleColumnWidths() const
{
    QList<int> widths;
    if (!m_tableView)
        return widths;
    QHeaderView *header = m_tableView->horizontalHeader();
    for (const QString &id : visibleColumns())
        widths << header->sectionSize(m_model->columnForIdentifier(id));
    return widths;
}

WABContactListHeader *WABAddressBookController::headerView() const
{
    return m_headerView;
}

void WABAddressBookController::updateHeader()
{
    if (!m_headerView)
        return;
    const WFKNodePtr node = m_groupController->selectedGroupNode();
    const QString uid = m_groupController->selectedGroupUID();
    // The lookup hands the store's record out read-only; the header only reads it.
    auto *enterprise = const_cast<WCKOrganizationGroup *>(
        m_enterpriseLookup && !uid.isEmpty() ? m_enterpriseLookup(uid) : nullptr);
    m_headerView->setContent(WABContactListHeader::contentForNode(node, enterprise));
    // The pane gives the strip the room of its height, which follows what
    // it shows.
    m_headerView->resize(m_headerView->width(), m_headerView->sizeHint().height());
}

void WABAddressBookController::headerShowDetailsButtonActivated()
{
    m_groupController->openInSeparateWindow(nullptr);
}

namespace {

// The custom field labels of the label store.
QStringList storedCustomFieldLabels()
{
    WABContactCustomLabelModel *labels = WABContactCustomLabelModel::sharedInstance();
    return labels ? labels->labelsForProperty(kWCKCustomFieldProperty) : QStringList();
}

} // namespace

QStringList WABAddressBookController::customFieldLabels() const
{
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    return WABContactColumns::customFieldLabels(storedCustomFieldLabels(),
                                                store ? store->people() : QList<WCKPersonPtr>());
}

QStringList WABAddressBookController::customFieldLabelsAtStart()
{
    if (!m_labelsAhead.valid())
        return customFieldLabels();
    QSet<QString> gathered = m_labelsAhead.get();
    const QList<WCKPersonPtr> people = std::exchange(m_labelsAheadPeople, {});
    // People added or removed since: gathered again.
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    if (!store || store->people() != people)
        return customFieldLabels();
    return WABContactColumns::customFieldLabels(storedCustomFieldLabels(), std::move(gathered));
}

std::optional<bool> WABAddressBookController::tableViewColumnShouldHide(WTKTableView *, int column)
{
    return WABContactColumns::columnCanHide(m_model->identifierOfColumn(column));
}

bool WABAddressBookController::tableViewWillOpenColumnsManagementMenu(WTKTableView *, QMenu *)
{
    // The labels as the column set gathers them, except the "Primary" the
    // column set puts first: here it comes only when the label store or a
    // person holds it.
    const QStringList stored = storedCustomFieldLabels();
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    const QSet<QString> held
        = WABContactColumns::peopleCustomFieldLabels(store ? store->people() : QList<WCKPersonPtr>());
    const QString primary = QStringLiteral("Primary");
    const bool primaryHeld = stored.contains(primary) || held.contains(primary);
    for (const QString &label : WABContactColumns::customFieldLabels(stored, held))
        if (label != primary || primaryHeld)
            m_model->addColumn(WABContactColumns::customFieldColumn(label));
    return false;
}

void WABAddressBookController::tableViewDidAddManagedTableColumn(WTKTableView *table, int column)
{
    if (table && m_model->rowCount() > 0)
        table->scrollTo(m_model->index(table->rowAt(0) < 0 ? 0 : table->rowAt(0), column));
}

std::optional<QList<int>> WABAddressBookController::tableViewResetTableColumnsToDefaults(WTKTableView *,
                                                                                        const QList<int> &all)
{
    QStringList identifiers;
    for (int column : all)
        identifiers << m_model->identifierOfColumn(column);
    QList<int> kept;
    for (const QString &id : WABContactColumns::resetToDefaults(identifiers))
        kept << m_model->columnForIdentifier(id);
    return kept;
}

std::optional<int> WABAddressBookController::tableViewNextTypeSelectMatch(WTKTableView *table, const QString &typed)
{
    if (!table || !WABContactColumns::typeSelectAllowed(m_sortingProperty))
        return -1;
    const int column = m_model->columnForIdentifier(m_sortingProperty);
    if (column < 0)
        return -1;
    return WABContactColumns::typeSelectRow(WABTypeSelect::shownTexts(*table, column), table->selectedRow(), typed,
                                            m_sortingOrder);
}

void WABAddressBookController::restoreColumns()
{
    if (!m_tableView)
        return;
    QHeaderView *header = m_tableView->horizontalHeader();
    QStringList saved;
    for (const QVariant &value : defaults().arrayForKey(QStringLiteral("3.0_ContactTableViewColumns")))
        saved << value.toString();
    QStringList available;
    for (const WABContactColumns::Column &column : m_model->columns())
        available << column.identifier;
    const QList<WABContactColumns::Visible> visible = WABContactColumns::restoreVisible(
        saved, defaults().arrayForKey(QStringLiteral("3.0_ContactTableViewColumnsSize")), available);
    QStringList shown;
    for (const WABContactColumns::Visible &entry : visible)
        shown << entry.identifier;
    // The Type column stays whatever the saved list says.
    for (int logical = 0; logical < m_model->columnCount(); ++logical) {
        const QString id = m_model->identifierOfColumn(logical);
        header->setSectionHidden(logical, !shown.contains(id) && WABContactColumns::columnCanHide(id));
        const WABContactColumns::Column &column = m_model->columns()[logical];
        if (column.width > 0)
            header->resizeSection(logical, column.width);
        if (m_columnFitter)
            m_columnFitter->setMaximumWidth(logical, column.maxWidth);
    }
    for (qsizetype i = 0; i < visible.size(); ++i) {
        const int logical = m_model->columnForIdentifier(visible[i].identifier);
        header->moveSection(header->visualIndex(logical), int(i));
        if (visible[i].width)
            header->resizeSection(logical, int(*visible[i].width));
    }
    const int sortColumn = m_model->columnForIdentifier(m_sortingProperty);
    if (sortColumn >= 0) {
        header->setSortIndicatorShown(true);
        header->setSortIndicator(sortColumn, m_sortingOrder == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
}

void WABAddressBookController::saveColumns()
{
    if (!m_tableView)
        return;
    QVariantList ids;
    QVariantList widths;
    for (const QString &id : visibleColumns())
        ids << id;
    for (int width : visibleColumnWidths())
        widths << width;
    defaults().setObject(ids, QStringLiteral("3.0_ContactTableViewColumns"));
    defaults().setObject(widths, QStringLiteral("3.0_ContactTableViewColumnsSize"));
    defaults().setObject(m_sortingProperty, QStringLiteral("3.0_ContactTableViewHighlightedColumn"));
    defaults().setObject(m_sortingOrder == 1 ? QStringLiteral("NSDescendingSortIndicator")
                                             : QStringLiteral("NSAscendingSortIndicator"),
                         QStringLiteral("ContactTableViewOrder"));
}

void WABAddressBookController::applicationIsStarting()
{
    if (m_started)
        return;
    m_started = true;
    // A first start adds the sample company once the start is over.
    if (defaults().boolForKey(QStringLiteral("WABAssistantShouldLaunchAssistantV300")))
        QTimer::singleShot(0, this, [this] {
            if (addNVGroupAndCardIfAbsent())
                updateContacts();
        });
    m_groupController->applicationIsStarting();
    // The outline starts on All contacts, where contacts can be added.
    if (m_groupController->selectedGroupNode()
        && m_groupController->validateAction(QStringLiteral("newCardMenuItemActivated:")))
        addContactButtonEnabled();
    m_groupController->updateButtons();
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    m_allSortedContacts = store ? store->people() : QList<WCKPersonPtr>();
    // Sorted already by the worker begun with the controller, the list shows
    // its order at once; otherwise the window shows the store's order and the
    // sorted list follows.
    std::optional<QList<WCKPersonPtr>> sorted = takeSortAhead(m_allSortedContacts);
    if (sorted) {
        m_allSortedContacts = std::move(*sorted);
        refillDisplayedForSelectedNode();
    } else {
        m_displayedContacts = m_allSortedContacts;
    }
    reloadViews();
    updateContacts();
    if (!sorted)
        sortContactsInBackground(m_sortingProperty, m_sortingOrder);
    else
        Q_EMIT displayedContactsChanged();
    // The layout the user left.
    if (m_contactView && m_details && m_contactView->count() == 2) {
        applyDetailsViewWidth();
        if (!WABContactListLayout::detailsShownAtStart(
                defaults().objectForKey(QString::fromLatin1(WABContactListLayout::detailsShownKey))))
            setDetailsViewShown(false);
    }
    if (WABContactListLayout::coverFlowAtStart(
            defaults().objectForKey(QString::fromLatin1(WABContactListLayout::coverFlowKey)),
            defaults().objectForKey(QString::fromLatin1(WABContactListLayout::legacyCoverFlowKey))))
        showCoverFlow(true);
}

void WABAddressBookController::performDoubleAction()
{
    if (selectedObjects().isEmpty())
        return;
    const QString slot = m_doubleAction ? *m_doubleAction
                                        : WABActionsController::doubleActionForTag(int(
                                              defaults().integerForKey(QStringLiteral("ContactDoubleActionIndex"))));
    if (!slot.isEmpty())
        QMetaObject::invokeMethod(this, slot.toLatin1().constData(), Qt::DirectConnection,
                                  Q_ARG(QObject *, nullptr));
}

void WABAddressBookController::setDoubleAction(const QString &action)
{
    if (action == u"edit" || action == u"openInSeparateWindow" || action == u"quickEdit")
        m_doubleAction = action;
}

bool WABAddressBookController::isDetailsViewShown() const
{
    return m_details && !m_details->contactView()->isHidden();
}

void WABAddressBookController::setDetailsViewShown(bool shown)
{
    if (!m_details || shown == isDetailsViewShown())
        return;
    m_details->contactView()->setVisible(shown);
    // The button shows what a click does: close the pane, or open it.
    if (m_hideDetailsButton)
        m_hideDetailsButton->setIcon(QIcon(QPixmap::fromImage(shown ? WABBrowserArtwork::hideDetailsImage()
                                                                    : WABBrowserArtwork::showDetailsImage())));
    defaults().setBool(shown, QString::fromLatin1(WABContactListLayout::detailsShownKey));
    // The pane shows the selection it missed while closed.
    if (shown)
        delayedTableViewSelectionDidChange();
}

WABContactRelatedTabs *WABAddressBookController::relatedTabs() const
{
    return m_relatedTabs;
}

void WABAddressBookController::startTabViews()
{
    m_tabViewsStarted = true;
    if (!m_relatedTabs && m_horizSplitView) {
        m_relatedTabs = new WABContactRelatedTabs;
        m_horizSplitView->addWidget(m_relatedTabs);
        // Every tab is there before the panes open on the saved one.
        addOwnTabs();
        // The list takes what the window gives or takes: the panes keep the
        // height they were given or dragged to.
        m_horizSplitView->setStretchFactor(0, 1);
        m_horizSplitView->setStretchFactor(1, 0);
        const QWidget *window = m_horizSplitView->window();
        const WABContactListLayout::RelatedPanes panes = WABContactListLayout::relatedPanesAtStart(
            defaults().objectForKey(QString::fromLatin1(WABContactListLayout::relatedPanesKey)),
            window && window->isWindow() && window != m_horizSplitView ? window->height() : 0);
        if (panes.reset)
            platform::log(QStringLiteral("*** WABAddressBookController : splitter position value was ugly, so its has been reseted ***"));
        // The height the panes reopen at after they were closed.
        m_horizSplitView->setSplitterLength(panes.height);
        const int total = qMax(m_horizSplitView->height(), panes.height + 200);
        m_horizSplitView->setSizes({total - (panes.open ? panes.height : 0), panes.open ? panes.height : 0});
        collapseSplitView(m_horizSplitView);
        m_horizSplitView->lockSplitter();
        // Open panes show their saved tab now; closed ones make its view (a
        // module's list) when they are first opened (collapseSplitView), not
        // at start.
        if (panes.open)
            m_relatedTabs->startTabViews();
        delayedTableViewSelectionDidChange();
    }
}

void WABAddressBookController::applicationIsTerminating()
{
    // An edit in progress is kept before the store is saved.
    if (m_details)
        m_details->finishEditing();
    saveAddressBook();
    WCKPersonExport::cleanCache();
    // The next start reads the book without replaying the log of this run's saves.
    if (WCKAddressBook *store = WCKAddressBook::sharedAddressBook(); store && store->ab())
        store->ab()->emptyLog();
    // The role column belongs to the enterprise group shown, not to the list.
    removeEnterpriseGroupRoleColumn();
    saveColumns();
    if (m_relatedTabs)
        m_relatedTabs->applicationIsTerminating();
    defaults().setBool(isCoverFlowShown(), QString::fromLatin1(WABContactListLayout::coverFlowKey));
    defaults().removeObjectForKey(QString::fromLatin1(WABContactListLayout::legacyCoverFlowKey));
    if (m_relatedTabs && m_horizSplitView && m_horizSplitView->count() == 2)
        defaults().setDouble(m_relatedTabs->isHidden() ? 0.0 : m_horizSplitView->sizes().value(1),
                             QString::fromLatin1(WABContactListLayout::relatedPanesKey));
}
