#include "WABComCenterController.h"

#include "WABHideDetailsButton.h"

#include <QCoreApplication>

#include "WABComCenterBox.h"
#include "WABComCenterCategories.h"
#include "WABComCenterCommands.h"
#include "WABComDetailsBinding.h"
#include "WABComDetailsViewController.h"
#include "WABComSenderMenu.h"
#include "WABComCenterLayout.h"
#include "WABComCenterPeopleModel.h"
#include "WABComCenterResult.h"
#include "WABComCenterResultsModel.h"
#include "WABComCenterSmartFilterQuery.h"
#include "WABComCenterSmartListDataSource.h"
#include "WABComLinksController.h"
#include "WABComPluginController.h"
#include "WABComRecordActions.h"
#include "WABRecordMenus.h"
#include "WABSmartListCriteria.h"

#include "WABCategory.h"
#include "WABCategoryPanelController.h"
#include "WABLocalDocumentDelegate.h"

#include "WABCalendarModuleLayout.h"
#include "WABCalendarNavigationTitles.h"
#include "WABComTableView.h"
#include "WABDynamicMenus.h"
#include "WABListAppearance.h"
#include "WABRecordPrintLauncher.h"
#include "WTKButtonCellBase.h"
#include "WTKDetailsView.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKHeaderCellView.h"
#include "WTKSplitViewHandler.h"
#include "WTKIntercellSpacingDelegate.h"
#include "WABComCenterArtwork.h"
#include "WTKTableHeaderCell.h"

#include "WABProject.h"
#include "WABProjectLocalManager.h"
#include "WABProjectLocalModel.h"
#include "WABProjectResource.h"
#include "WABProjectSelectorController.h"
#include "WABProjectStep.h"

#include "WCMKCalendarRecords.h"
#include "WCMKCardRules.h"
#include "WCMKComOwnerDetailsView.h"
#include "WCMKCoreEmail.h"
#include "WCMKCoreRecord.h"
#include "WCMKDetailsView.h"
#include "WCMKEmailManager.h"
#include "WCMKEmailPrefController.h"
#include "WCMKRecordKeyNoteController.h"
#include "WTKPopUpButtonMetalExtensions.h"
#include "WABMetalOnOffButton.h"
#include "WTKPopUpButton.h"
#include "WCMKCorePerson.h"
#include "WCMKRecordManager.h"

#include "WABSearchOptionsIcon.h"
#include "WABServices.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/ResponderChain.h"
#include "platform/ui/Alert.h"
#include "platform/ui/FilePreviewPanel.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <algorithm>
#include <memory>
#include <tuple>

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QSet>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

WABComCenterController *s_instance = nullptr;

// Turns drags on the labels list's grip into moves of the divider between
// the labels and the people: the labels keep the grip's minimum width (and
// each list its own minimum), the people take the rest.
class ComCenterListsGripDrag : public QObject
{
public:
    ComCenterListsGripDrag(WTKSplitViewHandler *grip, QSplitter *lists)
        : QObject(grip)
        , m_grip(grip)
        , m_lists(lists)
    {
        grip->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            m_grip->lastPoint = mouse->globalPosition();
            m_grip->isDragging = mouse->button() == Qt::LeftButton;
            m_startWidth = m_lists->sizes().value(0);
            return true;
        }
        case QEvent::MouseMove: {
            if (!m_grip->isDragging)
                return false;
            const auto *mouse = static_cast<QMouseEvent *>(event);
            m_grip->dragx = mouse->globalPosition().x() - m_grip->lastPoint.x();
            const QList<int> sizes = m_lists->sizes();
            const int total = sizes.value(0) + sizes.value(1);
            const int labels = std::clamp(int(m_startWidth + m_grip->dragx), int(m_grip->minWidth()),
                                          std::min(int(m_grip->maxWidth()), total));
            m_lists->setSizes({labels, total - labels});
            return true;
        }
        case QEvent::MouseButtonRelease:
            m_grip->isDragging = false;
            return true;
        default:
            return false;
        }
    }

private:
    WTKSplitViewHandler *m_grip;
    QSplitter *m_lists;
    int m_startWidth = 0;
};

using platform::defaults;

QVariantMap dataOf(const WFKNodePtr &node)
{
    return node ? node->nodeData().toMap() : QVariantMap{};
}

double mainWindowHeight(const QWidget *view)
{
    const QWidget *window = view ? view->window() : nullptr;
    return window && window->height() > 0 ? window->height() : 800;
}

} // namespace

WABComCenterController *WABComCenterController::sharedInstance()
{
    if (!s_instance)
        s_instance = new WABComCenterController;
    return s_instance;
}

bool WABComCenterController::deleteKeyDeletes()
{
    return !s_instance || s_instance->selectedSourceTakesDeleteKey();
}

bool WABComCenterController::selectedSourceTakesDeleteKey() const
{
    // Deleting e-mails also moves their messages to the mail client's trash.
    return dataOf(m_plugins->selectedNode()).value(QStringLiteral("Class")).toString() != QLatin1String("WCMKCoreEmail");
}

void WABComCenterController::deleteRecords(const QList<platform::ManagedObject *> &records)
{
    // Once agreed, a quick edit of one of the records going ends first;
    // one of another record goes on.
    WABComCenterCommands::deleteRecords(records, m_mainView, [this](const QList<WCMKCoreRecord *> &going) {
        if (m_detailsController->isQuickEditing() && going.contains(m_detailsController->editedOwner()))
            m_detailsController->finishEditing();
    });
}

void WABComCenterController::resetSharedInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

