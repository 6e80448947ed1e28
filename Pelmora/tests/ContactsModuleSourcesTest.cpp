// The sources outline's ties to the sources: a node's context menu and the
// print command are its controller's; the offline mark is a button that
// shows (again) its source. The communications pane under the list.

#include "ContactsModuleFixture.h"

#include "WABComCenterForContactController.h"
#include "WABContactController.h"
#include "WABContactSource.h"
#include "WABContactRelatedTabs.h"
#include "WABNodeListModel.h"
#include "WABContactSourceRowDelegate.h"
#include "WABContactSourcesOutlineView.h"
#include "WTKTriangleButtonCell.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

namespace {

// A source plug-in's controller, reached by its class name.
class FakeSource : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QMenu *pluginMenu() { return &menu; }
    QMenu menu;
    int printed = 0;
public Q_SLOTS:
    void print(QObject *) { ++printed; }
};

// The communication center's tab for contacts, as the panes see it.
class FakeCommunications : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QWidget *displayView() { return &view; }
    Q_INVOKABLE void loadColumns() { ++loads; }
    Q_INVOKABLE void saveColumns() { ++saves; }
    Q_INVOKABLE void displayRecordsForContactUIDs(const QStringList &ids) { shown << ids; }
    Q_INVOKABLE void setIsVisible(bool visible) { visibility << visible; }
    QWidget view;
    QList<bool> visibility;
    int loads = 0;
    int saves = 0;
    QList<QStringList> shown;
};

// A source without a menu and without printing.
class BareSource : public QObject
{
    Q_OBJECT
};

// A source plug-in that lists one node (none once it is gone).
class SourcesListedSource : public QObject, public WABContactSource
{
    Q_OBJECT
public:
    WFKNodePtr pluginNode() const override { return node; }
    QWidget *displayView() override { return nullptr; }
    QWidget *groupView() override { return nullptr; }
    QString searchTextFieldPlaceHolderString() const override { return {}; }
    bool isSearchable() const override { return false; }
    Q_INVOKABLE QMenu *pluginMenu() { return menu; }
    WFKNodePtr node;
    QMenu *menu = nullptr;
};

// A source plug-in as the module shows it: its two views, its search
// settings, and the nodes it was told of.
class ShownSource : public QObject, public WABContactSource
{
    Q_OBJECT
public:
    WFKNodePtr pluginNode() const override { return {}; }
    QWidget *displayView() override { return display ? display.data() : (display = new QWidget).data(); }
    QWidget *groupView() override { return group ? group.data() : (group = new QWidget).data(); }
    QString searchTextFieldPlaceHolderString() const override { return placeholder; }
    bool isSearchable() const override { return searchable; }
    std::optional<QString> lastResearch() const override { return research; }
    void multiPluginNeedsUpdate(const WFKNodePtr &node) override { told << node; }
    QPointer<QWidget> display;
    QPointer<QWidget> group;
    QString placeholder;
    bool searchable = true;
    std::optional<QString> research;
    QList<WFKNodePtr> told;
};

// The main window's parts the module reaches by the shell's class name.
class ModuleShell : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QMainWindow *mainWindow() { return &window; }
    Q_INVOKABLE QLineEdit *searchTextField() { return &field; }
    Q_INVOKABLE QObject *activeMainController() { return shown; }
    QMainWindow window;
    QLineEdit field;
    QObject *shown = nullptr;
};

WFKNodePtr sourceNode(const char *name, const char *controller, int status = 0)
{
    return WFKNode::treeNodeWithData(QVariantMap{{QStringLiteral("Name"), QString::fromLatin1(name)},
                                                 {QStringLiteral("Controller"), QString::fromLatin1(controller)},
                                                 {QStringLiteral("Status"), status}});
}

