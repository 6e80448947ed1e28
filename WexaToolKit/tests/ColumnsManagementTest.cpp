#include "WTKColumnsManagement.h"
#include "WTKListGeometry.h"
#include "WTKCornerPopUpButton.h"
#include "WTKTableHeaderView.h"
#include "WTKTableView.h"
#include "WTKTableViewDelegate.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QStringList g_columnsLogged;
void captureColumnsLog(const QString &line) { g_columnsLogged << line; }

// Columns 0..3 titled "Zeta", "alpha", "Beta", "Gamma".
struct ColumnsFixture : ::testing::Test
{
    WTKTableView table;
    QStandardItemModel model{2, 4};

    void SetUp() override
    {
        model.setHorizontalHeaderLabels({"Zeta", "alpha", "Beta", "Gamma"});
        table.resize(400, 200);
        table.setModel(&model);
        table.activateColumnsManagement(true, 2);
    }
    QMenu *openMenu(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        table.columnsManagement().menuNeedsUpdate(table.columnsManagement().popupMenu(), modifiers);
        return table.columnsManagement().popupMenu();
    }
    // "title:enabled/ticked" for each column item.
    QStringList describe(QMenu *menu)
    {
        QStringList items;
        for (QAction *item : menu->actions()) {
            if (item->data().isValid())
                items << QStringLiteral("%1:%2%3").arg(item->text(), item->isEnabled() ? "e" : "d", item->isChecked() ? "t" : "-");
        }
        return items;
    }
    QList<bool> shown()
    {
        QList<bool> result;
        for (int c = 0; c < 4; ++c)
            result << !table.horizontalHeader()->isSectionHidden(c);
        return result;
    }
};

class ColumnDelegate : public WTKTableViewDelegate
{
public:
    std::optional<QList<int>> defaults;
    QList<int> mayNotHide;
    bool answersShouldHide = false;
    QStringList calls;

    std::optional<bool> tableViewColumnShouldHide(WTKTableView *, int column) override
    {
        if (!answersShouldHide)
            return std::nullopt;
        return !mayNotHide.contains(column);
    }
    std::optional<QList<int>> tableViewResetTableColumnsToDefaults(WTKTableView *, const QList<int> &) override { return defaults; }
    void tableViewWillAddManagedTableColumn(WTKTableView *, int c) override { calls << QStringLiteral("willAdd %1").arg(c); }
    void tableViewDidAddManagedTableColumn(WTKTableView *, int c) override { calls << QStringLiteral("didAdd %1").arg(c); }
    void tableViewWillRemoveManagedTableColumn(WTKTableView *, int c) override { calls << QStringLiteral("willRemove %1").arg(c); }
    void tableViewDidRemoveManagedTableColumn(WTKTableView *, int c) override { calls << QStringLiteral("didRemove %1").arg(c); }
};

TEST_F(ColumnsFixture, CornerButtonAndMenuAreInstalled)
{
    auto *button = qobject_cast<WTKCornerPopUpButton *>(table.columnsManagement().cornerButton());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->cell().headerStyle(), 2);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Show/Hide columns"));
    EXPECT_EQ(table.tableHeaderView()->menuForEvent(), table.columnsManagement().popupMenu());
    EXPECT_TRUE(table.columnsManagement().reorder());
}

TEST_F(ColumnsFixture, MenuTable)
{
    struct Case {
        const char *name;
        bool withDelegate;
        bool answersShouldHide;
        QList<int> mayNotHide;
        QList<int> hidden;
        Qt::KeyboardModifiers modifiers;
        QStringList expected;
        int incoherencies;
    };
    const Case cases[] = {
        {"no delegate: sorted by title, all enabled", false, false, {}, {0}, Qt::NoModifier,
         {"alpha:et", "Beta:et", "Gamma:et", "Zeta:e-"}, 0},
        {"option held: display order", false, false, {}, {}, Qt::AltModifier,
         {"Zeta:et", "alpha:et", "Beta:et", "Gamma:et"}, 0},
        {"refused hide: disabled and ticked", true, true, {2}, {}, Qt::NoModifier,
         {"alpha:et", "Beta:dt", "Gamma:et", "Zeta:et"}, 0},
        {"refused hide but hidden: logged", true, true, {2}, {2}, Qt::NoModifier,
         {"alpha:et", "Beta:dt", "Gamma:et", "Zeta:et"}, 1},
    };
    platform::setLogSink(&captureColumnsLog);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        g_columnsLogged.clear();
        ColumnDelegate delegate;
        delegate.answersShouldHide = c.answersShouldHide;
        delegate.mayNotHide = c.mayNotHide;
        table.setDelegate(c.withDelegate ? &delegate : nullptr);
        for (int col = 0; col < 4; ++col)
            table.horizontalHeader()->setSectionHidden(col, c.hidden.contains(col));
        QMenu *menu = openMenu(c.modifiers);
        EXPECT_EQ(describe(menu), c.expected);
        // The pull-down's own untitled item comes first and is never shown.
        EXPECT_TRUE(menu->actions().first()->text().isEmpty());
        EXPECT_FALSE(menu->actions().first()->isVisible());
        EXPECT_EQ(menu->actions().last()->text(), QStringLiteral("Auto resize all columns"));
        EXPECT_EQ(menu->actions().at(menu->actions().size() - 2)->text(), QStringLiteral("Reset To Default"));
        EXPECT_EQ(g_columnsLogged.size(), c.incoherencies);
        if (c.incoherencies) {
            // After the log's own date and process prefix.
            EXPECT_PRED2([](const QString &line, const QString &tail) { return line.endsWith(tail); },
                         g_columnsLogged.first(),
                         QStringLiteral("-[WTKTableView menuNeedsUpdate:] incoherency detected between isHidden status and "
                                        "tableView:columnShouldHide: delegate result for table column:Beta:Beta"))
                << g_columnsLogged.first().toStdString();
        }
    }
    platform::setLogSink(nullptr);
    table.setDelegate(nullptr);
}