WABComCenterController::WABComCenterController(QObject *parent)
    : QObject(parent)
    , m_plugins(new WABComPluginController(this))
    , m_result(new WABComCenterResult(QStringLiteral("3.8_ComResultTableViewColumns"), this))
    , m_smart(new WABComCenterResult(QStringLiteral("3.8_ComSmartTableViewColumns"), this))
    , m_people(new WABComCenterPeopleModel(this))
    , m_detailsController(new WABComDetailsViewController(this))
{
    m_display = m_result;
    m_smart->model()->setListName(QStringLiteral("WABComCenterSmartFilterController"));
    // A smart filter's rows take their category's colour whatever type it holds.
    m_smart->model()->setCategoryColors(&WABComCenterCategories::colorForCategoryIdOfAnyType);
    const auto duration = [this](const QList<platform::ManagedObject *> &records) { return sumDurationWithRecords(records); };
    m_result->setDurationText(duration);
    m_smart->setDurationText(duration);
    connect(m_plugins, &WABComPluginController::sourceSelected, this, [this](const WFKNodePtr &node) {
        // A smart filter chosen starts with no row selected; its reloads on
        // store changes keep the selection.
        if (dataOf(node).contains(QStringLiteral("Predicate")))
            m_smart->selectRecords({});
        updateContactMainViewForPluginNode(node);
        // The main window's search field, shared by the modules, shows the
        // chosen source's search while the center is the module on view
        // (a device row changes nothing).
        if (m_mainView && m_mainView->isVisible() && node && node == m_selectedNode)
            updateSearchFieldForPluginNode(node);
    });
    connect(m_plugins, &WABComPluginController::moveRightRequested, this, [this] {
        if (m_labels) {
            m_labels->setFocus();
            if (m_labels->currentRow() < 0 && m_labels->count() > 0)
                selectLabelRow(0);
        }
    });
    connect(m_plugins, &WABComPluginController::smartFiltersUnreadable, this,
            [](const QString &path, const QString &keptAs, const QString &error) {
                platform::AlertRequest request;
                request.messageText = comString("Your smart filters could not be read.");
                request.informativeText = keptAs.isEmpty()
                                              ? comString("The file %1 could not be read: %2").arg(path, error)
                                              : comString("The file was kept as %1 (%2).").arg(keptAs, error);
                platform::Alert::show(request, nullptr);
            });
    connect(m_plugins, &WABComPluginController::editorRequested, this, [this](const WFKNodePtr &filter) {
        auto *source = new WABComCenterSmartListDataSource(
            WABSmartListCriteria::categoryChoices(WABCategory::recordCategoryType), this);
        if (filter) {
            const QVariantMap data = dataOf(filter);
            const QVariantMap info = data.value(QStringLiteral("UserInfo")).toMap();
            source->setEditionRules(info.value(QStringLiteral("InterpretedRules")).toList(),
                                    info.value(QStringLiteral("Conjonction")).toInt());
            source->setSmartTitle(data.value(QStringLiteral("Name")).toString());
        }
        source->setFinished([this, filter, source](const QString &title, const QString &predicate, const QVariantMap &info) {
            m_plugins->smartListDataSourceDidFinishEditing(title, predicate, info, filter);
            source->deleteLater();
        });
        source->showModalOnWindow(m_mainView ? m_mainView->window() : nullptr);
    });
    // The lists must be rebuilt (records deleted or made elsewhere).
    platform::NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("ReloadBrowser"), nullptr,
                                                              [this](const platform::Notification &) {
                                                                  m_allCache.clear();
                                                                  m_result->model()->invalidate();
                                                                  if (m_selectedNode)
                                                                      updateContactMainViewForPluginNode(m_selectedNode);
                                                              });
    // A record is about to go: its window closes without asking.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, kWCMKRecordWillBeDeletedNotification, nullptr,
        [this](const platform::Notification &notification) { recordWillBeDeleted(notification.userInfo); });
    // Every e-mail is about to go: their windows close and the list lets go of them.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, kWCMKAllEmailRecordsWillBeDeletedNotification, nullptr, [this](const platform::Notification &) {
            if (QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABComCenterWindowController")))
                QMetaObject::invokeMethod(windows, "forceClosingAllWindows");
            m_result->setRecords({});
        });
    // A mass import is coming: no label stays selected, so the people and
    // the records are not refilled at each record it makes.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, kWCMKMassRecordsWillBeImportedNotification, nullptr, [this](const platform::Notification &) {
            if (!m_labels || m_labels->currentRow() < 0)
                return;
            m_labels->setCurrentRow(-1);
            refillPeople();
        });
    // Categories renamed, recoloured or removed elsewhere: the details pane
    // shows the record's category under its new name. A marking made here
    // has already shown the records again.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("WABLabelChangedNotification"), nullptr, [this](const platform::Notification &notification) {
            if (notification.sender == this) {
                // The records were read again when they were stored.
                if (m_result->tableView())
                    m_result->tableView()->viewport()->update();
                return;
            }
            m_detailsController->reloadCategoryPopUp();
            // Categories recoloured in their preferences, or records marked
            // in a contact's tab: the rows of both lists take their colours
            // again.
            m_result->model()->invalidate();
            m_smart->model()->invalidate();
        });
    // A quick edit that ended stores the record and selects it again.
    connect(m_detailsController, &WABComDetailsViewController::categoryChosen, this,
            [this](QAction *item) { markComWithLabelActivated(item); });
    connect(m_detailsController, &WABComDetailsViewController::recordEdited, this, [this](WCMKCoreRecord *record) {
        if (record && record->kindManager())
            record->kindManager()->storeRecord(record);
        m_display->selectRecords({record});
    });
    // The smart-filter list's bar has no Add pop-up; its columns are the
    // four main ones, neither managed nor kept.
    m_smart->setBarButtons({.add = false});
    // The browser results leave the details button to the people list's corner.
    m_result->setDetailsButtonShown(false);
    // While the details pane edits a record, the list's selection leads
    // neither the pane, the links, the preview nor the status line.
    m_result->setSelectionHeld([this] { return m_detailsController->isQuickEditing(); });
    m_smart->setColumnsManaged(false);
    m_smart->setDeleteKeyGuard([this](const QList<platform::ManagedObject *> &) { return selectedSourceTakesDeleteKey(); });
    m_result->setSortKeys(QStringLiteral("3.5_ComResultTableViewHighlightedColumn"), QStringLiteral("ComResultTableViewOrder"));
    for (WABComCenterResult *result : {m_result, m_smart}) {
        // The menu bar's Communications categories label the selection of
        // the list that has the focus (File > Print… reaches the center
        // itself).
        result->setMenuCommands({.markWithCategory = [this](QAction *item) { markComWithLabelActivated(item); }});
        connect(result, &WABComCenterResult::addRequested, this, &WABComCenterController::performCommand);
        connect(result, &WABComCenterResult::actionsMenuAboutToShow, this, [this](QMenu *menu) {
            // The items of the context menu, owned by a menu kept under the
            // button's until the next opening.
            for (QMenu *old : menu->findChildren<QMenu *>(QStringLiteral("WABComCenterActionsSource"),
                                                          Qt::FindDirectChildrenOnly))
                old->deleteLater();
            QMenu *source = actionsMenu(menu);
            source->setObjectName(QStringLiteral("WABComCenterActionsSource"));
            menu->addActions(source->actions());
        });
        connect(result, &WABComCenterResult::linksButtonClicked, this, &WABComCenterController::showHideTabsActivated);
        connect(result, &WABComCenterResult::recordActivated, this, &WABComCenterController::openRecord);
        connect(result, &WABComCenterResult::summaryButtonClicked, this, &WABComCenterController::openRecordFromCell);
        connect(result, &WABComCenterResult::deleteRequested, this, &WABComCenterController::deleteRecords);
        connect(result, &WABComCenterResult::actionsMenuRequested, this, [this](const QPoint &position) {
            std::unique_ptr<QMenu> menu(actionsMenu(m_mainView));
            menu->exec(position);
        });
        connect(result, &WABComCenterResult::spaceKeyPressed, this, [this] { quickLook(); });
        connect(result, &WABComCenterResult::detailsButtonClicked, this, &WABComCenterController::showHideDetailsActivated);
        connect(result, &WABComCenterResult::selectionChanged, this, [this, result](const QList<platform::ManagedObject *> &records) {
            if (result != m_display || m_detailsController->isQuickEditing())
                return;
            if (result != m_result) {
                showDetails(records);
                return;
            }
            // The preview follows the results' selection, not a smart filter's.
            updateQuickLookForSelection(records);
            showResultDetails(records);
        });
    }
}

WABComCenterController::~WABComCenterController()
{
    if (s_instance == this)
        s_instance = nullptr;
    delete m_mainView.data();
}

QString WABComCenterController::sumDurationWithRecords(const QList<platform::ManagedObject *> &records) const
{
    return WABComCenterLayout::sumDurationWithRecords(records);
}

