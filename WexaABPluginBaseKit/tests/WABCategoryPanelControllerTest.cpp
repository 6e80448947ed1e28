#include "WABCategoryPanelController.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using Category = WABCategoryPanelModel::Category;
using State = WABCategoryPanelModel::State;

class Record : public WABCategoryPanelRecord
{
public:
    Record(qint16 type, QSet<QString> ids, QString primary = {})
        : type(type), ids(std::move(ids)), primary(std::move(primary)) {}
    qint16 categoryType() const override { return type; }
    QSet<QString> categoryIds() const override { return ids; }
    QString primaryCategoryId() const override { return primary; }
    void setPrimaryCategoryId(const QString &id) override
    {
        primary = id;
        ids.insert(id);
    }
    void addCategoriesIds(const QSet<QString> &added) override { ids.unite(added); }
    void removeCategoriesIds(const QSet<QString> &removed) override { ids.subtract(removed); }

    qint16 type;
    QSet<QString> ids;
    QString primary;
};

class Client : public QWidget, public WABCategoryPanelClient
{
public:
    QList<WABCategoryPanelRecordPtr> categoryPanelSelectedRecords() const override
    {
        ++asked;
        return records;
    }
    void categoryPanelDidChangeRecords() override { ++redraws; }
    QList<WABCategoryPanelRecordPtr> records;
    int redraws = 0;
    mutable int asked = 0;
};

// Tasks may carry "No Category", Work and Home; contacts also Golf.
QList<Category> categoriesFor(qint16 type)
{
    QList<Category> rows{ { "0", "No Category", Qt::black }, { "1", "Work", Qt::blue }, { "2", "Home", Qt::red } };
    if (type == 1)
        rows.append({ "3", "Golf", Qt::darkGreen });
    return rows;
}

std::shared_ptr<Record> task(QSet<QString> ids, QString primary = {})
{
    return std::make_shared<Record>(4, std::move(ids), std::move(primary));
}

QStringList sorted(const QSet<QString> &ids)
{
    QStringList list(ids.begin(), ids.end());
    list.sort();
    return list;
}

// The main window controller as the panel reaches it by class name: it
// records what the panel tells the toolbar's category button.
class MainController : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void categoryPanelDidOpenOrClose(bool closing) { calls << closing; }
    QList<bool> calls;
};

} // namespace

TEST(WABCategoryPanelModelTest, StatesOverSeveralRecords)
{
    WABCategoryPanelModel model(&categoriesFor);
    const auto a = task({ "1" }, "1"), b = task({ "1", "2" }), c = task({});
    model.reload({ a, b, c });
    EXPECT_EQ(model.categoryType(), 4);
    ASSERT_EQ(model.rows().size(), 3);
    EXPECT_EQ(model.state(1), State::Mixed); // two of three carry Work
    EXPECT_EQ(model.state(2), State::Mixed);
    EXPECT_EQ(model.state(0), State::Mixed); // only c carries none
    EXPECT_TRUE(model.isPrimary(1));
    EXPECT_FALSE(model.isPrimary(2));
    model.reload({ b });
    EXPECT_EQ(model.state(1), State::On);
    EXPECT_EQ(model.state(0), State::Off);
    model.reload({ task({ "unknown" }) });
    EXPECT_EQ(model.state(0), State::On); // ids of no listed category count as none
    // No "No Category" box to press for a record that already has none.
    EXPECT_FALSE(model.isEnabled(0));
    EXPECT_TRUE(model.isEnabled(1));
    model.reload({ a });
    EXPECT_TRUE(model.isPrimary(1));
    model.clear();
    EXPECT_FALSE(model.isEnabled(1));
    EXPECT_FALSE(model.isPrimary(1)); // nothing selected, nothing primary
    EXPECT_EQ(model.state(1), State::Off);
    EXPECT_EQ(model.rows().size(), 3); // the rows keep their kind

    // A list that takes part with nothing selected: no kind, the rows stay
    // until the categories change.
    model.reload({ std::make_shared<Record>(1, QSet<QString>{ "3" }) });
    ASSERT_EQ(model.rows().size(), 4);
    model.reload({});
    EXPECT_EQ(model.categoryType(), 0);
    EXPECT_FALSE(model.canSetPrimary());
    EXPECT_EQ(model.rows().size(), 4);
    model.reloadCategories();
    EXPECT_EQ(model.rows().size(), 3);
}

