#include "WTKOutlineView.h"
#include "WTKOutlineViewTreeDelegate.h"
#include "WTKSLOutlineViewTreeDelegate.h"
#include "WTKListViewProperties.h"
#include "WTKImageTextCellDelegate.h"

#include <QImage>
#include <QPainter>

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QStringList childNames(const WFKNodePtr &node)
{
    QStringList names;
    for (const WFKNodePtr &child : node->children())
        names << child->nodeData().toString();
    return names;
}

// R: [P: [A, B, C, D], Q]; the outline shows R as its one top row.
struct Tree
{
    WFKNodePtr root = WFKNode::treeNodeWithData(QStringLiteral("R"));
    WFKNodePtr p = root->appendChildWithData(QStringLiteral("P"));
    WFKNodePtr q = root->appendChildWithData(QStringLiteral("Q"));
    WFKNodePtr a = p->appendChildWithData(QStringLiteral("A"));
    WFKNodePtr b = p->appendChildWithData(QStringLiteral("B"));
    WFKNodePtr c = p->appendChildWithData(QStringLiteral("C"));
    WFKNodePtr dNode = p->appendChildWithData(QStringLiteral("D"));
    WTKOutlineViewTreeDelegate model{a};

    std::unique_ptr<QMimeData> dragOf(const WFKNodeList &nodes)
    {
        QModelIndexList indexes;
        for (const WFKNodePtr &node : nodes)
            indexes << model.indexForNode(node);
        return std::unique_ptr<QMimeData>(model.mimeData(indexes));
    }
};

struct TreeFixture : ::testing::Test, Tree
{
};

TEST_F(TreeFixture, ShowsTheRootOfTheDelegateNodesTreeAsTheOneTopRow)
{
    EXPECT_EQ(model.rowCount(), 1);
    const QModelIndex top = model.index(0, 0);
    EXPECT_EQ(model.data(top).toString(), QStringLiteral("R"));
    EXPECT_EQ(model.rowCount(top), 2);
    EXPECT_EQ(model.nodeForIndex(model.index(1, 0, top)), q);
    EXPECT_EQ(model.parent(model.indexForNode(c)), model.indexForNode(p));
    EXPECT_FALSE(model.index(1, 0).isValid());
}

TEST_F(TreeFixture, DropTableOnTheModel)
{
    struct Case {
        const char *name;
        QList<WFKNodePtr> dragged;
        WFKNodePtr parent;
        int index;
        bool accepted;
        QStringList pChildren;
        QStringList rootChildren;
    };
    const QStringList unchangedP{"A", "B", "C", "D"};
    const QStringList unchangedRoot{"P", "Q"};
    const Case cases[] = {
        {"first to 3", {a}, p, 3, true, {"B", "C", "A", "D"}, unchangedRoot},
        {"last to 0", {dNode}, p, 0, true, {"D", "A", "B", "C"}, unchangedRoot},
        {"past the end appends", {a}, p, 99, true, {"B", "C", "D", "A"}, unchangedRoot},
        {"parent with its child moves the parent only", {p, b}, root, 2, true, unchangedP, {"Q", "P"}},
        {"onto a row", {a}, p, -1, false, unchangedP, unchangedRoot},
        {"into itself", {p}, p, 0, false, unchangedP, unchangedRoot},
        {"into its own descendant", {p}, b, 0, false, unchangedP, unchangedRoot},
        {"to the invisible top level", {q}, nullptr, 0, false, unchangedP, unchangedRoot},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Tree fresh; // each case on its own tree
        QMap<QString, WFKNodePtr> byName{{"R", fresh.root}, {"P", fresh.p}, {"Q", fresh.q}, {"A", fresh.a},
                                         {"B", fresh.b}, {"C", fresh.c}, {"D", fresh.dNode}};
        WFKNodeList dragged;
        for (const WFKNodePtr &node : testCase.dragged)
            dragged << byName.value(node->nodeData().toString());
        const WFKNodePtr parent = testCase.parent ? byName.value(testCase.parent->nodeData().toString()) : nullptr;
        auto data = fresh.dragOf(dragged);
        const QModelIndex parentIndex = fresh.model.indexForNode(parent);
        EXPECT_EQ(fresh.model.canDropMimeData(data.get(), Qt::MoveAction, testCase.index, 0, parentIndex), testCase.accepted);
        EXPECT_EQ(fresh.model.dropMimeData(data.get(), Qt::MoveAction, testCase.index, 0, parentIndex), testCase.accepted);
        EXPECT_EQ(childNames(fresh.p), testCase.pChildren);
        EXPECT_EQ(childNames(fresh.root), testCase.rootChildren);
    }
}

