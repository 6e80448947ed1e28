// The task sources outline with a peer source beside the local tasks: the
// peers' rows, the offline button, the progress and pulse of a source at
// work, and a row's context menu and Print, which belong to its source.

#include "WABContactSourceRowDelegate.h"
#include "WABContactSourcesOutlineView.h"
#include "WABTaskPluginController.h"
#include "WABTaskPluginOutlineViewDelegate.h"

#include "WFKNode.h"
#include "WTKListAnimator.h"
#include "WTKOutlineView.h"
#include "WTKTriangleButtonCell.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/PasteboardTypes.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include "CalendarModuleTestSupport.h"

namespace {

// The sharing plug-in as the outline sees it: a node with one row per peer,
// told of each selection of a peer row; it has a menu and prints.
class TasksOutlinePeerSource : public QObject
{
    Q_OBJECT
public:
    TasksOutlinePeerSource()
    {
        group = WFKNode::treeNodeWithData(
            QVariantMap{{QStringLiteral("Name"), QStringLiteral("Shared Tasks")},
                        {QStringLiteral("Controller"), QStringLiteral("WABMosswickController")}});
        for (const char *name : {"Ann's Mac", "Bob's Mac"}) {
            auto peer = WFKNode::treeNodeWithData(
                QVariantMap{{QStringLiteral("Name"), QString::fromLatin1(name)},
                            {QStringLiteral("WindowTitle"), QString::fromLatin1(name)},
                            {QStringLiteral("Controller"), QStringLiteral("WABMosswickController")}});
            group->appendChild(peer);
            peers << peer;
        }
        menu.addAction(QStringLiteral("Connect"));
    }

    Q_INVOKABLE WFKNodePtr pluginTaskNode() const { return group; }
    Q_INVOKABLE void pluginTaskNodeSelectionDidChange(const WFKNodePtr &node) { selections << node; }
    Q_INVOKABLE QMenu *pluginMenu() { return &menu; }
    Q_INVOKABLE void print(QObject *) { ++printed; }

    WFKNodePtr group;
    WFKNodeList peers;
    WFKNodeList selections;
    QMenu menu;
    int printed = 0;
};

class TasksOutlinePeers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = platform::ClassRegistry::registrations();
        platform::ClassRegistry::registerClass(QStringLiteral("WABMosswickController"), [this] { return &source; });
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABTrashTaskController"));
        outline = WABTaskPluginController::sharedInstance();
        // The outline is shown in a window of the test's own, unless a
        // module holds it already: then that module's window shows.
        view = outline->pluginView();
        if (!view->parentWidget()) {
            host = std::make_unique<QWidget>();
            host->resize(248, 200);
            view->setParent(host.get());
            view->resize(248, 200);
            host->show();
        } else {
            window = view->window();
            windowWasVisible = window->isVisible();
            window->show();
        }
        outline->reloadPluginData();
        calendarmoduletest::settle();
        tree = qobject_cast<WTKOutlineView *>(outline->outlineView());
        ASSERT_NE(tree, nullptr);
    }
    void TearDown() override
    {
        // Left as it was found: not hidden on purpose, so that a module can
        // still show it.
        if (host) {
            view->setParent(nullptr);
            host.reset();
        } else if (!windowWasVisible) {
            window->hide();
        }
        platform::ClassRegistry::setRegistrations(saved);
        outline->reloadPluginData();
    }
    void setOffline(const WFKNodePtr &node)
    {
        node->mutableDataMap()->insert(QStringLiteral("Status"), 1);
        outline->reloadPluginNode(node);
    }
    QRect rowRect(const WFKNodePtr &node) const
    {
        return tree->visualRect(outline->treeDelegate()->indexForNode(node.get()));
    }
    QImage rowImage(const WFKNodePtr &node) const { return tree->viewport()->grab(rowRect(node)).toImage(); }
    // The offline button is the right button of the row's image-text cell;
    // a row without it is clicked where it would be.
    QPoint offlineButton(const WFKNodePtr &node) const
    {
        const QRect row = rowRect(node);
        auto *cells = qobject_cast<WABContactSourceRowDelegate *>(tree->itemDelegate());
        if (!cells)
            return {};
        QStyleOptionViewItem option;
        option.rect = row;
        cells->sizeHint(option, outline->treeDelegate()->indexForNode(node.get()));
        const QRect button = cells->cell().accessoryFrames(QRectF(row)).rightButton.toRect();
        return button.isValid() ? button.center() : QPoint(row.right() - 10, row.center().y());
    }
    void clickOfflineButton(const WFKNodePtr &node)
    {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, offlineButton(node));
        calendarmoduletest::settle();
    }

    platform::ClassRegistry::Registrations saved;
    TasksOutlinePeerSource source;
    WABTaskPluginController *outline = nullptr;
    QWidget *view = nullptr;
    std::unique_ptr<QWidget> host;
    QWidget *window = nullptr;
    bool windowWasVisible = false;
    WTKOutlineView *tree = nullptr;
};