class ContactsModuleSources : public ContactsModuleTest
{
protected:
    void SetUp() override
    {
        ContactsModuleTest::SetUp();
        platform::ClassRegistry::registerClass(QStringLiteral("FakeSource"), [this] { return &fake; });
        platform::ClassRegistry::registerClass(QStringLiteral("BareSource"), [this] { return &bare; });
    }
    void TearDown() override
    {
        platform::ClassRegistry::unregisterClass(QStringLiteral("FakeSource"));
        platform::ClassRegistry::unregisterClass(QStringLiteral("BareSource"));
        for (const QString &name : std::as_const(listed))
            platform::ClassRegistry::unregisterClass(name);
        ContactsModuleTest::TearDown();
    }
    // A source plug-in found under its controller's class name until the test ends.
    void listSource(const char *className, SourcesListedSource &source)
    {
        listed << QString::fromLatin1(className);
        platform::ClassRegistry::registerClass(listed.last(), [&source] { return &source; });
    }
    // The outline of sources, shown at a size that holds every row.
    static WABContactSourcesOutlineView *shownOutline(WABContactPluginController &sources)
    {
        auto *outline = qobject_cast<WABContactSourcesOutlineView *>(sources.contactPluginOutlineView());
        if (outline) {
            outline->resize(200, 200);
            outline->show();
        }
        return outline;
    }
    QStringList listed;
    FakeSource fake;
    BareSource bare;
};

} // namespace

TEST_F(ContactsModuleSources, MenusAndPrintingAreTheSelectedSourcesOwn)
{
    WABContactPluginController sources;
    const WFKNodePtr withMenu = sourceNode("Shared", "FakeSource");
    const WFKNodePtr bareNode = sourceNode("Lookup", "BareSource");
    const WFKNodePtr gone = sourceNode("Map", "NoSuchController");
    sources.treeDelegate()->setPluginsArray({withMenu, bareNode, gone});
    WTKOutlineView *outline = sources.contactPluginOutlineView();
    outline->resize(200, 200);
    outline->show();
    QApplication::processEvents();

    const struct
    {
        WFKNodePtr node;
        QMenu *menu;
        bool prints;
    } cases[] = {{withMenu, &fake.menu, true}, {bareNode, nullptr, false}, {gone, nullptr, false}};
    QAction print;
    platform::ResponderChain::bindAction(&print, "print:");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.node->nodeData().toMap().value(QStringLiteral("Name")).toString().toStdString());
        const QModelIndex index = sources.treeDelegate()->model()->indexForNode(c.node);
        ASSERT_TRUE(index.isValid());
        EXPECT_EQ(outline->menuForEvent(outline->visualRect(index).center()), c.menu);
        sources.selectPluginNode(c.node);
        EXPECT_EQ(sources.treeDelegate()->selectedItem(), c.node);
        EXPECT_EQ(outline->validateMenuItem(&print), c.prints);
        const int before = fake.printed;
        outline->print(&print);
        EXPECT_EQ(fake.printed, before + (c.prints ? 1 : 0));
    }
    EXPECT_EQ(outline->menuForEvent(QPoint(5, 190)), nullptr) << "below the rows";
}

