#include "WABCategoryPanelController.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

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
    QList<WABCategoryPanelRecordPtr> categoryPanelSelectedRecords() const override { return records; }
    void categoryPanelDidChangeRecords() override { ++redraws; }
    QList<WABCategoryPanelRecordPtr> records;
    int redraws = 0;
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
    model.clear();
    EXPECT_FALSE(model.isEnabled(1));
    EXPECT_EQ(model.rows().size(), 3); // the rows keep their kind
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
    model.setChecked(1, false); // Work off everywhere
    EXPECT_EQ(sorted(a->ids), QStringList{ "2" });
    model.setChecked(0, true); // "No Category" clears all
    for (const auto &record : { a, b, c })
        EXPECT_TRUE(record->ids.isEmpty());
    model.setPrimary(1);
    for (const auto &record : { a, b, c })
        EXPECT_EQ(record->primary, QStringLiteral("1"));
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
    EXPECT_FALSE(defaults->boolForKey(WABCategoryPanelController::visibleDefaultsKey));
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
    QTest::qWait(300);
    EXPECT_FALSE(panel->isReloadPending());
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
}