TEST(WABCategoryPanelModelTest, CheckingChangesEverySelectedRecord)
{
    WABCategoryPanelModel model(&categoriesFor);
    const auto a = task({ "1", "2" }), b = task({ "0" }), c = task({});
    model.reload({ a, b, c });
    model.setChecked(2, true); // Home
    EXPECT_EQ(sorted(a->ids), (QStringList{ "1", "2" }));
    EXPECT_EQ(sorted(b->ids), QStringList{ "2" }); // "No Category" went
    EXPECT_EQ(sorted(c->ids), QStringList{ "2" });
    // The boxes show the change at once, without another reload.
    EXPECT_EQ(model.state(2), State::On);
    EXPECT_EQ(model.state(0), State::Off);
    model.setChecked(1, false); // Work off everywhere
    EXPECT_EQ(sorted(a->ids), QStringList{ "2" });
    EXPECT_EQ(model.state(1), State::Off);
    model.setChecked(0, true); // "No Category" clears all
    for (const auto &record : { a, b, c })
        EXPECT_TRUE(record->ids.isEmpty());
    EXPECT_EQ(model.state(0), State::On);
    EXPECT_EQ(model.state(2), State::Off);
    EXPECT_FALSE(model.isPrimary(1));
    model.setPrimary(1);
    for (const auto &record : { a, b, c })
        EXPECT_EQ(record->primary, QStringLiteral("1"));
    EXPECT_TRUE(model.isPrimary(1));
    EXPECT_EQ(model.state(1), State::On);
}

class CategoryPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        defaults = std::make_unique<platform::UserDefaults>(QStringLiteral("panel.test"), dir.path());
        panel = std::make_unique<WABCategoryPanelController>(&categoriesFor, defaults.get());
    }
    QTemporaryDir dir;
    std::unique_ptr<platform::UserDefaults> defaults;
    std::unique_ptr<WABCategoryPanelController> panel;
};

// The primary category of a selected record is named in bold, on its
// colour from row 1 on; "No Category" as primary is bold without a ground.
TEST_F(CategoryPanelTest, ThePrimaryCategoryIsBoldAndOnItsColourBelowNoCategory)
{
    panel->showCategoryInspector(true);
    Client tasks;
    const struct
    {
        const char *primary;
        int boldRow;
        bool ground;
    } cases[] = {{"2", 2, true}, {"0", 0, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.primary);
        tasks.records = {task({QString::fromLatin1(c.primary)}, QString::fromLatin1(c.primary))};
        panel->reloadWithSelectedObjectsFromResponder(&tasks);
        QTableWidget *table = panel->categoriesTableView();
        for (int row = 0; row < table->rowCount(); ++row) {
            const QTableWidgetItem *name = table->item(row, 1);
            EXPECT_EQ(name->font().bold(), row == c.boldRow) << row;
            EXPECT_EQ(name->background().style() != Qt::NoBrush, row == c.boldRow && c.ground) << row;
        }
    }
}

TEST_F(CategoryPanelTest, FollowsTheResponderAndEmptiesForOthers)
{
    panel->showCategoryInspector(true);
    EXPECT_TRUE(defaults->boolForKey(WABCategoryPanelController::visibleDefaultsKey));
    Client contacts;
    contacts.records = { std::make_shared<Record>(1, QSet<QString>{ "3" }) };
    panel->reloadWithSelectedObjectsFromResponder(&contacts);
    EXPECT_EQ(panel->model().categoryType(), 1);
    EXPECT_EQ(panel->categoriesTableView()->rowCount(), 4);
    EXPECT_EQ(panel->categoriesTableView()->item(3, 0)->checkState(), Qt::Checked);
    EXPECT_TRUE(panel->setPrimaryButton()->isEnabled());

    QWidget other;
    panel->reloadWithSelectedObjectsFromResponder(&other);
    EXPECT_EQ(panel->currentResponder(), nullptr);
    EXPECT_FALSE(panel->setPrimaryButton()->isEnabled());
    EXPECT_EQ(panel->categoriesTableView()->rowCount(), 4);
    EXPECT_FALSE(panel->categoriesTableView()->item(3, 0)->flags() & Qt::ItemIsEnabled);

    panel->showCategoryInspector(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }, 2000));
    EXPECT_FALSE(defaults->boolForKey(WABCategoryPanelController::visibleDefaultsKey));
}