TEST_F(ContactsModuleSources, TheOfflineMarkShowsItsSourceAgain)
{
    WABContactPluginController sources;
    const WFKNodePtr online = sourceNode("Local", "BareSource");
    const WFKNodePtr offline = sourceNode("Peer", "FakeSource", 1);
    sources.treeDelegate()->setPluginsArray({online, offline});
    WTKOutlineView *outline = sources.contactPluginOutlineView();
    outline->resize(200, 200);
    outline->show();
    QApplication::processEvents();
    sources.selectPluginNode(online);
    QSignalSpy shown(&sources, &WABContactPluginController::selectedNodeChanged);

    // A press on the mark of another row selects that row: its source is shown once.
    const QModelIndex offlineIndex = sources.treeDelegate()->model()->indexForNode(offline);
    const QRect row = outline->visualRect(offlineIndex);
    // The mark is the right button of the row's image-text cell.
    auto *rows = qobject_cast<WABContactSourceRowDelegate *>(outline->itemDelegate());
    ASSERT_NE(rows, nullptr);
    QStyleOptionViewItem option;
    option.rect = row;
    rows->sizeHint(option, offlineIndex);
    ASSERT_TRUE(rows->cell().showActionCell());
    const QRect markRect = rows->cell().accessoryFrames(QRectF(row)).rightButton.toRect();
    const QPoint mark = markRect.center();
    // The mark is drawn where it is pressed.
    const QImage drawn = outline->viewport()->grab().toImage();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("ContactsModuleSourcesOffline"), drawn));
    // Its red disc, left of the white exclamation mark.
    const QColor markColour = drawn.pixelColor((mark - QPoint(4, 0)) * drawn.devicePixelRatio());
    EXPECT_GT(markColour.red(), 180);
    EXPECT_LT(markColour.green(), 100);
    // The name (grey: its source is offline) is in the lists' small size:
    // the ink of "Peer" is no taller than an 11-pixel capital (a 15-pixel
    // one is 11 high).
    int top = row.bottom(), bottom = row.top();
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left() + 24; x < markRect.left() - 2; ++x)
            if (qGray(drawn.pixel(QPoint(x, y) * drawn.devicePixelRatio())) < 190) {
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    ASSERT_LE(top, bottom) << "no name drawn";
    EXPECT_LE(bottom - top + 1, 9);
    QTest::mousePress(outline->viewport(), Qt::LeftButton, {}, mark);
    QTest::mouseRelease(outline->viewport(), Qt::LeftButton, {}, mark);
    EXPECT_EQ(sources.selectedNode(), offline);
    EXPECT_EQ(shown.count(), 1);
    // On the selected row it shows the source again (a peer connects again).
    QTest::mousePress(outline->viewport(), Qt::LeftButton, {}, mark);
    QTest::mouseRelease(outline->viewport(), Qt::LeftButton, {}, mark);
    EXPECT_EQ(shown.count(), 2);
    EXPECT_EQ(shown.last().value(0).value<WFKNodePtr>(), offline);
    // A click elsewhere on the selected row is a plain click: nothing is shown again.
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, row.center() - QPoint(40, 0));
    EXPECT_EQ(shown.count(), 2);
    // A node online has no mark to press.
    sources.cellAction(online);
    EXPECT_EQ(sources.selectedNode(), offline);
    EXPECT_EQ(shown.count(), 2);
    // Back online: the mark is gone.
    offline->mutableDataMap()->insert(QStringLiteral("Status"), 0);
    sources.cellAction(offline);
    EXPECT_EQ(shown.count(), 2);
}