TEST_F(TreeFixture, MovesKeepTheNodesAndTheirParentLinks)
{
    auto data = dragOf({a});
    ASSERT_TRUE(model.dropMimeData(data.get(), Qt::MoveAction, 1, 0, model.indexForNode(q)));
    EXPECT_EQ(childNames(p), (QStringList{"B", "C", "D"}));
    ASSERT_EQ(q->numberOfChildren(), 1);
    EXPECT_EQ(q->childAtIndex(0), a); // moved, not copied
    EXPECT_EQ(a->nodeParent(), q);
}

TEST_F(TreeFixture, OfTwoEqualSiblingsTheDraggedOneMoves)
{
    const WFKNodePtr twin1 = q->appendChildWithData(QStringLiteral("X"));
    const WFKNodePtr twin2 = q->appendChildWithData(QStringLiteral("X"));
    model.reloadData();
    auto data = dragOf({twin2});
    ASSERT_TRUE(model.dropMimeData(data.get(), Qt::MoveAction, 0, 0, model.indexForNode(q)));
    EXPECT_EQ(q->childAtIndex(0), twin2);
    EXPECT_EQ(q->childAtIndex(1), twin1);
}

TEST_F(TreeFixture, PlainTextFromElsewhereBecomesANewLeaf)
{
    QMimeData text;
    text.setText(QStringLiteral("Dropped"));
    QModelIndexList selected;
    QObject::connect(&model, &WTKOutlineViewTreeDelegate::didPerformDrop, [&](const QModelIndexList &items) { selected = items; });
    ASSERT_TRUE(model.dropMimeData(&text, Qt::CopyAction, 1, 0, model.indexForNode(p)));
    EXPECT_EQ(childNames(p), (QStringList{"A", "Dropped", "B", "C", "D"}));
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(model.data(selected.first()).toString(), QStringLiteral("Dropped"));
}