// The focus moving to a list while the panel is hidden only names the list:
// its selection is read when the panel shows or anything of it is asked
// for, and a box checked then goes on that selection. Shown, the panel
// reads it at once.
TEST_F(CategoryPanelTest, AHiddenPanelReadsTheFocusedSelectionWhenShownOrAsked)
{
    panel->categoryPanel();
    const struct
    {
        const char *name;
        std::function<void()> ask;
    } ways[] = {
        {"the model", [&] { (void)panel->model(); }},
        {"the table", [&] { (void)panel->categoriesTableView(); }},
        {"a box checked", [&] { panel->setCheckedAtRow(2, true); }},
        {"the panel shown", [&] { panel->showCategoryInspector(true); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        Client tasks;
        const auto a = task({ "1" }), b = task({});
        tasks.records = { a, b };
        panel->followResponder(&tasks);
        EXPECT_EQ(panel->currentResponder(), &tasks);
        EXPECT_EQ(tasks.asked, 0);
        way.ask();
        EXPECT_GE(tasks.asked, 1);
        EXPECT_EQ(panel->model().records().size(), 2);
        EXPECT_EQ(panel->model().state(1), State::Mixed);
        panel->setCheckedAtRow(2, true);
        EXPECT_TRUE(a->ids.contains("2") && b->ids.contains("2"));
        EXPECT_EQ(panel->categoriesTableView()->item(2, 0)->checkState(), Qt::Checked);
        panel->reloadWithSelectedObjectsFromResponder(nullptr);
    }

    // Shown: read as the focus comes.
    ASSERT_TRUE(panel->isVisible());
    Client contacts;
    contacts.records = { std::make_shared<Record>(1, QSet<QString>{ "3" }) };
    panel->followResponder(&contacts);
    EXPECT_EQ(contacts.asked, 1);
    panel->showCategoryInspector(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }, 2000));
}

TEST_F(CategoryPanelTest, ClickingABoxChangesTheRecordsAndRedrawsTheView)
{
    Client tasks;
    const auto a = task({ "1" }), b = task({});
    tasks.records = { a, b };
    panel->categoryPanel();
    panel->reloadWithSelectedObjectsFromResponder(&tasks);
    QTableWidget *table = panel->categoriesTableView();
    EXPECT_EQ(table->item(1, 0)->checkState(), Qt::PartiallyChecked);
    table->item(1, 0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(b->ids.contains("1"));
    EXPECT_EQ(tasks.redraws, 1);
    EXPECT_EQ(table->item(1, 0)->checkState(), Qt::Checked);

    table->selectRow(2);
    panel->categorySetPrimaryButtonActivated();
    EXPECT_EQ(a->primary, QStringLiteral("2"));
    EXPECT_TRUE(table->item(2, 1)->font().bold());
    EXPECT_FALSE(table->item(1, 1)->font().bold());
}

// A click on a row's box ticks the category and chooses the row: "Set
// Primary" then makes that category the primary one.
TEST_F(CategoryPanelTest, TheRowOfABoxClickedStaysChosenForSetPrimary)
{
    Client tasks;
    const auto a = task({ "1" }, "1");
    tasks.records = { a };
    QWidget *view = panel->categoryPanel();
    panel->reloadWithSelectedObjectsFromResponder(&tasks);
    view->show();
    QTableWidget *table = panel->categoriesTableView();
    const QRect box = table->visualItemRect(table->item(2, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, box.center());
    ASSERT_TRUE(a->ids.contains("2"));
    EXPECT_EQ(table->selectionModel()->selectedRows().value(0).row(), 2);
    panel->setPrimaryButton()->click();
    EXPECT_EQ(a->primary, QStringLiteral("2"));
}

// The space bar flips the selected row's box through the same path as a
// click: a category some selected record carries counts as checked and is
// taken off every record; pressed again it goes on every one.
TEST_F(CategoryPanelTest, SpaceBarFlipsTheSelectedRow)
{
    Client tasks;
    const auto a = task({ "1" }), b = task({});
    tasks.records = { a, b };
    panel->categoryPanel();
    panel->reloadWithSelectedObjectsFromResponder(&tasks);
    QTableWidget *table = panel->categoriesTableView();
    QTest::keyClick(table, Qt::Key_Space); // nothing selected: nothing happens
    EXPECT_EQ(sorted(a->ids), QStringList{ "1" });

    table->selectRow(1);
    QTest::keyClick(table, Qt::Key_Space);
    EXPECT_TRUE(a->ids.isEmpty()) << "mixed counts as checked";
    EXPECT_TRUE(b->ids.isEmpty());
    EXPECT_EQ(tasks.redraws, 1);
    table->selectRow(1);
    QTest::keyClick(table, Qt::Key_Space);
    EXPECT_EQ(sorted(a->ids), QStringList{ "1" });
    EXPECT_EQ(sorted(b->ids), QStringList{ "1" });
    EXPECT_EQ(table->item(1, 0)->checkState(), Qt::Checked);
}

TEST_F(CategoryPanelTest, LongListsFollowTheSelectionAfterAPause)
{
    Client tasks;
    const auto a = task({ "1" });
    tasks.records = { a };
    panel->showCategoryInspector(true);
    panel->reloadWithSelectedObjectsFromResponder(&tasks);
    tasks.records = { task({ "2" }) };
    panel->selectedObjectsDidChange(&tasks, 2);
    EXPECT_EQ(panel->model().state(2), State::On); // at once

    tasks.records = { task({ "1" }) };
    panel->selectedObjectsDidChange(&tasks, 40);
    panel->selectedObjectsDidChange(&tasks, 40);
    EXPECT_TRUE(panel->isReloadPending());
    EXPECT_EQ(panel->model().state(2), State::On); // not yet
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->isReloadPending(); }, 5000));
    EXPECT_EQ(panel->model().state(1), State::On);

    // A view that is not the current one is ignored.
    Client other;
    other.records = { task({ "2" }) };
    panel->selectedObjectsDidChange(&other, 1);
    EXPECT_EQ(panel->model().state(1), State::On);
}