// The sources are drawn with the toolkit's image-text cell, as the groups
// under them: the count as the second part while "ShowItems" is on, the
// progress square while loading (it wins over the offline mark), the
// offline button with grey text otherwise; every row 24 high.
TEST_F(ContactsModuleSources, SourceRowsAreDrawnWithTheToolkitsImageTextCell)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const auto restore = qScopeGuard([&] { defaults.removeObjectForKey(QStringLiteral("ShowItems")); });
    WABContactPluginController sources;
    WTKOutlineView *outline = sources.contactPluginOutlineView();
    auto *rows = qobject_cast<WABContactSourceRowDelegate *>(outline->itemDelegate());
    ASSERT_NE(rows, nullptr);
    const struct
    {
        const char *what;
        QVariant number;
        bool showItems, progress;
        int status;
        QString second;
        bool progressShown, button, grey;
    } cases[] = {
        {"a count shown", 12, true, false, 0, QStringLiteral("12"), false, false, false},
        {"a count of \"0\" shows none", QStringLiteral("0"), true, false, 0, QString(), false, false, false},
        {"counts hidden by ShowItems", 12, false, false, 0, QString(), false, false, false},
        {"offline", 3, true, false, 1, QStringLiteral("3"), false, true, true},
        {"offline while loading", 3, true, true, 1, QStringLiteral("3"), true, false, false},
        {"loading", {}, true, true, 0, QString(), true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        defaults.setBool(c.showItems, QStringLiteral("ShowItems"));
        const WFKNodePtr node = sourceNode("Peer", "BareSource", c.status);
        if (c.number.isValid())
            node->mutableDataMap()->insert(QStringLiteral("Number"), c.number);
        node->mutableDataMap()->insert(QStringLiteral("ProgressIndicator"), c.progress);
        node->mutableDataMap()->insert(QStringLiteral("Image"), QStringLiteral("smallAB"));
        sources.treeDelegate()->setPluginsArray({node});
        const QModelIndex index = sources.treeDelegate()->model()->indexForNode(node);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 180, 24);
        EXPECT_EQ(rows->sizeHint(option, index).height(), 24);
        const WTKImageTextCell &cell = rows->cell();
        EXPECT_EQ(cell.secondPartTitle(), c.second);
        EXPECT_EQ(cell.mainPartTitle(), c.second.isEmpty() ? QString() : QStringLiteral("Peer"));
        EXPECT_EQ(cell.showProgressCell(), c.progressShown);
        EXPECT_EQ(cell.showActionCell(), c.button);
        EXPECT_EQ(cell.textColor(), c.grey ? QColor(128, 128, 128) : QColor(Qt::black));
        EXPECT_EQ(cell.font().pixelSize(), 11);
        EXPECT_FALSE(cell.image().isNull()) << "the source's icon";
    }
}

// The sources are listed again whenever a node of theirs changes (a peer's
// status after each answer to a ping among them). The source shown stays
// shown as it is: showing it afresh would drop what is selected in it. Only
// when its node is gone is another one shown.
TEST_F(ContactsModuleSources, ARebuildKeepsTheShownSourceAsItIs)
{
    SourcesListedSource peers, maps;
    peers.node = sourceNode("Ada's Records", "WABRDVController");
    maps.node = sourceNode("Map", "WABMapController");
    listSource("WABRDVController", peers);
    listSource("WABMapController", maps);
    WABContactPluginController sources;
    WTKOutlineView *outline = shownOutline(sources);
    ASSERT_NE(outline, nullptr);
    sources._reloadPluginData();
    sources.selectPluginNode(peers.node);
    ASSERT_EQ(sources.selectedNode(), peers.node);
    QSignalSpy shown(&sources, &WABContactPluginController::selectedNodeChanged);

    peers.node->mutableDataMap()->insert(QStringLiteral("Status"), 1);
    sources._reloadPluginData();
    sources._reloadPluginData();
    EXPECT_EQ(sources.selectedNode(), peers.node);
    EXPECT_TRUE(outline->selectionModel()->isSelected(sources.treeDelegate()->model()->indexForNode(peers.node)));
    EXPECT_EQ(shown.count(), 0) << "the source shown was shown afresh";

    peers.node.reset();
    sources._reloadPluginData();
    ASSERT_EQ(shown.count(), 1) << "the node gone, the first listed is shown";
    EXPECT_EQ(shown.last().value(0).value<WFKNodePtr>(), sources.treeDelegate()->pluginsArray().value(0));
    EXPECT_EQ(sources.selectedNode(), sources.treeDelegate()->pluginsArray().value(0));
}