TEST_F(TreeFixture, AMarkedMoveWithoutNodesChangesNothingAndSelectsNothing)
{
    QModelIndexList selected;
    QObject::connect(&model, &WTKOutlineViewTreeDelegate::didPerformDrop, [&](const QModelIndexList &items) { selected = items; });
    QMimeData text;
    text.setText(QStringLiteral("Dropped"));
    ASSERT_TRUE(model.dropMimeData(&text, Qt::CopyAction, 0, 0, model.indexForNode(q)));
    ASSERT_EQ(selected.size(), 1);
    // The private marker from another program: its nodes are not here.
    QMimeData foreign;
    foreign.setData(WTKOutlineViewTreeDelegate::outlineViewPboardMimeType(), QByteArray());
    foreign.setText(QStringLiteral("(\n)"));
    EXPECT_TRUE(model.dropMimeData(&foreign, Qt::MoveAction, 0, 0, model.indexForNode(p)));
    EXPECT_EQ(childNames(p), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(childNames(q), (QStringList{"Dropped"}));
    EXPECT_TRUE(selected.isEmpty());
    EXPECT_TRUE(model.selectedItemsNodes().isEmpty());
}

TEST_F(TreeFixture, DragDataHoldsThePrivateMarkerAndTheDescription)
{
    auto data = dragOf({a, b});
    EXPECT_TRUE(data->hasFormat(WTKOutlineViewTreeDelegate::outlineViewPboardMimeType()));
    EXPECT_TRUE(data->data(WTKOutlineViewTreeDelegate::outlineViewPboardMimeType()).isEmpty());
    EXPECT_TRUE(data->text().contains(QStringLiteral("nodeData:")));
    EXPECT_EQ(model._draggedNodes(), (WFKNodeList{a, b}));
    EXPECT_TRUE(data->text().startsWith(QStringLiteral("(\n    ")));
    EXPECT_TRUE(data->text().endsWith(QStringLiteral("\n)")));
    EXPECT_EQ(data->text().count(QStringLiteral(",\n    ")), 1);
    // An array with no elements is described as the bare brackets.
    EXPECT_EQ(dragOf({})->text(), QStringLiteral("(\n)"));
}

TEST_F(TreeFixture, AMoveFromAnotherOutlineIntoTheDraggedBranchIsRefused)
{
    // Two outlines over the same tree: the second may not drop P into B.
    WTKOutlineViewTreeDelegate other(a);
    std::unique_ptr<QMimeData> data(model.mimeData({model.indexForNode(p)}));
    EXPECT_FALSE(other.dropMimeData(data.get(), Qt::MoveAction, 0, 0, other.indexForNode(b)));
    EXPECT_EQ(childNames(root), (QStringList{"P", "Q"}));
    // Elsewhere it is accepted and both outlines are reloaded.
    EXPECT_TRUE(other.dropMimeData(data.get(), Qt::MoveAction, 0, 0, other.indexForNode(q)));
    EXPECT_EQ(childNames(root), (QStringList{"Q"}));
    EXPECT_EQ(model.rowCount(model.indexForNode(root)), 1);
}

TEST(TreeDelegateValues, CellValuesFollowTheNodeData)
{
    const WFKNodePtr root = WFKNode::treeNodeWithData(QVariantList{QStringLiteral("one"), QStringLiteral("two")});
    const WFKNodePtr map = root->appendChildWithData(QVariantMap{{QStringLiteral("name"), QStringLiteral("N")},
                                                                 {QStringLiteral("NAME"), QStringLiteral("SL")}});
    const WFKNodePtr plain = root->appendChildWithData(42);
    const WFKNodePtr empty = std::make_shared<WFKNode>();
    root->appendChild(empty);
    WTKOutlineViewTreeDelegate model(root);
    model.setColumnIdentifiers({QStringLiteral("name"), QStringLiteral("size"), QStringLiteral("kind")});
    const QModelIndex top = model.index(0, 0);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("two"));
    EXPECT_FALSE(model.data(model.index(0, 2)).isValid()); // fewer elements than columns
    EXPECT_EQ(model.data(model.index(0, 0, top)).toString(), QStringLiteral("N"));
    EXPECT_FALSE(model.data(model.index(0, 1, top)).isValid()); // no entry for "size"
    EXPECT_EQ(model.data(model.index(1, 2, top)).toInt(), 42);
    EXPECT_EQ(model.data(model.index(2, 1, top)).toString(), QStringLiteral("Root"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, WTKColumnIdentifierRole).toString(), QStringLiteral("size"));

    WTKSLOutlineViewTreeDelegate sourceList(root);
    sourceList.setColumnIdentifiers({QStringLiteral("name"), QStringLiteral("size")});
    const QModelIndex slTop = sourceList.index(0, 0);
    EXPECT_EQ(sourceList.data(sourceList.index(0, 1, slTop)).toString(), QStringLiteral("SL"));
    EXPECT_TRUE(sourceList.data(slTop, WTKDrawSLBackgroundRole).toBool());
    EXPECT_FALSE(sourceList.data(sourceList.index(0, 0, slTop), WTKDrawSLBackgroundRole).toBool());
    EXPECT_FALSE(sourceList.data(sourceList.index(0, 1), WTKDrawSLBackgroundRole).isValid());

    // A missing node keeps the previous one.
    model.setDelegateNode(nullptr);
    EXPECT_EQ(model.delegateNode(), root);
}

// Gives tests the view's own drop handling: a drop event in viewport
// coordinates, placed between rows as a drag would be.
class DroppableOutline : public WTKOutlineView
{
public:
    void drop(QDropEvent *event) { dropEvent(event); }
};

// The same moves through the view.
struct OutlineDropFixture : TreeFixture
{
    DroppableOutline view;

    void SetUp() override
    {
        view.resize(300, 300);
        view.setModel(&model);
        view.expandAll();
        view.show();
    }