TEST_F(CategoryPanelTest, RendersRowsWithThePrimaryCategoryMarked)
{
    Client contacts;
    contacts.records = { std::make_shared<Record>(1, QSet<QString>{ "1", "2" }, "2"),
                         std::make_shared<Record>(1, QSet<QString>{ "1" }) };
    QWidget *view = panel->categoryPanel();
    panel->reloadWithSelectedObjectsFromResponder(&contacts);
    view->show();
    QApplication::processEvents();
    const QImage image = galleryGrab(*view);
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("category-panel"), image));
    QTableWidget *table = panel->categoriesTableView();
    const QRect cell = table->visualItemRect(table->item(2, 1));
    // Right of the text, the primary row's background is tinted red.
    const QColor pixel = image.pixelColor(table->viewport()->mapTo(view, QPoint(cell.right() - 4, cell.center().y())));
    EXPECT_GT(pixel.red(), pixel.blue() + 40) << pixel.name().toStdString();
    // The ground is rounded: its corner shows the panel's dark ground.
    const QColor corner = image.pixelColor(table->viewport()->mapTo(view, cell.topLeft() + QPoint(1, 0)));
    EXPECT_LT(corner.red(), 80) << corner.name().toStdString();
    // Each box in its category's colour; "No Category" has none.
    const auto boxColours = [&](int row) {
        const QRect box = table->visualItemRect(table->item(row, 0));
        QList<QColor> colours;
        for (int x = box.left(); x <= box.right(); ++x)
            for (int y = box.top(); y <= box.bottom(); ++y)
                colours << image.pixelColor(table->viewport()->mapTo(view, QPoint(x, y)));
        return colours;
    };
    const auto anyVivid = [](const QList<QColor> &colours, int hue) {
        return std::any_of(colours.begin(), colours.end(), [hue](const QColor &c) {
            const int apart = std::abs(c.hsvHue() - hue);
            return c.hsvSaturation() > 100 && c.value() > 60 && std::min(apart, 360 - apart) < 20;
        });
    };
    EXPECT_TRUE(anyVivid(boxColours(1), QColor(Qt::blue).hsvHue())) << "Work's box in blue";
    EXPECT_TRUE(anyVivid(boxColours(3), QColor(Qt::darkGreen).hsvHue())) << "Golf's box in green";
    const QList<QColor> none = boxColours(0);
    EXPECT_TRUE(std::none_of(none.begin(), none.end(), [](const QColor &c) { return c.hsvSaturation() > 60; }))
        << "No Category's box without colour";
    // A few rows still show the vertical scroller, never a horizontal one.
    EXPECT_TRUE(table->verticalScrollBar()->isVisible());
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
}