QWidget *WABComCenterController::comMainView()
{
    if (m_mainView)
        return m_mainView;
    // The left column keeps its width when locked; its divider frees itself
    // while dragged and takes no double click.
    m_root = new WTKSplitView;
    m_root->setVertical(true);
    m_root->setDirection(3);
    m_root->setUnlockWhenDragging(true);
    m_root->lockClickSplitter();
    m_root->setObjectName(QStringLiteral("WABComCenterMainView"));
    m_root->setChildrenCollapsible(false);
    // Left column: the sources above the period calendar.
    auto *left = new QWidget;
    left->setObjectName(QStringLiteral("WABComCenterLeftColumn"));
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(1);
    leftLayout->addWidget(m_plugins->pluginView(), 1);
    WTKEnhancedCalendarView *calendar = m_result->calendarView();
    calendar->setFixedHeight(calendar->height());
    leftLayout->addWidget(calendar);
    calendar->setVisible(!defaults().boolForKey(QStringLiteral("3.7_ComCalendarViewHidden")));
    // Under them, the sources' actions and the calendar's switch.
    auto *bar = new QWidget(left);
    bar->setObjectName(QStringLiteral("WABComCenterSourcesBar"));
    bar->setFixedHeight(26);
    m_sourcesActions = WTKPopUpButtonMetalExtensions::actionsMetalButton().release();
    m_sourcesActions->setParent(bar);
    m_sourcesActions->setObjectName(QStringLiteral("WABComCenterSourcesActions"));
    m_sourcesActions->move(m_sourcesActions->pos() + QPoint(8, 2));
    m_sourcesActions->setToolTip(comString("Actions on Communication Sources"));
    fillSourcesMenu(m_sourcesActions->menu());
    m_showCalendarButton = WABMetalOnOffButton::showTabsMetalButton().release();
    m_showCalendarButton->setParent(bar);
    m_showCalendarButton->setObjectName(QStringLiteral("WABComCenterShowCalendar"));
    m_showCalendarButton->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Show or Hide the Calendar"));
    m_showCalendarButton->move(m_showCalendarButton->pos() + QPoint(40, 2));
    m_showCalendarButton->setState(!defaults().boolForKey(QStringLiteral("3.7_ComCalendarViewHidden")));
    connect(m_showCalendarButton.data(), &QAbstractButton::clicked, this, &WABComCenterController::showHideCalendarActivated);
    leftLayout->addWidget(bar);
    // The outline's context menu is the same menu.
    if (QWidget *outline = m_plugins->pluginOutlineView()) {
        outline->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(outline, &QWidget::customContextMenuRequested, this, [this, outline](const QPoint &position) {
            QMenu *menu = m_sourcesActions->menu();
            Q_EMIT menu->aboutToShow();
            menu->popup(outline->mapToGlobal(position));
        });
    }
    m_root->addWidget(left);

    m_right = new QSplitter(Qt::Horizontal, m_root);
    // The tabs pane below keeps its height when locked.
    m_rightMiddle = new WTKSplitView(m_right);
    m_rightMiddle->setDirection(1);
    m_rightMiddle->setUnlockWhenDragging(true);
    m_rightMiddle->setObjectName(QStringLiteral("WABComCenterRightMiddleSplit"));
    m_tabs = new QStackedWidget(m_rightMiddle);

    // "Browser": the people browser above the results.
    // The people browser keeps its height when locked.
    m_middle = new WTKSplitView;
    m_middle->setDirection(0);
    m_middle->setUnlockWhenDragging(true);
    auto *browser = new QWidget;
    browser->setObjectName(QStringLiteral("WABComCenterPeopleBrowser"));
    auto *browserLayout = new QVBoxLayout(browser);
    browserLayout->setContentsMargins(0, 0, 0, 0);
    browserLayout->setSpacing(0);
    m_peopleSearch = new QLineEdit(browser);
    m_peopleSearch->setObjectName(QStringLiteral("WABComCenterPeopleSearch"));
    m_peopleSearch->setPlaceholderText(comString("Search Contacts"));
    m_peopleSearch->setClearButtonEnabled(true);
    m_peopleSearchMenu = new QMenu(m_peopleSearch);
    m_peopleSearchMenu->setObjectName(QStringLiteral("WABComCenterPeopleSearchMenu"));
    const std::pair<const char *, int> searchItems[] = {{"Any Word", 0}, {"All Words", 1}, {"Case Sensitive", 100}};
    for (const auto &[title, tag] : searchItems) {
        if (tag == 100)
            m_peopleSearchMenu->addSeparator();
        QAction *item = m_peopleSearchMenu->addAction(comString(title));
        item->setCheckable(true);
        item->setData(tag);
        connect(item, &QAction::triggered, this, [this, item] { searchSyntaxActivated(item); });
    }
    connect(m_peopleSearchMenu.data(), &QMenu::aboutToShow, this, &WABComCenterController::menuNeedsUpdate);
    menuNeedsUpdate();
    auto *searchOptions = new QAction(WABSearchOptionsIcon(),
                                      QCoreApplication::translate("WABAccessibleNames", "Search Options"), m_peopleSearch);
    searchOptions->setObjectName(QStringLiteral("WABComCenterPeopleSearchOptions"));
    connect(searchOptions, &QAction::triggered, this, [this] {
        m_peopleSearchMenu->popup(m_peopleSearch->mapToGlobal(QPoint(0, m_peopleSearch->height())));
    });
    m_peopleSearch->addAction(searchOptions, QLineEdit::LeadingPosition);
    // The glass the field shows for it answers to the same name.
    for (QToolButton *glass : m_peopleSearch->findChildren<QToolButton *>())
        if (glass->defaultAction() == searchOptions)
            glass->setObjectName(searchOptions->objectName());
    browserLayout->addWidget(m_peopleSearch);
    auto *lists = new QSplitter(Qt::Horizontal, browser);
    m_browserLists = lists;
    // Neither list is dragged narrower than it can show its names.
    lists->setChildrenCollapsible(false);
    // The labels list sits under its header "Browser".
    auto *labelsColumn = new QWidget(lists);
    labelsColumn->setMinimumWidth(int(WABComCenterLayout::kBrowserListMinimumWidth));
    auto *labelsLayout = new QVBoxLayout(labelsColumn);
    labelsLayout->setContentsMargins(0, 0, 0, 0);
    labelsLayout->setSpacing(0);
    // Both lists are headed by the toolkit's separator-less header, centred.
    auto *labelsHeader = new WTKHeaderCellView(WTKTableHeaderStyleNoSeparator, comString("Browser"), Qt::AlignCenter,
                                               labelsColumn);
    labelsHeader->setObjectName(QStringLiteral("WABComCenterLabelsHeader"));
    // The labels header's corner is the grip that widens or narrows the list.
    auto *labelsHeaderRow = new QHBoxLayout;
    labelsHeaderRow->setSpacing(0);
    labelsHeaderRow->addWidget(labelsHeader, 1);
    auto *grip = new WTKSplitViewHandler(QRect(0, 0, 16, 16), labelsColumn);
    grip->setObjectName(QStringLiteral("WABComCenterLabelsGrip"));
    grip->setMetalBackground(true);
    grip->setMinWidth(50);
    grip->setRefSplitView(lists);
    grip->setFixedSize(WTKSplitViewHandler::kWidth, WTKHeaderCellView::kHeaderHeight);
    new ComCenterListsGripDrag(grip, lists);
    labelsHeaderRow->addWidget(grip);
    labelsLayout->addLayout(labelsHeaderRow);
    m_labels = new QListWidget(labelsColumn);
    labelsLayout->addWidget(m_labels, 1);
    m_labels->setObjectName(QStringLiteral("WABComCenterLabels"));
    // Both lists write in the 11-point system font.
    m_labels->setFont(WTKButtonCellBase::systemFont(11));
    m_labels->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Labels"));
    // The people list sits under its header, which counts the label's people.
    auto *peopleColumn = new QWidget(lists);
    peopleColumn->setMinimumWidth(int(WABComCenterLayout::kBrowserListMinimumWidth));
    auto *peopleLayout = new QVBoxLayout(peopleColumn);
    peopleLayout->setContentsMargins(0, 0, 0, 0);
    peopleLayout->setSpacing(0);
    m_contactsHeader = new WTKHeaderCellView(WTKTableHeaderStyleNoSeparator, m_people->headerTitle(), Qt::AlignCenter,
                                             peopleColumn);
    m_contactsHeader->setObjectName(QStringLiteral("WABComCenterPeopleHeader"));
    // The people header's corner is the button that shows or hides the
    // details pane.
    auto *peopleHeaderRow = new QHBoxLayout;
    peopleHeaderRow->setSpacing(0);
    peopleHeaderRow->addWidget(m_contactsHeader, 1);
    QToolButton *hideDetails = WABHideDetailsButton::make(peopleColumn);
    hideDetails->setObjectName(QStringLiteral("WABComCenterDetailsButton"));
    hideDetails->setFixedSize(16, WTKHeaderCellView::kHeaderHeight);
    hideDetails->setIconSize(QSize(16, 17));
    connect(hideDetails, &QToolButton::clicked, this, &WABComCenterController::showHideDetailsActivated);
    peopleHeaderRow->addWidget(hideDetails);
    m_hideDetailsButton = hideDetails;
    peopleLayout->addLayout(peopleHeaderRow);
    m_contacts = new QListView(peopleColumn);
    // Rows spaced as a table's: 3 points across, 2 between rows.
    m_contacts->setItemDelegate(new WTKIntercellSpacingDelegate(WABComCenterLayout::kPeopleIntercellSpacing, m_contacts));
    peopleLayout->addWidget(m_contacts, 1);
    m_contacts->setObjectName(QStringLiteral("WABComCenterPeople"));
    m_contacts->setFont(WTKButtonCellBase::systemFont(11));
    m_contacts->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "People"));
    m_contacts->setModel(m_people);
    m_contacts->setSelectionMode(QAbstractItemView::SingleSelection);
    m_contacts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lists->setStretchFactor(1, 2);
    // The divider between the lists is locked: only the grip moves it.
    if (QSplitterHandle *divider = lists->handle(1)) {
        divider->setEnabled(false);
        divider->setCursor(Qt::ArrowCursor);
    }
    browserLayout->addWidget(lists, 1);
    m_middle->addWidget(browser);
    m_middle->addWidget(m_result->resultView());
    m_middle->setStretchFactor(1, 1);
    m_tabs->addWidget(m_middle);
    m_tabs->addWidget(m_smart->resultView());

    m_rightMiddle->addWidget(m_tabs);
    m_rightMiddle->addWidget(comLinksController()->linksComView());
    m_rightMiddle->setStretchFactor(0, 1);
    m_rightMiddle->setSizes({int(4 * WABComCenterLayout::kDefaultTabsHeight), int(WABComCenterLayout::kDefaultTabsHeight)});
    m_right->addWidget(m_rightMiddle);
    m_right->addWidget(m_detailsController->comView());
    m_right->setStretchFactor(0, 1);
    m_root->addWidget(m_right);
    m_root->setStretchFactor(1, 1);
    m_root->resize(1000, 600);
    m_root->setSizes({int(WABComCenterLayout::kCalendarRegularWidth), 752});

    connect(m_root.data(), &QSplitter::splitterMoved, this, [this](int position, int index) {
        if (index != 1)
            return;
        const int allowed = constrainCalendarColumn(position);
        if (allowed != position)
            layOutCalendarColumn(allowed);
    });
    // The people browser and the results each keep room to be read; the
    // pane above the links is never lower than the lists, and dragged near
    // the bottom it closes the links.
    connect(m_middle.data(), &QSplitter::splitterMoved, this, [this](int position, int index) {
        if (index != 1)
            return;
        const QList<int> sizes = m_middle->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        const int allowed = int(WABComCenterLayout::constrainMiddleSplit(position, total));
        if (allowed != sizes.value(0))
            m_middle->setSizes({allowed, std::max(0, total - allowed)});
    });
    connect(m_rightMiddle.data(), &QSplitter::splitterMoved, this, [this](int position, int index) {
        if (index != 1)
            return;
        const WABComCenterLayout::TabsSplitMove move = WABComCenterLayout::constrainTabsSplit(
            position, m_browserLists ? m_browserLists->height() : 0, m_rightMiddle->height());
        if (move.closesTabs) {
            if (m_tabsShown)
                showHideTabsActivated();
            return;
        }
        const QList<int> sizes = m_rightMiddle->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        if (int(move.position) != sizes.value(0))
            m_rightMiddle->setSizes({int(move.position), std::max(0, total - int(move.position))});
    });
    connect(m_plugins, &WABComPluginController::resizeButtonClicked, this, &WABComCenterController::switchCalendarControlSize);

    connect(m_labels, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_updating && row >= 0)
            selectLabelRow(row);
    });
    connect(m_contacts->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &index) {
        if (!m_updating && index.isValid())
            selectPersonRow(index.row());
    });
    connect(m_peopleSearch, &QLineEdit::textChanged, this, &WABComCenterController::peopleSearchActivated);
    m_labels->installEventFilter(this);
    m_contacts->installEventFilter(this);
    m_contacts->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_contacts, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        // The row under the pointer is the one the menu acts on.
        if (const QModelIndex index = m_contacts->indexAt(position); index.isValid())
            m_contacts->setCurrentIndex(index);
        std::unique_ptr<QMenu> menu(contactsBrowserContextualMenu(m_contacts));
        menu->exec(m_contacts->viewport()->mapToGlobal(position));
    });
    m_mainView = m_root;
    updateDetailsButtons();
    connectStore();
    if (m_detailsColor)
        setColorForDetailView(*m_detailsColor);
    return m_mainView;
}