const QColor kTasksOutlineOfflineRed(220, 60, 50);

} // namespace

TEST_F(TasksOutlinePeers, AnOfflinePeerShowsItsButtonWhichSelectsTheRowOrReachesThePeerAgain)
{
    const WFKNodePtr ann = source.peers.at(0);
    const WFKNodePtr bob = source.peers.at(1);
    EXPECT_EQ(outline->indentation(), 16);
    EXPECT_EQ(calendarmoduletest::pixelsNear(rowImage(bob), kTasksOutlineOfflineRed, 40), 0);
    setOffline(bob);
    calendarmoduletest::settle();
    EXPECT_GT(calendarmoduletest::pixelsNear(rowImage(bob), kTasksOutlineOfflineRed, 40), 20);

    // On a row not selected, the button selects it: the peer hears of it once.
    outline->selectPluginNode(ann);
    source.selections.clear();
    clickOfflineButton(bob);
    EXPECT_EQ(outline->selectedNode(), bob);
    EXPECT_EQ(source.selections, WFKNodeList{bob});
    // On the selected row it asks the peer again.
    clickOfflineButton(bob);
    EXPECT_EQ(outline->selectedNode(), bob);
    EXPECT_EQ(source.selections, (WFKNodeList{bob, bob}));

    // A source at work shows its progress in place of the button, its
    // square redrawn on the outline's progress timer until the work ends.
    outline->startProgressAnimationForNode(bob);
    calendarmoduletest::settle();
    EXPECT_TRUE(bob->nodeData().toMap().value(QStringLiteral("ProgressIndicator")).toBool());
    EXPECT_EQ(calendarmoduletest::pixelsNear(rowImage(bob), kTasksOutlineOfflineRed, 40), 0);
    EXPECT_TRUE(tree->animator().isProgressing());
    EXPECT_EQ(tree->progressedColumn(), 0);
    outline->stopProgressAnimationForNode(bob);
    EXPECT_FALSE(bob->nodeData().toMap().value(QStringLiteral("ProgressIndicator")).toBool());
    EXPECT_FALSE(tree->animator().isProgressing());

    // An online row's button place is a plain click on the row.
    outline->selectPluginNode(bob);
    source.selections.clear();
    clickOfflineButton(ann);
    EXPECT_EQ(outline->selectedNode(), ann);
    EXPECT_EQ(source.selections, WFKNodeList{ann});
}