// The sharing peers' group opens and closes with the toolkit's triangle:
// what the outline shows there is the triangle cell's own picture, closed
// and then open, on the outline's background.
TEST_F(ContactsModuleSources, ASourceGroupOpensWithTheToolkitsTriangle)
{
    SourcesListedSource peers;
    peers.node = sourceNode("Shared", "WABRDVController");
    peers.node->appendChild(sourceNode("Ada's Records", "WABRDVController"));
    listSource("WABRDVController", peers);
    WABContactPluginController sources;
    WABContactSourcesOutlineView *outline = shownOutline(sources);
    ASSERT_NE(outline, nullptr);
    sources._reloadPluginData();
    ASSERT_EQ(outline->indentation(), 16);
    const QModelIndex group = sources.treeDelegate()->model()->indexForNode(peers.node);
    ASSERT_TRUE(group.isValid());
    EXPECT_FALSE(sources.treeDelegate()->model()->flags(group) & Qt::ItemIsSelectable) << "a group is not a source";

    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "closed");
        outline->setExpanded(group, open);
        QApplication::processEvents();
        const QImage shown = outline->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QRect triangle = outline->disclosureTriangleRectAt(group).toAlignedRect();
        ASSERT_TRUE(QRect(QPoint(0, 0), shown.size()).contains(triangle));
        // The same picture drawn by the cell on the background beside it.
        QImage expected(shown.size(), QImage::Format_ARGB32);
        expected.fill(shown.pixelColor(triangle.left() - 3, triangle.center().y()));
        {
            WTKTriangleButtonCell cell;
            cell.setAllowsMixedState(true);
            cell.setTheme(0);
            cell.setState(open ? WTKOnState : WTKOffState);
            QPainter painter(&expected);
            cell.drawInterior(painter, outline->disclosureTriangleRectAt(group));
        }
        int differing = 0, drawn = 0;
        for (int y = triangle.top(); y <= triangle.bottom(); ++y)
            for (int x = triangle.left(); x <= triangle.right(); ++x) {
                const QColor a = shown.pixelColor(x, y), b = expected.pixelColor(x, y);
                drawn += b != expected.pixelColor(triangle.left() - 3, triangle.center().y());
                differing += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 24;
            }
        EXPECT_GT(drawn, 4) << "the cell draws a triangle";
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(ContactsModuleTest, TheCommunicationsPaneListsTheSelectedContactsOnceTheEventIsOver)
{
    FakeCommunications communications;
    const QString name = QStringLiteral("WABComCenterForContactController");
    platform::ClassRegistry::registerClass(name, [&communications] { return &communications; });
    const auto restore = qScopeGuard([name] {
        platform::ClassRegistry::registerClass(name, [] { return WABComCenterForContactController::sharedInstance(); });
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABContactRelatedTabs::tabKey);
    });
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("ComCenter"), WABContactRelatedTabs::tabKey);
    {
        WABContactRelatedTabs panes;
        EXPECT_EQ(panes.tabForIdentifier(QStringLiteral("ComCenter")), 2);
        panes.startTabViews();
        EXPECT_EQ(panes.shownTab(), 2) << "the pane left at quit";
        EXPECT_EQ(panes.tabView(2), &communications.view);
        EXPECT_EQ(communications.loads, 1);
        // The pane hears that it is shown (it lists nothing while hidden).
        EXPECT_EQ(communications.visibility, QList<bool>{true});
        panes.setContacts({QStringLiteral("ann-uid"), QStringLiteral("bob-uid")});
        EXPECT_TRUE(communications.shown.isEmpty()) << "not within the selection's own event";
        QCoreApplication::processEvents();
        ASSERT_FALSE(communications.shown.isEmpty());
        EXPECT_EQ(communications.shown.last(), QStringList({QStringLiteral("ann-uid"), QStringLiteral("bob-uid")}));
        panes.setContacts({});
        QCoreApplication::processEvents();
        EXPECT_TRUE(communications.shown.last().isEmpty());
        panes.showTab(panes.addTab(QStringLiteral("Files"), QStringLiteral("Files"), QString(), QStringLiteral("files"), [] { return new QWidget; }, {}));
        EXPECT_EQ(communications.visibility, (QList<bool>{true, false})) << "another pane shown hides it";
        panes.showTab(panes.tabForIdentifier(QStringLiteral("ComCenter")));
        EXPECT_EQ(communications.visibility, (QList<bool>{true, false, true}));
        EXPECT_EQ(communications.loads, 1) << "columns are loaded once, with the view";
        panes.applicationIsTerminating();
        EXPECT_EQ(communications.saves, 1);
    }
    EXPECT_EQ(communications.view.parent(), nullptr) << "the view is left to the communication center";
}