void WABComCenterController::lockSplitViews()
{
    for (WTKSplitView *split : {m_root.data(), m_middle.data(), m_rightMiddle.data()})
        if (split)
            split->lockSplitter();
}

void WABComCenterController::unlockSplitViews()
{
    for (WTKSplitView *split : {m_middle.data(), m_rightMiddle.data()})
        if (split)
            split->unlockSplitter();
}

void WABComCenterController::connectStore()
{
    platform::ManagedObjectContext *context = WCMKRecordManager::sharedInstance()->managedObjectContext();
    if (!context || context == m_storeContext)
        return;
    m_storeContext = context;
    connect(context, &platform::ManagedObjectContext::objectsDidChange, this, &WABComCenterController::storeDidChange);
}

void WABComCenterController::setColorForDetailView(const QColor &color)
{
    // The details pane is built with the module's view: until then the
    // colour waits for it.
    m_detailsColor = color;
    if (!m_mainView)
        return;
    WCMKDetailsView *view = detailsView();
    if (!view)
        return;
    // An invalid colour reaches the inspector as it is: no fill.
    if (WTKDetailsView *inspector = view->detailsView())
        inspector->setBackgroundColor(color);
    if (color.isValid())
        WABApplyDetailsBackground(nullptr, view->scrollView(), color);
}

void WABComCenterController::setRowSizeForTableView(const QString &sizeCode)
{
    if (m_result)
        m_result->setRowSizeForTableView(sizeCode);
    if (m_smart)
        m_smart->setRowSizeForTableView(sizeCode);
}

void WABComCenterController::updateDetailsViewWidth()
{
    if (!m_right || m_right->count() < 2)
        return;
    if (!m_detailsShown)
        showHideDetailsActivated();
    const int width = WABComCenterLayout::detailsWidth(defaults().objectForKey(QStringLiteral("3.6_ComDetailSizeIndex")));
    const QList<int> sizes = m_right->sizes();
    m_right->setSizes({std::max(0, sizes.value(0) + sizes.value(1) - width), width});
}

void WABComCenterController::applicationIsStarting()
{
    startViews();
    startServices();
}

void WABComCenterController::startServices()
{
    // The store, its sources and the smart filters exist from the start,
    // whether the center shows or not: a backup copies their files.
    loadSources();
    WCMKRecordManager::sharedInstance();
    // The folder of the pages that show records, removed again at quit.
    WCMKRecordManager::createHtmlCache();
    // Messages delivered to the observed mailboxes from now on are added
    // while the program runs.
    WCMKEmailManager::sharedInstance()->startLookingForNewEmlxFilesAsynchronously();
}

void WABComCenterController::loadSources()
{
    if (m_sourcesLoaded)
        return;
    m_sourcesLoaded = true;
    m_plugins->loadOutlineViewWithLocalPluginNode();
}

void WABComCenterController::startViews()
{
    m_viewsStarted = true;
    comMainView();
    loadSources();

    const double windowHeight = mainWindowHeight(m_mainView);
    const double browserHeight =
        WABComCenterLayout::browserHeight(defaults().objectForKey(QStringLiteral("ComCenterSplitViewHeight")), windowHeight);
    m_middle->setSizes({int(browserHeight), std::max(100, int(windowHeight - browserHeight))});
    const int detailsWidth = WABComCenterLayout::detailsWidth(defaults().objectForKey(QStringLiteral("3.6_ComDetailSizeIndex")));
    m_right->setSizes({std::max(200, m_right->width() - detailsWidth), detailsWidth});
    const WABComCenterLayout::CalendarColumn column =
        WABComCenterLayout::calendarColumn(defaults().objectForKey(QStringLiteral("3.7_ComCalendarWidth")));
    layOutCalendarColumn(column.width);
    setCalendarSize(column.smallCalendar ? 1 : 0);
    m_result->loadColumns();
    m_smart->loadColumns();
    if (!defaults().boolForKey(QStringLiteral("3.2_CommShowDetailsView")) && m_detailsShown)
        showHideDetailsActivated();
    const WABComCenterLayout::TabsPane tabs =
        WABComCenterLayout::tabsPane(defaults().objectForKey(QStringLiteral("3_ComRightMiddleSplitViewPosition")), windowHeight);
    if (tabs.wasReset)
        platform::log(QStringLiteral("*** WABComCenterController : splitter position value was ugly, so its has been reseted ***"));
    if (!tabs.keepsLayout) {
        m_rightMiddle->setSizes({std::max(100, int(windowHeight - tabs.height)), int(tabs.height)});
        if (!tabs.open && m_tabsShown)
            showHideTabsActivated();
    }
    for (WABComCenterResult *result : {m_result, m_smart}) {
        result->setShowTabsButtonState(m_tabsShown);
        // The bars draw their background while the links pane is open.
        result->setDrawBackgroundBar(m_tabsShown ? 1 : 0);
    }

    // The module opens on every communication.
    m_plugins->selectPluginNode(m_plugins->pluginsArray().value(1));
}

void WABComCenterController::applicationIsTerminating()
{
    if (platform::ManagedObjectContext *context = WCMKRecordManager::sharedInstance()->managedObjectContext()) {
        platform::ObjectStoreError error;
        if (!context->save(&error)) {
            // Told, and quitting goes on: the layout is still stored.
            platform::log(QStringLiteral("WABComCenterController,applicationIsTerminating error during managedObjectContextSave:%1\n%2")
                              .arg(error.message, error.description()));
            platform::AlertRequest request;
            request.messageText = error.message;
            platform::Alert::show(request, nullptr);
        }
    }
    // The pages made to show records are not kept between runs.
    WCMKRecordManager::cleanHtmlCache();
    // Views never laid out (the module was not shown) leave the stored
    // layout as it was.
    if (!m_viewsStarted)
        return;
    if (m_rightMiddle && m_rightMiddle->sizes().size() == 2)
        defaults().setObject(m_tabsShown ? m_rightMiddle->sizes().at(1) : 0, QStringLiteral("3_ComRightMiddleSplitViewPosition"));
    if (m_middle && m_middle->sizes().size() == 2)
        defaults().setObject(m_middle->sizes().at(0), QStringLiteral("ComCenterSplitViewHeight"));
    if (m_root && !m_root->sizes().isEmpty() && WABComCenterLayout::isStorableCalendarWidth(m_root->sizes().at(0)))
        defaults().setObject(m_root->sizes().at(0), QStringLiteral("3.7_ComCalendarWidth"));
    m_result->saveColumns();
    m_smart->saveColumns();
}

QString WABComCenterController::currentSource() const
{
    return dataOf(m_selectedNode).value(QStringLiteral("Class")).toString();
}

QString WABComCenterController::currentLabel() const
{
    const int row = m_labels ? m_labels->currentRow() : -1;
    return m_labelKeys.value(row);
}