TEST_F(ColumnsFixture, ResetTable)
{
    struct Case {
        const char *name;
        bool withDelegate;
        std::optional<QList<int>> defaults;
        bool answersShouldHide;
        QList<int> mayNotHide;
        QList<bool> expected;
    };
    const Case cases[] = {
        // Nothing to show at all: every column is shown, never none.
        {"no delegate", false, std::nullopt, false, {}, {true, true, true, true}},
        {"delegate answering neither", true, std::nullopt, false, {}, {true, true, true, true}},
        {"defaults A and B, C may not hide", true, QList<int>{0, 1}, true, {2}, {true, true, true, false}},
        {"defaults without should-hide", true, QList<int>{3}, false, {}, {false, false, false, true}},
        // Without defaults, the columns the user may not hide stay shown.
        {"no defaults, C may not hide", true, std::nullopt, true, {2}, {false, false, true, false}},
        {"empty defaults, every column hideable", true, QList<int>{}, true, {}, {true, true, true, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ColumnDelegate delegate;
        delegate.defaults = c.defaults;
        delegate.answersShouldHide = c.answersShouldHide;
        delegate.mayNotHide = c.mayNotHide;
        table.setDelegate(c.withDelegate ? &delegate : nullptr);
        table.horizontalHeader()->setSectionHidden(1, true);
        table.columnsManagement()._wtkMenuItemDefaultsActivated();
        EXPECT_EQ(shown(), c.expected);
    }
    table.setDelegate(nullptr);
}

TEST_F(ColumnsFixture, ChoosingItemsHidesAndShowsColumnsWithTheCallbacks)
{
    ColumnDelegate delegate;
    table.setDelegate(&delegate);
    QMenu *menu = openMenu();
    auto itemFor = [menu](int column) -> QAction * {
        for (QAction *item : menu->actions())
            if (item->data().isValid() && item->data().toInt() == column)
                return item;
        return nullptr;
    };
    QHeaderView *header = table.horizontalHeader();
    table.columnsManagement()._wtkMenuItemActivated(itemFor(1), Qt::NoModifier);
    EXPECT_TRUE(header->isSectionHidden(1));
    EXPECT_FALSE(itemFor(1)->isChecked());
    table.columnsManagement()._wtkMenuItemActivated(itemFor(1), Qt::NoModifier);
    EXPECT_FALSE(header->isSectionHidden(1));
    EXPECT_EQ(header->visualIndex(1), 3); // shown again at the end
    EXPECT_EQ(delegate.calls, (QStringList{"willRemove 1", "didRemove 1", "willAdd 1", "didAdd 1"}));

    table.columnsManagement()._wtkMenuItemActivated(itemFor(0), Qt::NoModifier);
    table.columnsManagement()._wtkMenuItemActivated(itemFor(0), Qt::AltModifier);
    EXPECT_EQ(header->visualIndex(0), 0); // Option keeps its old place
    table.columnsManagement()._wtkMenuItemActivated(nullptr, Qt::NoModifier); // nothing
    table.setDelegate(nullptr);
}

// Each choice made in the menu is told at once, so that a list keeping its
// columns under keys of its own stores them then and not only at quit.
TEST_F(ColumnsFixture, EveryChoiceInTheMenuIsToldWhenMade)
{
    int chosen = 0;
    WTKColumnsManagement::Callbacks callbacks;
    callbacks.columnsChosen = [&chosen] { ++chosen; };
    table.columnsManagement().setCallbacks(std::move(callbacks));
    QAction *item = nullptr;
    for (QAction *action : openMenu()->actions())
        if (action->data().isValid() && action->data().toInt() == 2)
            item = action;
    ASSERT_TRUE(item);

    table.columnsManagement()._wtkMenuItemActivated(item, Qt::NoModifier);
    EXPECT_EQ(chosen, 1);
    table.columnsManagement()._wtkMenuItemDefaultsActivated();
    EXPECT_EQ(chosen, 2);
    table.columnsManagement().removeTableColumnFromMenu(3);
    EXPECT_EQ(chosen, 3);
    // Nothing chosen, nothing told.
    table.columnsManagement()._wtkMenuItemActivated(nullptr, Qt::NoModifier);
    EXPECT_EQ(chosen, 3);
}

TEST_F(ColumnsFixture, ColumnsAddedByTheWillOpenCallbackStartHidden)
{
    class Adding : public WTKTableViewDelegate
    {
    public:
        QStandardItemModel *model = nullptr;
        bool tableViewWillOpenColumnsManagementMenu(WTKTableView *, QMenu *) override
        {
            model->insertColumn(4);
            model->setHeaderData(4, Qt::Horizontal, QStringLiteral("Added"));
            return true;
        }
    } adding;
    adding.model = &model;
    table.setDelegate(&adding);
    QMenu *menu = openMenu();
    EXPECT_TRUE(table.horizontalHeader()->isSectionHidden(4));
    EXPECT_TRUE(describe(menu).contains(QStringLiteral("Added:e-")));
    table.setDelegate(nullptr);
}

// "Auto resize all columns" fits the columns into the list and its scrollers
// follow at once: nothing is left to scroll sideways.
TEST_F(ColumnsFixture, AutoResizeFitsTheColumnsAndUpdatesTheScrollers)
{
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    QHeaderView *header = table.horizontalHeader();
    for (int c = 0; c < 4; ++c)
        header->resizeSection(c, 300);
    QMetaObject::invokeMethod(&table, "updateGeometries");
    ASSERT_GT(table.horizontalScrollBar()->maximum(), 0);
    table.columnsManagement()._wtkMenuItemAutosizeActivated();
    int total = 0;
    for (int c = 0; c < 4; ++c)
        total += header->sectionSize(c);
    EXPECT_EQ(total, header->viewport()->width());
    EXPECT_EQ(table.horizontalScrollBar()->maximum(), 0);
}

TEST(ColumnsFitting, WidthsScaleToFillAndHiddenOnesStay)
{
    EXPECT_EQ(WTKSizeColumnsToFit({100, 0, 100}, 300), (QList<int>{150, 0, 150}));
    EXPECT_EQ(WTKSizeColumnsToFit({10, 20, 30}, 61), (QList<int>{10, 20, 31}));
    EXPECT_EQ(WTKSizeColumnsToFit({0, 0}, 100), (QList<int>{0, 0}));
}

} // namespace

namespace {

TEST(ColumnsAutosave, LayoutIsSavedInTheUserDefaultsAndRestoredByName)
{
    QStandardItemModel model(1, 3);
    model.setHorizontalHeaderLabels({"Name", "Phone", "Mail"});
    {
        WTKTableView table;
        table.setModel(&model);
        table.columnsManagement().setAutosaveName(QStringLiteral("TestContacts"));
        table.horizontalHeader()->resizeSection(2, 77);
        table.horizontalHeader()->moveSection(2, 0); // Mail first
        table.removeTableColumnFromMenu(1);          // Phone hidden
    }
    const QVariantList hidden = platform::UserDefaults::standardUserDefaults().arrayForKey(
        QStringLiteral("NSTableView Hidden Columns TestContacts"));
    EXPECT_EQ(hidden, QVariantList{QStringLiteral("Phone")});

    WTKTableView again;
    again.setModel(&model);
    again.columnsManagement().setAutosaveName(QStringLiteral("TestContacts"));
    QHeaderView *header = again.horizontalHeader();
    EXPECT_EQ(header->logicalIndex(0), 2);
    EXPECT_TRUE(header->isSectionHidden(1));
    EXPECT_FALSE(header->isSectionHidden(0));
    EXPECT_EQ(header->sectionSize(2), 77);

    // Another name starts from the model's own layout.
    WTKTableView other;
    other.setModel(&model);
    other.columnsManagement().setAutosaveName(QStringLiteral("Elsewhere"));
    EXPECT_EQ(other.horizontalHeader()->logicalIndex(0), 0);
    EXPECT_FALSE(other.horizontalHeader()->isSectionHidden(1));
}

} // namespace