// Each source picked in the outline is shown in the module: its views get
// one tab in each tab view the first time and are brought forward after;
// the window's search field takes the source's last search (kept when the
// source keeps none), placeholder and state, and the title names the node.
// While another module is on view the window's field and title stay its.
TEST_F(ContactsModuleSources, APickedSourceIsShownInTabsOfItsOwnWithItsSearchAndTitle)
{
    ShownSource peers, lookup;
    peers.placeholder = QStringLiteral("Search Peers");
    peers.research = QStringLiteral("ada");
    lookup.placeholder = QStringLiteral("Name or Number");
    lookup.searchable = false;
    for (const auto &entry : {std::pair{"PeerSource", &peers}, std::pair{"LookupSource", &lookup}}) {
        listed << QString::fromLatin1(entry.first);
        ShownSource *source = entry.second;
        platform::ClassRegistry::registerClass(listed.last(), [source] { return source; });
    }
    ModuleShell shell;
    platform::ClassRegistry::registerClass(QStringLiteral("WABController"), [&shell] { return &shell; });
    const auto cleanup = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABController")); });
    WFKNodePtr peersNode = sourceNode("Ada's Records", "PeerSource", 1);
    WFKNodePtr lookupNode = sourceNode("Directory", "LookupSource", 1);
    peersNode->mutableDataMap()->insert(QStringLiteral("WindowTitle"), QStringLiteral("Ada's Records"));
    lookupNode->mutableDataMap()->insert(QStringLiteral("WindowTitle"), QStringLiteral("Directory Lookup"));

    WABContactController module;
    std::unique_ptr<QWidget> view(module.contactMainView());
    WABContactPluginController *sources = WABContactPluginController::sharedInstance();
    sources->treeDelegate()->setPluginsArray({peersNode, lookupNode});
    shell.shown = &module;
    const QStringList before = module.tabIdentifiers();
    QObject otherModule;

    struct Step
    {
        const char *what;
        WFKNodePtr node;
        ShownSource *source;
        QObject *moduleOnView;
        QStringList addedTabs;
        QString field;
        QString placeholder;
        bool enabled;
        QString title;
    };
    const QString program = QCoreApplication::applicationName();
    const Step steps[] = {
        {"peers first", peersNode, &peers, &module, {"PeerSource"}, "ada", "Search Peers", true,
         program + QStringLiteral(" - Ada's Records")},
        {"lookup first", lookupNode, &lookup, &module, {"PeerSource", "LookupSource"}, "typed", "Name or Number", false,
         program + QStringLiteral(" - Directory Lookup")},
        {"peers again", peersNode, &peers, &module, {"PeerSource", "LookupSource"}, "ada", "Search Peers", true,
         program + QStringLiteral(" - Ada's Records")},
        {"lookup behind another module", lookupNode, &lookup, &otherModule, {"PeerSource", "LookupSource"}, "typed",
         "Elsewhere", true, QStringLiteral("Another Module")},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        shell.shown = step.moduleOnView;
        shell.field.setText(QStringLiteral("typed"));
        shell.field.setPlaceholderText(QStringLiteral("Elsewhere"));
        shell.field.setEnabled(true);
        shell.window.setWindowTitle(QStringLiteral("Another Module"));
        const qsizetype told = step.source->told.size();
        sources->selectPluginNode(step.node);
        ASSERT_EQ(sources->selectedNode(), step.node);
        EXPECT_EQ(module.activeSubController(), step.source);
        EXPECT_EQ(module.tabIdentifiers(), before + step.addedTabs);
        EXPECT_EQ(module.displayTabView()->currentWidget(), step.source->display.data());
        EXPECT_EQ(module.groupTabView()->currentWidget(), step.source->group.data());
        ASSERT_EQ(step.source->told.size(), told + 1);
        EXPECT_EQ(step.source->told.last(), step.node);
        EXPECT_EQ(shell.field.text(), step.field);
        EXPECT_EQ(shell.field.placeholderText(), step.placeholder);
        EXPECT_EQ(shell.field.isEnabled(), step.enabled);
        EXPECT_EQ(shell.window.windowTitle(), step.title);
    }
}