void WABComCenterController::updateContactMainViewForPluginNode(const WFKNodePtr &node)
{
    comMainView();
    const QVariantMap data = dataOf(node);
    if (data.contains(QStringLiteral("Predicate"))) {
        m_selectedNode = node;
        m_display = m_smart;
        m_tabs->setCurrentIndex(1);
        // Smart filters carry their own dates.
        m_result->calendarView()->setEnabledAll(false);
        m_smart->showLoading();
        const QList<platform::ManagedObject *> records = WABComCenterSmartFilterQuery::recordsForFormat(
            data.value(QStringLiteral("Predicate")).toString(), now(),
            int(defaults().integerForKey(QStringLiteral("3_FirstDay"))));
        m_detailsController->setClass(QString());
        m_smart->setRecords(records);
        m_smart->stopQueryAnimation();
        m_smart->searchActivated(data.value(QStringLiteral("Search")).toString());
        showDetails(m_smart->selectedObjects());
        Q_EMIT displayedRecordsChanged();
        return;
    }
    const QString source = data.value(QStringLiteral("Class")).toString();
    // A row without a record class (a device) changes nothing.
    if (source.isEmpty() || !WCMKRecordManager::managerForSource(source))
        return;
    m_selectedNode = node;
    m_display = m_result;
    m_detailsController->setClass(source);
    m_tabs->setCurrentIndex(0);
    m_result->calendarView()->setEnabledAll(true);
    if (m_result->isAllMode())
        m_result->calendarView()->setEnabled(false);
    m_result->setSelectedNodeName(data.value(QStringLiteral("Name")).toString());
    m_result->searchActivated(data.value(QStringLiteral("Search")).toString());
    buildLabels();
}

void WABComCenterController::updateSearchFieldForPluginNode(const WFKNodePtr &node)
{
    auto *field = WABServices::ask<QLineEdit *>(WABServices::find(QStringLiteral("WABController")), "searchTextField");
    if (!field)
        return;
    const QVariantMap data = dataOf(node);
    field->setText(data.value(QStringLiteral("Search")).toString());
    if (data.contains(QStringLiteral("Predicate"))) {
        field->setPlaceholderText(comString("Search"));
        field->setEnabled(true);
        return;
    }
    const WCMKRecordManagerProtocol *manager =
        WCMKRecordManager::managerForSource(data.value(QStringLiteral("Class")).toString());
    field->setPlaceholderText(manager ? manager->searchTextFieldPlaceHolderString() : QString());
    field->setEnabled(manager && manager->isSearchable());
}

void WABComCenterController::buildLabels()
{
    const QList<WABComCenterBox> boxes = WABComCenterBox::arrangeLabels(WABComCenterBox::boxesForSource(currentSource()));
    const QString previous = currentLabel();
    m_updating = true;
    m_labels->clear();
    m_labelKeys.clear();
    for (int i = 0; i < boxes.size(); ++i) {
        auto *item = new QListWidgetItem(boxes.at(i).image, boxes.at(i).nicerLabel, m_labels);
        // The three fixed labels stand out in bold.
        if (i < 3)
            item->setFont(WTKButtonCellBase::systemFont(11, true));
        m_labelKeys << boxes.at(i).label;
    }
    m_updating = false;
    const int keep = int(m_labelKeys.indexOf(previous));
    selectLabelRow(keep >= 0 ? keep : 0);
}

void WABComCenterController::selectLabelRow(int row)
{
    if (!m_labels || row < 0 || row >= m_labels->count())
        return;
    m_updating = true;
    m_labels->setCurrentRow(row);
    m_updating = false;
    refillPeople();
}

void WABComCenterController::refillPeople()
{
    const QString source = currentSource();
    const QString label = currentLabel();
    const QModelIndex current = m_contacts ? m_contacts->currentIndex() : QModelIndex();
    QString personId;
    if (const std::optional<QStringList> ids = m_people->personUniqueIdsAt(current.isValid() ? current.row() : 0); ids)
        personId = ids->value(0);
    m_updating = true;
    if (source.isEmpty() || label.isEmpty())
        m_people->clearContent();
    else
        m_people->setPersons(WCMKRecordManager::sharedInstance()->personsForSource(source, {label}));
    if (m_contactsHeader)
        m_contactsHeader->setTitle(m_people->headerTitle());
    int row = personId.isEmpty() ? 0 : m_people->rowOfPerson(personId);
    if (row < 0)
        row = 0;
    m_contacts->setCurrentIndex(m_people->index(row));
    m_updating = false;
    refreshRecords();
}

void WABComCenterController::selectPersonRow(int row)
{
    if (!m_contacts || row < 0 || row >= m_people->rowCount())
        return;
    m_updating = true;
    m_contacts->setCurrentIndex(m_people->index(row));
    m_updating = false;
    refreshRecords();
}

void WABComCenterController::peopleSearchActivated(const QString &text)
{
    const bool allWords = defaults().integerForKey(QStringLiteral("WABComCenterControllerContactSearchFieldSyntaxTag")) == 1;
    const bool caseSensitive = defaults().boolForKey(QStringLiteral("WABComCenterControllerContactSearchFieldIsCaseSensitive"));
    const QModelIndex current = m_contacts ? m_contacts->currentIndex() : QModelIndex();
    QString personId;
    if (const std::optional<QStringList> ids = m_people->personUniqueIdsAt(current.isValid() ? current.row() : 0); ids)
        personId = ids->value(0);
    m_updating = true;
    m_people->setFilter(text, allWords, caseSensitive);
    const int row = personId.isEmpty() ? 0 : m_people->rowOfPerson(personId);
    if (m_contacts)
        m_contacts->setCurrentIndex(m_people->index(std::max(0, row)));
    m_updating = false;
    if (row < 0)
        refreshRecords();
}

void WABComCenterController::searchSyntaxActivated(QAction *item)
{
    if (!item)
        return;
    const int tag = item->data().toInt();
    if (tag <= 1) {
        defaults().setInteger(tag, QStringLiteral("WABComCenterControllerContactSearchFieldSyntaxTag"));
    } else if (tag == 100) {
        defaults().complementBoolForKey(QStringLiteral("WABComCenterControllerContactSearchFieldIsCaseSensitive"));
    }
    menuNeedsUpdate();
    // The same text, read under the new setting.
    peopleSearchActivated(m_peopleSearch ? m_peopleSearch->text() : QString());
}

void WABComCenterController::menuNeedsUpdate()
{
    if (!m_peopleSearchMenu)
        return;
    const int syntax = int(defaults().integerForKey(QStringLiteral("WABComCenterControllerContactSearchFieldSyntaxTag")));
    const bool caseSensitive = defaults().boolForKey(QStringLiteral("WABComCenterControllerContactSearchFieldIsCaseSensitive"));
    for (QAction *item : m_peopleSearchMenu->actions()) {
        if (item->isSeparator())
            continue;
        const int tag = item->data().toInt();
        item->setChecked(tag == 100 ? caseSensitive : tag == syntax);
    }
}

bool WABComCenterController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || (watched != m_labels && watched != m_contacts))
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (key->key() == Qt::Key_Left) {
        if (watched == m_contacts)
            m_labels->setFocus(Qt::TabFocusReason);
        else if (QWidget *outline = m_plugins->pluginOutlineView())
            outline->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (key->key() == Qt::Key_Right && watched == m_labels) {
        m_contacts->setFocus(Qt::TabFocusReason);
        if (!m_contacts->currentIndex().isValid() && m_people->rowCount() > 0)
            selectPersonRow(0);
        return true;
    }
    return false;
}

void WABComCenterController::dayHasChanged()
{
    if (m_display == m_smart) {
        // The period calendar, off while a smart filter shows, is on today
        // when a source is chosen again; the smart filter's "today" and
        // "this week" count from the new day.
        m_result->todayActivated();
        if (m_selectedNode)
            updateContactMainViewForPluginNode(m_selectedNode);
        return;
    }
    m_result->todayActivated();
}