// Where the panel first shows: centred on the screen's available area,
// whatever window it opens over; a panel larger than the screen keeps its
// top-left corner, title bar included, on it.
TEST(CategoryPanelPlacement, CentredOnTheScreenAndKeptOnIt)
{
    const struct
    {
        QRect screen;
        QSize panel;
        QPoint origin;
    } cases[] = {
        {QRect(0, 0, 1440, 900), QSize(260, 300), QPoint(590, 300)},
        {QRect(1440, 25, 1920, 1055), QSize(260, 300), QPoint(2270, 402)}, // a second screen, under a menu bar
        {QRect(0, 0, 1440, 900), QSize(2000, 1200), QPoint(0, 0)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WABCategoryPanelController::centredOrigin(c.panel, c.screen), c.origin)
            << c.screen.x() << "," << c.screen.y();
}

// Showing fades the panel in and tells the toolbar; the close button fades
// it out, and it closes (visible NO) only once invisible; showing it again
// during the fade keeps it open.
TEST_F(CategoryPanelTest, FadesInAndOutAndTellsTheToolbar)
{
    MainController main;
    platform::ClassRegistry::registerClass(QStringLiteral("WABController"), [&main] { return &main; });
    QWidget *view = panel->categoryPanel();

    panel->showCategoryInspector(true);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(panel->isFading());
    EXPECT_LT(view->windowOpacity(), 0.5) << "starts transparent";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->isFading(); }, 2000));
    EXPECT_DOUBLE_EQ(view->windowOpacity(), 1.0);
    EXPECT_TRUE(panel->isVisible());
    ASSERT_FALSE(main.calls.isEmpty());
    EXPECT_FALSE(main.calls.last()) << "open";

    view->close(); // the close button
    EXPECT_TRUE(view->isVisible()) << "fading, not closed";
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(defaults->boolForKey(WABCategoryPanelController::visibleDefaultsKey));
    // Half-way through the fade.
    QTest::qWait(WABCategoryPanelController::fadeMilliseconds / 2);
    panel->showCategoryInspector(true); // changed its mind
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->isFading(); }, 2000));
    EXPECT_TRUE(view->isVisible());
    EXPECT_DOUBLE_EQ(view->windowOpacity(), 1.0);

    main.calls.clear();
    panel->showCategoryInspector(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }, 2000));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(defaults->boolForKey(WABCategoryPanelController::visibleDefaultsKey));
    EXPECT_EQ(main.calls, QList<bool>{true}) << "closed";
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABController"));
}

// Every change made in the panel, and the set-primary button even with no
// row selected, posts "WABLabelChangedNotification" from the category
// store, so that other views redraw their categories.
TEST_F(CategoryPanelTest, ChangesPostTheLabelNotificationFromTheStore)
{
    QObject store;
    platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryController"), [&store] { return &store; });
    QList<const void *> senders;
    QObject observer;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, QStringLiteral("WABLabelChangedNotification"), nullptr,
        [&senders](const platform::Notification &n) { senders << n.sender; });
    Client tasks;
    const auto a = task({ "1" });
    tasks.records = { a };
    panel->categoryPanel();
    panel->reloadWithSelectedObjectsFromResponder(&tasks);
    panel->categoriesTableView()->item(2, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(sorted(a->ids), (QStringList{ "1", "2" }));
    panel->categorySetPrimaryButtonActivated(); // no row selected
    EXPECT_TRUE(a->primary.isEmpty());
    EXPECT_EQ(senders, (QList<const void *>{ &store, &store }));
    EXPECT_EQ(panel->model().state(2), State::On) << "the panel's own notification does not unsettle it";
    platform::NotificationCenter::defaultCenter().removeObserver(&observer);
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABCategoryController"));
}

#include "WABCategoryPanelControllerTest.moc"