#include "ContactsModuleSourcesTest.moc"

// Only a source is selected, and one always is: a group of sources (the
// sharing peers) opens and closes but takes no selection, and no click
// leaves the outline without a source, so the module never loses the one
// it shows. The group's row still offers its source's menu. A rebuild with
// a peer selected opens the group again and keeps the peer.
TEST_F(ContactsModuleSources, OnlyASourceIsSelectedAndOneAlwaysIs)
{
    SourcesListedSource peers, lookup;
    peers.node = sourceNode("Shared", "WABRDVController");
    const WFKNodePtr ada = sourceNode("Ada's Records", "WABRDVController");
    peers.node->appendChild(ada);
    lookup.node = sourceNode("Lookup", "WABPJController");
    listSource("WABRDVController", peers);
    listSource("WABPJController", lookup);
    WABContactPluginController sources;
    WABContactSourcesOutlineView *outline = shownOutline(sources);
    ASSERT_NE(outline, nullptr);
    sources._reloadPluginData();
    const WABNodeListModel *model = sources.treeDelegate()->model();
    const QModelIndex group = model->indexForNode(peers.node);
    auto centreOf = [&](const WFKNodePtr &node) { return outline->visualRect(model->indexForNode(node)).center(); };

    // The group opens with its triangle; the delegate keeps what the user opened.
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {},
                      outline->disclosureTriangleRectAt(group).center().toPoint());
    ASSERT_TRUE(outline->isExpanded(group));
    EXPECT_EQ(sources.treeDelegate()->expansionStateSet(), WFKNodeList{peers.node});

    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, centreOf(lookup.node));
    ASSERT_EQ(sources.selectedNode(), lookup.node);
    QSignalSpy shown(&sources, &WABContactPluginController::selectedNodeChanged);

    const struct
    {
        const char *what;
        std::function<void()> act;
    } keepers[] = {
        {"a click on the group's row", [&] { QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, centreOf(peers.node)); }},
        {"a Control-click on the selected row",
         [&] { QTest::mouseClick(outline->viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(lookup.node)); }},
        {"a click below the rows",
         [&] { QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, QPoint(60, outline->viewport()->height() - 4)); }},
    };
    for (const auto &keeper : keepers) {
        SCOPED_TRACE(keeper.what);
        keeper.act();
        EXPECT_EQ(sources.selectedNode(), lookup.node);
        EXPECT_EQ(sources.treeDelegate()->selectedItem(), lookup.node);
        EXPECT_TRUE(outline->selectionModel()->isSelected(model->indexForNode(lookup.node)));
        EXPECT_EQ(shown.count(), 0);
    }

    // The peer under the group is a source; the arrow key stops short of the group.
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, centreOf(ada));
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.last().value(0).value<WFKNodePtr>(), ada);
    QTest::keyClick(outline, Qt::Key_Up);
    EXPECT_EQ(sources.selectedNode(), ada);

    // The group's row asks its source for its menu, and selects nothing.
    QMenu menu;
    peers.menu = &menu;
    EXPECT_EQ(outline->menuForEvent(centreOf(peers.node)), &menu);
    EXPECT_EQ(sources.selectedNode(), ada);

    // A rebuild shows the group open again with the peer selected, not shown afresh.
    sources._reloadPluginData();
    EXPECT_TRUE(outline->isExpanded(model->indexForNode(peers.node)));
    EXPECT_EQ(sources.selectedNode(), ada);
    EXPECT_EQ(shown.count(), 1);

    // Closed again: the delegate lets it go.
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {},
                      outline->disclosureTriangleRectAt(model->indexForNode(peers.node)).center().toPoint());
    EXPECT_TRUE(sources.treeDelegate()->expansionStateSet().isEmpty());
}