// The rows are the sources' image-text cell, as in the contacts module: the
// count as its second part while "ShowItems" is on, the progress cell while
// the source works (it wins over the offline button), grey text with the
// offline button for a source that cannot be reached.
TEST_F(TasksOutlinePeers, RowsAreDrawnWithTheSourcesImageTextCell)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const QVariant showItemsBefore = defaults.objectForKey(QStringLiteral("ShowItems"));
    const auto restore = qScopeGuard([&] {
        if (showItemsBefore.isValid())
            defaults.setObject(showItemsBefore, QStringLiteral("ShowItems"));
        else
            defaults.removeObjectForKey(QStringLiteral("ShowItems"));
    });
    auto *cells = qobject_cast<WABContactSourceRowDelegate *>(tree->itemDelegate());
    ASSERT_NE(cells, nullptr);
    EXPECT_TRUE(cells->cell().drawPatternBackground());
    EXPECT_EQ(cells->cell().secondPartFont().value_or(QFont()).family(), QStringLiteral("Helvetica"));
    EXPECT_TRUE(cells->cell().secondPartFont().value_or(QFont()).bold());

    const WFKNodePtr ann = source.peers.at(0);
    const QString number = QStringLiteral("Number"), progress = QStringLiteral("ProgressIndicator"),
                  status = QStringLiteral("Status");
    // The node's data as the sharing plug-in leaves it, whether counts are
    // shown, then what the cell shows: its second part, its progress cell,
    // grey text, the offline button.
    const struct
    {
        const char *what;
        QVariantMap data;
        bool showItems;
        QString second;
        bool progress, grey, button;
    } cases[] = {
        {"a count shown", {{number, QStringLiteral("12")}}, true, QStringLiteral("12"), false, false, false},
        {"counts hidden", {{number, QStringLiteral("12")}}, false, QString(), false, false, false},
        {"no count for 0", {{number, QStringLiteral("0")}}, true, QString(), false, false, false},
        {"offline", {{number, QStringLiteral("3")}, {status, 1}}, true, QStringLiteral("3"), false, true, true},
        {"offline at work", {{number, QStringLiteral("3")}, {status, 1}, {progress, true}}, true,
         QStringLiteral("3"), true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        defaults.setBool(c.showItems, QStringLiteral("ShowItems"));
        QVariantMap *data = ann->mutableDataMap();
        for (const QString &key : {number, progress, status})
            data->remove(key);
        data->insert(c.data);
        const QModelIndex index = outline->treeDelegate()->indexForNode(ann.get());
        QStyleOptionViewItem option;
        option.rect = tree->visualRect(index);
        EXPECT_EQ(cells->sizeHint(option, index).height(), 24);
        EXPECT_EQ(cells->cell().secondPartTitle(), c.second);
        EXPECT_EQ(cells->cell().showProgressCell(), c.progress);
        EXPECT_EQ(cells->cell().textColor() == QColor(128, 128, 128), c.grey);
        EXPECT_EQ(cells->cell().showActionCell(), c.button);
    }
}

TEST_F(TasksOutlinePeers, ThePeerSourcePulsesItsRowByName)
{
    const WFKNodePtr ann = source.peers.at(0);
    ASSERT_TRUE(QMetaObject::invokeMethod(outline, "startPulseAnimationForNode", Qt::DirectConnection,
                                          Q_ARG(WFKNodePtr, ann)));
    EXPECT_TRUE(outline->isPulsing(ann));
    EXPECT_FALSE(outline->isPulsing(source.peers.at(1)));
    ASSERT_TRUE(QMetaObject::invokeMethod(outline, "stopPulseAnimationForNode", Qt::DirectConnection,
                                          Q_ARG(WFKNodePtr, ann)));
    EXPECT_FALSE(outline->isPulsing(ann));

    // Selected while at work: the row keeps its selected look and is
    // outlined in white over what its cell draws.
    const QModelIndex index = outline->treeDelegate()->indexForNode(ann.get());
    tree->selectItems({index}, false);
    calendarmoduletest::settle();
    const QRect row = tree->rectOfRow(tree->rowForItem(index));
    const QImage still = tree->viewport()->grab().toImage();
    ASSERT_TRUE(QMetaObject::invokeMethod(outline, "startPulseAnimationForNode", Qt::DirectConnection,
                                          Q_ARG(WFKNodePtr, ann)));
    tree->animator().stopPulse(); // the clock held at its start: full intensity
    const QImage pulsing = tree->viewport()->grab().toImage();
    ASSERT_TRUE(QMetaObject::invokeMethod(outline, "stopPulseAnimationForNode", Qt::DirectConnection,
                                          Q_ARG(WFKNodePtr, ann)));
    saveGalleryImage(QStringLiteral("TasksOutline-selected-peer-at-work"), pulsing.copy(row.adjusted(0, -4, 0, 4)));
    const QPoint edge(row.center().x(), row.top() + 1);
    EXPECT_EQ(pulsing.pixelColor(edge), QColor(Qt::white));
    EXPECT_NE(still.pixelColor(edge), QColor(Qt::white));
    const QPoint middle(row.center().x(), row.center().y());
    EXPECT_EQ(pulsing.pixelColor(middle), still.pixelColor(middle)) << "the selected look stays";
}