    // A drop at the top edge of the item's row (between it and the row above).
    bool dropAbove(const WFKNodeList &dragged, const WFKNodePtr &target, QMimeData *data = nullptr)
    {
        std::unique_ptr<QMimeData> own;
        if (!data) {
            own = dragOf(dragged);
            data = own.get();
            static_cast<WTKOutlineViewMimeData *>(data)->setSourceView(&view);
        }
        const QRect rect = view.visualRect(model.indexForNode(target));
        const QPointF point(rect.center().x(), rect.top() + 1);
        QDropEvent event(point, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        event.setDropAction(Qt::MoveAction);
        event.setAccepted(false);
        view.drop(&event);
        return event.isAccepted();
    }
};

TEST_F(OutlineDropFixture, DropEventsMoveNodesAndSelectTheSourceSelection)
{
    view.selectItems({model.indexForNode(a)}, false);
    EXPECT_TRUE(dropAbove({a}, dNode)); // between C and D: index 3
    EXPECT_EQ(childNames(p), (QStringList{"B", "C", "A", "D"}));
    ASSERT_EQ(view.allSelectedItems().size(), 1);
    EXPECT_EQ(model.nodeForIndex(view.selectedItem()), a);

    EXPECT_TRUE(dropAbove({dNode}, b)); // before the first child: index 0
    EXPECT_EQ(childNames(p), (QStringList{"D", "B", "C", "A"}));
}

TEST_F(OutlineDropFixture, DropEventsIntoTheDraggedBranchAreRefused)
{
    EXPECT_FALSE(dropAbove({p}, b));
    EXPECT_EQ(childNames(p), (QStringList{"A", "B", "C", "D"}));
    EXPECT_FALSE(dropAbove({p, b}, b));
    EXPECT_EQ(childNames(root), (QStringList{"P", "Q"}));
    // Parent and child dragged together, dropped before Q: the parent moves.
    EXPECT_TRUE(dropAbove({p, b}, q));
    EXPECT_EQ(childNames(root), (QStringList{"P", "Q"}));
    EXPECT_EQ(childNames(p), (QStringList{"A", "B", "C", "D"}));
}

// The tree delegate answers for the outline it is the model of: every row
// gets its one menu, and Delete and Return count as handled, so neither
// changes the tree nor opens the row.
TEST_F(OutlineDropFixture, EveryRowGetsTheMenuAndDeleteAndReturnAreTaken)
{
    const auto rowPoint = [&](const WFKNodePtr &node) { return view.visualRect(model.indexForNode(node)).center(); };
    EXPECT_EQ(view.menuForEvent(rowPoint(b)), nullptr); // no menu set yet
    QMenu menu;
    model.setPopupMenu(&menu);
    for (const WFKNodePtr &node : {root, p, b, q})
        EXPECT_EQ(view.menuForEvent(rowPoint(node)), &menu) << node->nodeData().toString().toStdString();
    EXPECT_EQ(model.nodeForIndex(view.selectedItem()), q); // the clicked row became the selection

    QSignalSpy opened(&view, &QAbstractItemView::activated);
    view.setFocus();
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Return}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&view, &press);
        EXPECT_TRUE(press.isAccepted()) << key;
    }
    EXPECT_EQ(opened.count(), 0);
    EXPECT_EQ(childNames(root), (QStringList{"P", "Q"}));
    EXPECT_EQ(childNames(p), (QStringList{"A", "B", "C", "D"}));
}

// A source list draws the rows that have children on the group pattern: the
// image-text cell takes it from the model for the first column, and other
// columns leave the cell as it was.
TEST(SourceListTreeDelegate, RowsWithChildrenGetTheGroupPatternInTheFirstColumn)
{
    Tree tree;
    WTKSLOutlineViewTreeDelegate sourceList(tree.root);
    sourceList.setColumnIdentifiers({QStringLiteral("name"), QStringLiteral("size")});
    WTKImageTextCellDelegate cells;
    QImage canvas(200, 20, QImage::Format_ARGB32_Premultiplied);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 20);
    const auto paintRow = [&](const QModelIndex &index) {
        QPainter painter(&canvas);
        cells.paint(&painter, option, index);
        return cells.cell().drawSLBackground();
    };
    const QModelIndex top = sourceList.index(0, 0);
    const QModelIndex p = sourceList.index(0, 0, top);
    const QModelIndex q = sourceList.index(1, 0, top);
    const QModelIndex a = sourceList.index(0, 0, p);
    ASSERT_TRUE(a.isValid());
    const struct {
        const char *name;
        QModelIndex index;
        bool pattern;
    } rows[] = {
        {"the top row has children", top, true},
        {"a leaf", a, false},
        {"a parent", p, true},
        {"its second column keeps the cell as it was", p.siblingAtColumn(1), true},
        {"a leaf without children", q, false},
        {"the leaf's second column", q.siblingAtColumn(1), false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(paintRow(row.index), row.pattern) << row.name;
}

} // namespace