void WABComCenterController::recordWillBeDeleted(const QVariantMap &userInfo)
{
    auto *record = userInfo.value(QStringLiteral("Record")).value<QObject *>();
    if (!record) {
        platform::log(QStringLiteral("%1 - %2 informed of a record deletion, but record was not present in the "
                                     "notification! The delete will occur.")
                          .arg(QStringLiteral("-[WABComCenterController recordWillBeDeleted:]"),
                               QStringLiteral("WABComCenterController")));
        return;
    }
    if (QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABComCenterWindowController")))
        QMetaObject::invokeMethod(windows, "forceClosingWindowForRecord", Q_ARG(QObject *, record));
}

QList<platform::ManagedObject *> WABComCenterController::recordsForSelection()
{
    const QString source = currentSource();
    const QString label = currentLabel();
    if (source.isEmpty() || label.isEmpty())
        return {};
    const int row = m_contacts && m_contacts->currentIndex().isValid() ? m_contacts->currentIndex().row() : 0;
    const std::optional<QStringList> persons = m_people->personUniqueIdsAt(row);
    const QString cacheKey = source + QLatin1Char('\n') + label;
    if (!persons) {
        // The "All" row: every record of the label, kept until the store changes.
        auto cached = m_allCache.constFind(cacheKey);
        if (cached != m_allCache.cend())
            return *cached;
    }
    const QList<platform::ManagedObject *> records =
        WCMKRecordManager::sharedInstance()->recordsForClass(source, QStringList{label}, persons).value(source);
    if (!persons)
        m_allCache.insert(cacheKey, records);
    return records;
}

void WABComCenterController::refreshRecords()
{
    // The people or the label chosen: the list shows it is loading while
    // their records are read.
    m_result->showLoading();
    m_result->setRecords(recordsForSelection());
    m_result->stopQueryAnimation();
    if (m_display == m_result)
        showResultDetails(m_result->selectedObjects());
    Q_EMIT displayedRecordsChanged();
}

void WABComCenterController::storeDidChange(const platform::ContextNotification &notification)
{
    m_allCache.clear();
    // Changed records read their values again.
    m_result->model()->invalidate();
    m_smart->model()->invalidate();
    if (!notification.deletedObjects.isEmpty()) {
        // The windows of deleted records close without asking.
        QList<QObject *> deleted;
        for (platform::ManagedObject *object : notification.deletedObjects)
            deleted << object;
        if (QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABComCenterWindowController")))
            QMetaObject::invokeMethod(windows, "forceClosingWindowsForRecords", Q_ARG(QList<QObject *>, deleted));
    }
    for (platform::ManagedObject *object : notification.deletedObjects) {
        m_result->model()->removeRecord(object);
        m_smart->model()->removeRecord(object);
    }
    // New people or records under the selection show without reselecting.
    if (m_display == m_result) {
        if (!notification.insertedObjects.isEmpty() || !notification.updatedObjects.isEmpty()) {
            refillPeople();
        } else {
            m_result->model()->invalidate();
        }
    } else if (m_selectedNode) {
        updateContactMainViewForPluginNode(m_selectedNode);
    }
}

void WABComCenterController::searchActivated(QObject *sender)
{
    const QString text = sender ? sender->property("text").toString() : QString();
    searchTextActivated(text);
}

void WABComCenterController::searchTextActivated(const QString &text)
{
    // A smart filter keeps the text as typed, a source its normal form.
    QString kept = m_display->searchActivated(text);
    if (m_display == m_smart)
        kept = text;
    if (QVariantMap *data = m_selectedNode ? m_selectedNode->mutableDataMap() : nullptr)
        data->insert(QStringLiteral("Search"), kept);
    m_plugins->reloadComPluginNode(m_selectedNode);
}

int WABComCenterController::detailsWidthForRecords(const QList<platform::ManagedObject *> &records) const
{
    // An e-mail needs room for its message.
    if (records.size() == 1 && qobject_cast<WCMKCoreEmail *>(records.first()))
        return WABComCenterLayout::kDetailsEmailWidth;
    return WABComCenterLayout::kDetailsNarrowWidth;
}

void WABComCenterController::showDetails(const QList<platform::ManagedObject *> &records)
{
    if (m_detailsController->isQuickEditing())
        return;
    if (m_tabsShown)
        comLinksController()->setSourcesArray(records);
    m_detailsController->displayOwners(records);
    resizeDetailsViewActivated();
}

void WABComCenterController::resizeDetailsViewActivated(QObject *)
{
    if (!m_right || !m_detailsShown || m_right->sizes().size() != 2)
        return;
    WCMKCoreRecord *owner = m_detailsController->owner();
    const int width = detailsWidthForRecords(owner ? QList<platform::ManagedObject *>{owner}
                                                   : QList<platform::ManagedObject *>{});
    const int total = m_right->sizes().at(0) + m_right->sizes().at(1);
    m_right->setSizes({std::max(200, total - width), width});
    // The wide pane of an e-mail has regular controls, the narrow one small.
    m_detailsController->setControlSize(width == WABComCenterLayout::kDetailsEmailWidth ? 0 : 1);
}

void WABComCenterController::showResultDetails(const QList<platform::ManagedObject *> &records)
{
    // The one record the pane already shows stays as it is: other records
    // listed around it (a search, a period, a store change) neither read its
    // message again nor bring the pane back to its top.
    if (records.size() == 1 && records.first() == m_detailsController->owner())
        return;
    showDetails(records);
}

int WABComCenterController::detailsViewWidth() const
{
    return m_right && m_right->sizes().size() == 2 ? m_right->sizes().at(1) : 0;
}

void WABComCenterController::resizeAndSaveDetailsViewActivated(QObject *)
{
    if (!m_detailsShown || !m_right || m_right->sizes().size() != 2)
        return;
    const int width = detailsViewWidth() == WABComCenterLayout::kDetailsNarrowWidth ? WABComCenterLayout::kDetailsEmailWidth
                                                                                     : WABComCenterLayout::kDetailsNarrowWidth;
    const int total = m_right->sizes().at(0) + m_right->sizes().at(1);
    m_right->setSizes({std::max(0, total - width), width});
    m_detailsController->setControlSize(width == WABComCenterLayout::kDetailsEmailWidth ? 0 : 1);
}

void WABComCenterController::showHideDetailsActivated()
{
    m_detailsShown = !m_detailsShown;
    m_detailsController->comView()->setVisible(m_detailsShown);
    defaults().setObject(m_detailsShown, QStringLiteral("3.2_CommShowDetailsView"));
    updateDetailsButtons();
    // Opened again, the pane takes the width of what it shows now (an
    // e-mail chosen while it was closed wants the wide pane).
    if (m_detailsShown)
        resizeDetailsViewActivated();
}

void WABComCenterController::updateDetailsButtons()
{
    if (m_hideDetailsButton)
        m_hideDetailsButton->setIcon(QIcon(WABComCenterArtwork::paneSizeIcon(m_detailsShown)));
    m_smart->setDetailsShown(m_detailsShown);
}

void WABComCenterController::openRecord(platform::ManagedObject *object, Qt::KeyboardModifiers modifiers)
{
    auto *record = qobject_cast<WCMKCoreRecord *>(object);
    openRecordAs(record, WABComCenterCommands::openingForRecord(
                             record, defaults().integerForKey(QStringLiteral("CommunicationDoubleActionIndex")),
                             modifiers.testFlag(Qt::AltModifier)));
}

void WABComCenterController::openRecordFromCell(platform::ManagedObject *object, const QPoint &globalPosition,
                                                Qt::KeyboardModifiers modifiers)
{
    WABComRecordActions::openRecordFromCell(object, globalPosition, modifiers, m_mainView);
}

void WABComCenterController::openRecordAs(WCMKCoreRecord *record, WABComCenterCommands::Opening opening)
{
    WABComRecordActions::openRecordAs(record, opening, [this] { m_detailsController->quickEdit(); });
}

QObject *WABComCenterController::createEventActivated(const QDateTime &now)
{
    const QDateTime moment = now.isValid() ? now : WCMKCalendarRecords::now();
    // A smart filter's records give an event over the next full hour.
    WABComCenterCommands::EventTimes times = WABComCenterCommands::newEventTimes(moment);
    if (m_display == m_smart)
        std::tie(times.start, times.end) = WCMKCardRules::eventSpanFrom(moment);
    QObject *event = WABComCenterCommands::createEvent(
        m_display->selectedObjects(), dataOf(m_selectedNode).value(QStringLiteral("BindingKey")).toString(), times,
        titlesTable());
    // The new event is linked to the records shown: the links pane lists it.
    comLinksController()->setSourcesArray(comLinksController()->sourcesArray());
    return event;
}

QObject *WABComCenterController::createTaskActivated(const QDateTime &now)
{
    QObject *task = WABComCenterCommands::createTask(m_display->selectedObjects(),
                                                     dataOf(m_selectedNode).value(QStringLiteral("BindingKey")).toString(),
                                                     now.isValid() ? now : WCMKCalendarRecords::now(), titlesTable());
    comLinksController()->setSourcesArray(comLinksController()->sourcesArray());
    return task;
}

void WABComCenterController::nextMonth(QObject *)
{
    m_result->nextMonth();
}

void WABComCenterController::previousMonth(QObject *)
{
    m_result->previousMonth();
}

void WABComCenterController::nextYear(QObject *)
{
    m_result->nextYear();
}

void WABComCenterController::previousYear(QObject *)
{
    m_result->previousYear();
}

void WABComCenterController::todayActivated(QObject *)
{
    m_result->todayActivated();
}

void WABComCenterController::calendarPeriodModeDidChange(const QString &mode)
{
    m_result->calendarPeriodModeDidChange(mode);
}

void WABComCenterController::showHideCalendarActivated()
{
    WTKEnhancedCalendarView *calendar = m_result->calendarView();
    const bool hidden = !calendar->isHidden();
    calendar->setHidden(hidden);
    defaults().setBool(hidden, QStringLiteral("3.7_ComCalendarViewHidden"));
    if (m_showCalendarButton)
        m_showCalendarButton->setState(!hidden);
}

int WABComCenterController::calendarControlSize() const
{
    return m_result->calendarView()->controlSize() == 1 ? 1 : 0;
}

void WABComCenterController::setCalendarSize(int size)
{
    WTKEnhancedCalendarView *calendar = m_result->calendarView();
    calendar->setControlSize(size);
    calendar->setFixedHeight(size == 1 ? WABComCenterLayout::kCalendarSmallHeight : WABComCenterLayout::kCalendarRegularHeight);
    m_plugins->updateResizeButtonWithSize(size);
}

void WABComCenterController::layOutCalendarColumn(double width)
{
    m_currentCalendarWidth = width;
    if (!m_root)
        return;
    const int total = std::max(m_root->width(), int(width) + 300);
    m_root->setSizes({int(width), total - int(width)});
}

void WABComCenterController::changeCalendarControlSize(int size)
{
    comMainView();
    const int normalized = size == 1 ? 1 : 0;
    layOutCalendarColumn(WABCalendarModuleLayout::widthForSize(normalized));
    setCalendarSize(normalized);
}

void WABComCenterController::switchCalendarControlSize()
{
    changeCalendarControlSize(calendarControlSize() == 1 ? 0 : 1);
}

int WABComCenterController::constrainCalendarColumn(int proposed)
{
    const WABCalendarModuleLayout::MainDividerMove move =
        WABCalendarModuleLayout::constrainMainDivider(proposed, calendarControlSize());
    if (move.storeProposed && move.newSize == 1)
        defaults().setObject(double(proposed), QStringLiteral("3.7_ComCalendarWidth"));
    if (move.newSize)
        setCalendarSize(*move.newSize);
    m_currentCalendarWidth = move.position;
    return int(move.position);
}

void WABComCenterController::shouldApplyDatesPreferences(bool changed)
{
    m_result->shouldApplyPreferences(changed);
}

bool WABComCenterController::validateMenuItem(QAction *item)
{
    const QByteArray selector = platform::ResponderChain::selectorOfAction(item);
    if (selector == "export:" || selector == "exportAll:")
        return false;
    if (selector == "print:")
        return m_display && !m_display->selectedObjects().isEmpty();
    // The period calendar moves only the records of a source, never a smart
    // filter's; "Today" always, the moves by a period not while every date
    // shows, titled by the period (a week moves by a week and a year).
    if (selector == "todayActivated:")
        return m_display == m_result;
    const QString mode = m_result->calendarMode();
    const WABCalendarPeriod period = mode == kWTKEnhancedCalendarDayMode    ? WABCalendarPeriod::Day
                                     : mode == kWTKEnhancedCalendarWeekMode ? WABCalendarPeriod::Week
                                                                            : WABCalendarPeriod::Month;
    if (const QString title = WABCalendarNavigationTitle(QString::fromLatin1(selector), period); !title.isEmpty()) {
        if (m_display != m_result || m_result->isAllMode())
            return false;
        item->setText(title);
        return true;
    }
    if (selector == "editContactActivated:" || selector == "openContactInSeparateWindowActivated:")
        return !selectedContactRowId().isEmpty();
    return true;
}

QString WABComCenterController::selectedContactRowId() const
{
    const int row = m_contacts ? m_contacts->currentIndex().row() : -1;
    WCMKCorePerson *person = row > 0 ? m_people->personAt(row) : nullptr;
    return person ? person->uniqueId() : QString();
}

void WABComCenterController::openSelectedContact(const char *method)
{
    const QString uniqueId = selectedContactRowId();
    if (uniqueId.isEmpty())
        return;
    if (QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABContactLocalWindowController")))
        QMetaObject::invokeMethod(windows, method, Q_ARG(QString, uniqueId));
}

void WABComCenterController::editContactActivated(QObject *)
{
    openSelectedContact("editInSeparateWindowWithContactId");
}

void WABComCenterController::openContactInSeparateWindowActivated(QObject *)
{
    openSelectedContact("openInSeparateWindowWithContactId");
}

void WABComCenterController::fillSourcesMenu(QMenu *menu)
{
    const std::pair<const char *, void (WABComPluginController::*)(QObject *)> items[] = {
        {"New Smart Filter…", &WABComPluginController::newComSmartFilterActivated},
        {"Edit Smart Filter…", &WABComPluginController::editComSmartFilterActivated},
        {"Delete Smart Filter", &WABComPluginController::deleteComSmartFilterActivated},
    };
    QList<QAction *> filterCommands;
    for (const auto &item : items) {
        QAction *action = menu->addAction(comString(item.first));
        connect(action, &QAction::triggered, m_plugins, [this, slot = item.second] { (m_plugins->*slot)(nullptr); });
        if (item.second != &WABComPluginController::newComSmartFilterActivated)
            filterCommands << action;
    }
    // Editing and deleting need a smart filter selected.
    connect(menu, &QMenu::aboutToShow, this, [this, filterCommands] {
        for (QAction *action : filterCommands)
            action->setEnabled(m_plugins->canEditSelectedFilter());
    });
}

QMenu *WABComCenterController::contactsBrowserContextualMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    const std::pair<const char *, void (WABComCenterController::*)(QObject *)> items[] = {
        {"Edit Contact", &WABComCenterController::editContactActivated},
        {"Open in Separate Window", &WABComCenterController::openContactInSeparateWindowActivated},
    };
    const bool contactRow = !selectedContactRowId().isEmpty();
    for (const auto &item : items) {
        QAction *action = menu->addAction(comString(item.first));
        action->setEnabled(contactRow);
        connect(action, &QAction::triggered, this, [this, slot = item.second] { (this->*slot)(nullptr); });
    }
    return menu;
}

QWidget *WABComCenterController::shownList() const
{
    return m_display ? m_display->tableView() : nullptr;
}

void WABComCenterController::print(QObject *)
{
    printRecords();
}

QStringList WABComCenterController::selectedContactUniqueIds() const
{
    QStringList ids;
    if (!m_display)
        return ids;
    for (platform::ManagedObject *object : m_display->selectedObjects())
        if (const auto *record = qobject_cast<WCMKCoreRecord *>(object))
            for (const QString &id : record->relatedPeopleUniqueIds())
                if (!ids.contains(id))
                    ids << id;
    return ids;
}

QObject *WABComCenterController::printRecords()
{
    return WABComRecordActions::printRecords(m_display->selectedObjects());
}

bool WABComCenterController::quickLook()
{
    return WABComRecordActions::quickLook(m_display->selectedObjects());
}

void WABComCenterController::updateQuickLookForSelection(const QList<platform::ManagedObject *> &records)
{
    WABComRecordActions::followSelectionWithPreview(records);
}

QMenu *WABComCenterController::projectsMenu(QWidget *parent, Qt::KeyboardModifiers modifiers)
{
    auto *menu = new QMenu(comString("Add to Project"), parent);
    fillProjectsMenu(menu, modifiers.testFlag(Qt::AltModifier));
    return menu;
}

QString WABComCenterController::titlesTable() const
{
    return m_display == m_smart ? QStringLiteral("ComStrings") : QStringLiteral("WCMKStrings");
}

QString WABComCenterController::categoryInspectorTable() const
{
    return m_display == m_smart ? QStringLiteral("NV4Strings") : QStringLiteral("ComStrings");
}

void WABComCenterController::fillProjectsMenu(QMenu *menu, bool optionHeld)
{
    // The smart filter's list offers every project.
    const QList<WABProject *> projects = m_display == m_smart
                                             ? WABComRecordActions::everyProjectBySummary(WABRecordMenus::allProjects())
                                             : WABComCenterCommands::projectsForMenu(WABRecordMenus::allProjects(), optionHeld);
    WABComRecordActions::fillProjectsMenu(menu, projects,
                                          !m_display->selectedObjects().isEmpty(), this,
                                          [this](WABProjectStep *step) { addAsProjectResource(step); });
}

bool WABComCenterController::addAsProjectResource(QObject *object)
{
    const bool smart = m_display == m_smart;
    return WABComRecordActions::addAsProjectResource(
        m_display->selectedObjects(), object, m_mainView,
        smart ? QStringLiteral("-[WABComCenterSmartFilterController addAsProjectResourceActivated:]")
              : QStringLiteral("-[WABComCenterResult addAsProjectResourceActivated:]"),
        smart ? WABComRecordActions::SaveErrorLog::Dashed : WABComRecordActions::SaveErrorLog::Plain);
}

QObject *WABComCenterController::addNewRecordWithEntity(const QString &entity)
{
    return WABComCenterCommands::createRecordInWindow(entity);
}

void WABComCenterController::addChatCom(QObject *)
{
    addNewRecordWithEntity(WABComCenterCommands::entityToAdd(WABComCenterCommands::Command::AddChat));
}

void WABComCenterController::addFaxCom(QObject *)
{
    addNewRecordWithEntity(WABComCenterCommands::entityToAdd(WABComCenterCommands::Command::AddFax));
}

void WABComCenterController::addMailingCom(QObject *)
{
    addNewRecordWithEntity(WABComCenterCommands::entityToAdd(WABComCenterCommands::Command::AddMailing));
}

void WABComCenterController::addCallCom(QObject *)
{
    addNewRecordWithEntity(WABComCenterCommands::entityToAdd(WABComCenterCommands::Command::AddCall));
}

void WABComCenterController::addSmsCom(QObject *)
{
    addNewRecordWithEntity(WABComCenterCommands::entityToAdd(WABComCenterCommands::Command::AddSms));
}

QMenu *WABComCenterController::categoryMenu(QWidget *parent)
{
    return WABComRecordActions::categoryMenu(m_display->selectedObjects(), this,
                                             [this](QAction *item) { markComWithLabelActivated(item); }, parent,
                                             categoryInspectorTable());
}

void WABComCenterController::markComWithLabelActivated(QObject *sender)
{
    const auto *item = qobject_cast<const QAction *>(sender);
    const QString categoryId =
        item ? platform::valueForKey(item->data(), QStringLiteral("uniqueId")).toString() : QString();
    const QList<platform::ManagedObject *> records = m_display->selectedObjects();
    if (categoryId.isEmpty() || records.isEmpty())
        return;
    WABComCenterCategories::markRecordsWithCategory(records, categoryId);
    if (WABComTableView *table = m_display->tableView())
        table->viewport()->update();
    // The category panel and the other lists follow the new colours.
    platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("WABLabelChangedNotification"), this);
    if (WABComTableView *table = m_display->tableView())
        WABCategoryPanelController::sharedInstance()->reloadWithSelectedObjectsFromResponder(table);
    showDetails(records);
}

QMenu *WABComCenterController::actionsMenu(QWidget *parent)
{
    const WABComCenterCommands::Selection selection = WABComCenterCommands::selectionOf(m_display->selectedObjects());
    WABComRecordActions::MenuHost host;
    host.enabled = [selection, smart = m_display == m_smart](WABComCenterCommands::Command command) {
        using C = WABComCenterCommands::Command;
        // The smart filter's list adds records only beside a selection, and
        // offers Quick Look for several rows.
        if (smart && command >= C::AddChat && command <= C::AddSms)
            return selection.count > 0;
        if (smart && command == C::QuickLook && selection.count > 1)
            return true;
        return WABComCenterCommands::isCommandEnabled(command, selection);
    };
    host.perform = [this](WABComCenterCommands::Command command) { performCommand(command); };
    host.categories = [this](QWidget *menu) { return categoryMenu(menu); };
    host.fillProjects = [this](QMenu *menu, bool optionHeld) { fillProjectsMenu(menu, optionHeld); };
    return WABComRecordActions::actionsMenu(host, this, parent);
}

void WABComCenterController::performCommand(WABComCenterCommands::Command command)
{
    using C = WABComCenterCommands::Command;
    const QList<platform::ManagedObject *> records = m_display->selectedObjects();
    if (!WABComCenterCommands::isCommandEnabled(command, WABComCenterCommands::selectionOf(records)))
        return;
    switch (command) {
    case C::Open:
        for (platform::ManagedObject *record : records)
            openRecord(record, QGuiApplication::keyboardModifiers());
        break;
    case C::Edit:
        WABComRecordActions::editInSeparateWindow(records);
        break;
    case C::OpenInSeparateWindow:
        WABComRecordActions::openInSeparateWindow(records);
        break;
    case C::QuickEdit:
        m_detailsController->quickEdit();
        break;
    case C::AddChat:
    case C::AddFax:
    case C::AddMailing:
    case C::AddCall:
    case C::AddSms:
        addNewRecordWithEntity(WABComCenterCommands::entityToAdd(command));
        break;
    case C::Delete:
        deleteRecords(records);
        break;
    case C::CreateEvent:
        createEventActivated();
        break;
    case C::CreateTask:
        createTaskActivated();
        break;
    case C::Print:
        printRecords();
        break;
    case C::QuickLook:
        quickLook();
        break;
    }
}

bool WABComCenterController::shouldAllowProjects() const
{
    return platform::ClassRegistry::isRegistered(QStringLiteral("WABProjectLocalModel"));
}

QObject *WABComCenterController::createProjectControllerForDocument(QObject *editor) const
{
    auto *model = qobject_cast<WABProjectLocalModel *>(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABProjectLocalModel")));
    if (!model)
        return nullptr;
    auto *selector = new WABProjectSelectorController(model);
    QList<WABProjectStep *> steps;
    QObject *record = nullptr;
    if (editor)
        QMetaObject::invokeMethod(editor, "editedRecord", Q_RETURN_ARG(QObject *, record));
    const auto *communication = qobject_cast<const WCMKCoreRecord *>(record);
    const QString uniqueId = communication ? communication->uniqueId() : QString();
    if (WABProjectLocalManager *manager = model->projectManager(); manager && !uniqueId.isEmpty()) {
        for (platform::ManagedObject *object : manager->findCommunicationsWithUniqueId(uniqueId))
            if (auto *resource = qobject_cast<WABProjectResource *>(object); resource && resource->step())
                steps.append(resource->step());
    }
    selector->reloadRows();
    selector->setSelectedSteps(steps);
    return selector;
}

bool WABComCenterController::shouldEditDocument(WCMKRecordKeyNoteController *card)
{
    WCMKCoreRecord *record = card ? card->displayedRecord() : nullptr;
    if (!record)
        return true;
    // Not while its own window or the details pane edits it elsewhere.
    if (m_detailsController->isQuickEditing() && m_detailsController->owner() == record)
        return false;
    QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABComCenterWindowController"));
    QObject *owner = nullptr;
    if (windows)
        QMetaObject::invokeMethod(windows, "windowControllerForRecord", Q_RETURN_ARG(QObject *, owner),
                                  Q_ARG(QObject *, record));
    bool edited = false;
    if (windows && owner && owner != card)
        QMetaObject::invokeMethod(windows, "isRecordEdited", Q_RETURN_ARG(bool, edited), Q_ARG(QObject *, record));
    return !edited;
}

void WABComCenterController::saveDocument(WCMKRecordKeyNoteController *card)
{
    auto *record = card ? qobject_cast<WCMKCoreRecord *>(card->editedRecord()) : nullptr;
    if (record && record->kindManager())
        record->kindManager()->storeRecord(record);
    WABLocalDocumentDelegate::reloadCategoryPanel();
}

void WABComCenterController::showHideTabsActivated()
{
    m_tabsShown = !m_tabsShown;
    for (WABComCenterResult *result : {m_result, m_smart}) {
        result->setShowTabsButtonState(m_tabsShown);
        // The bars draw their background while the links pane is open.
        result->setDrawBackgroundBar(m_tabsShown ? 1 : 0);
    }
    if (QWidget *links = comLinksController()->linksComView())
        links->setVisible(m_tabsShown);
    comLinksController()->setSourcesArray(m_tabsShown ? m_display->selectedObjects() : QList<platform::ManagedObject *>{});
}

WABComLinksController *WABComCenterController::comLinksController() const
{
    // Made on first need: making it makes the link manager, which the start
    // does not need until the center's view or a command asks for links.
    if (!m_links)
        m_links = new WABComLinksController(const_cast<WABComCenterController *>(this));
    return m_links;
}

QObject *WABComCenterController::trackingDetailsView() const
{
    WCMKDetailsView *view = detailsView();
    return view ? view->detailsView() : nullptr;
}

WCMKDetailsView *WABComCenterController::detailsView() const
{
    return m_detailsController->comDetailsView();
}

QListWidget *WABComCenterController::labelsTableView() const
{
    return m_labels;
}

QListView *WABComCenterController::contactsTableView() const
{
    return m_contacts;
}

QLineEdit *WABComCenterController::browserSearchTextField() const
{
    return m_peopleSearch;
}

QObject *WABComCenterController::resultObject() const
{
    return m_result;
}

QObject *WABComCenterController::smartFilterObject() const
{
    return m_smart;
}