TEST_F(TasksOutlinePeers, ARowsMenuAndPrintBelongToItsSource)
{
    const WFKNodePtr ann = source.peers.at(0);
    WABTaskPluginOutlineViewDelegate *rows = outline->treeDelegate();
    const int annRow = tree->rowForItem(rows->indexForNode(ann.get()));
    ASSERT_GE(annRow, 0);
    EXPECT_EQ(rows->outlineViewMenuForTableColumn(tree, 0, annRow).value_or(nullptr), &source.menu);
    // The local tasks have no menu of their own; no row, no menu.
    EXPECT_EQ(rows->outlineViewMenuForTableColumn(tree, 0, 0).value_or(nullptr), nullptr);
    EXPECT_EQ(rows->outlineViewMenuForTableColumn(tree, 0, -1).value_or(nullptr), nullptr);

    QAction print;
    platform::ResponderChain::bindAction(&print, "print:");
    QAction other;
    platform::ResponderChain::bindAction(&other, "copy:");
    outline->selectPluginNode(ann);
    EXPECT_TRUE(tree->validateMenuItem(&print));
    tree->print(nullptr);
    EXPECT_EQ(source.printed, 1);
    // The local tasks do not print from here.
    outline->selectPluginNode(rows->pluginsArray().first());
    EXPECT_FALSE(tree->validateMenuItem(&print));
    EXPECT_TRUE(rows->validateMenuItem(&other));
    tree->print(nullptr);
    EXPECT_EQ(source.printed, 1);
}

// The sharing source folds its peers under its disclosure triangle; the
// folding the user chose survives a rebuild (the peers change often), but
// a rebuild while one of its peers is selected opens the group again.
TEST_F(TasksOutlinePeers, TheSharingSourceFoldsItsPeersUnderItsTriangle)
{
    WABTaskPluginOutlineViewDelegate *rows = outline->treeDelegate();
    const QModelIndex group = rows->indexForNode(source.group.get());
    const WFKNodePtr ann = source.peers.at(0);
    EXPECT_TRUE(tree->rootIsDecorated());
    EXPECT_TRUE(tree->isExpanded(group)) << "a new group shows its peers";
    saveGalleryImage(QStringLiteral("TasksOutlinePeerGroup"), tree->viewport()->grab().toImage());

    // The toolkit's triangle cells in the source-list theme fold the group;
    // a click on the triangle, left of the group's row.
    auto *triangles = qobject_cast<WABContactSourcesOutlineView *>(outline->outlineView());
    ASSERT_NE(triangles, nullptr);
    EXPECT_EQ(triangles->outlineCell()->triangleState()->theme(), 0);
    EXPECT_EQ(triangles->trackingOutlineCell()->triangleState()->theme(), 0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, triangles->disclosureTriangleRectAt(group).center().toPoint());
    calendarmoduletest::settle();
    ASSERT_FALSE(tree->isExpanded(group));
    EXPECT_TRUE(tree->visualRect(rows->indexForNode(ann.get())).isEmpty());
    outline->reloadPluginData();
    EXPECT_FALSE(tree->isExpanded(rows->indexForNode(source.group.get()))) << "folded by the user, it stays folded";

    // The sharing plug-in selects a peer of the folded group: the next
    // rebuild opens it.
    outline->selectPluginNode(ann);
    outline->reloadPluginData();
    EXPECT_EQ(outline->selectedNode(), ann);
    EXPECT_TRUE(tree->isExpanded(rows->indexForNode(source.group.get())));
    EXPECT_FALSE(tree->visualRect(rows->indexForNode(ann.get())).isEmpty());

    // Without the sharing source no row folds and nothing is indented.
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABMosswickController"));
    outline->reloadPluginData();
    EXPECT_FALSE(tree->rootIsDecorated());
    EXPECT_EQ(outline->indentation(), 0);
}

// Tasks dragged from any of the lists that mark them reach the outline's
// rows, whose sources then judge the drop.
TEST_F(TasksOutlinePeers, DragsOfTasksFromEveryListEnterTheOutline)
{
    for (const char *type : {"WABUIDTask", "WABPBUIDTask", "WABSBUIDTask", "WABRDVUIDTask", "WABIPODUIDTask",
                             "WABURITask"}) {
        SCOPED_TRACE(type);
        QMimeData data;
        const QString name = QString::fromLatin1(type);
        const QString registered = platform::mimeTypeForPasteboardType(name);
        data.setData(registered.isEmpty() ? QStringLiteral("application/x-") + name : registered, "x");
        QDragEnterEvent enter(QPoint(20, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
    }
    QMimeData text;
    text.setText(QStringLiteral("a task?"));
    QDragEnterEvent enter(QPoint(20, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

#include "TasksModuleSourcesOutlineTest.moc"
