#include "WABProjectTableView.h"
#include "WTKTableViewDelegate.h"

#include "WFKColorAdditions.h"

#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/ResponderChain.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ProjectTableView, SelectedRowsDrawnInRunsOfConsecutiveRows)
{
    using Runs = QList<QPair<int, int>>;
    const struct
    {
        QList<int> rows;
        Runs runs;
    } cases[] = {
        {{2, 3, 5}, Runs{{2, 3}, {5, 5}}},
        {{5, 3, 2}, Runs{{2, 3}, {5, 5}}},
        {{}, Runs{}},
        {{0, 1, 2, 3}, Runs{{0, 3}}},
        {{1, 1, 4}, Runs{{1, 1}, {4, 4}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WABProjectTableView::selectionRuns(c.rows), c.runs);
}

class CommandDelegate : public QObject, public WTKTableViewDelegate
{
    Q_OBJECT
public:
    QStringList received;
public Q_SLOTS:
    void archiveProject(QObject *) { received << QStringLiteral("archiveProject:"); }
    void changePriority(QObject *sender) { received << QStringLiteral("changePriority:%1").arg(sender->property("tag").toInt()); }
};

TEST(ProjectTableView, ProjectCommandsGoToTheDelegate)
{
    CommandDelegate delegate;
    WABProjectTableView table;
    table.setDelegate(&delegate);
    QObject sender;
    sender.setProperty("tag", 3);
    EXPECT_TRUE(platform::sendSelector(&table, "archiveProject:", &sender));
    EXPECT_TRUE(platform::sendSelector(&table, "changePriority:", &sender));
    EXPECT_EQ(delegate.received, (QStringList{QStringLiteral("archiveProject:"), QStringLiteral("changePriority:3")}));
}

TEST(ProjectTableView, SelectionGradientBlueWithFocusGreyWithout)
{
    QStandardItemModel model(8, 1);
    for (int row = 0; row < 8; ++row)
        model.setItem(row, new QStandardItem(QStringLiteral("Project %1").arg(row)));
    QWidget window;
    auto *table = new WABProjectTableView(&window);
    auto *other = new WABProjectTableView(&window);
    other->move(0, 300);
    table->setModel(&model);
    table->resize(240, 260);
    table->verticalHeader()->setDefaultSectionSize(24);
    table->horizontalHeader()->setStretchLastSection(true);
    table->selectRowIndexes({2, 3, 5}, false);
    window.resize(240, 400);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    table->setFocus();
    ASSERT_TRUE(table->hasFocus());

    auto rowColour = [&](const QImage &image, int row) {
        const int y = table->viewport()->y() + table->rowViewportPosition(row) + 2;
        return image.pixelColor(table->viewport()->x() + 200, y);
    };
    const QImage focused = table->grab().toImage();
    saveGalleryImage(QStringLiteral("project-table-selection"), focused);
    const QColor blue = rowColour(focused, 2);
    EXPECT_GT(blue.blue(), blue.red() + 40) << "blue while focused";
    EXPECT_GT(rowColour(focused, 5).blue(), rowColour(focused, 5).red() + 40);
    EXPECT_EQ(rowColour(focused, 4), QColor(Qt::white)) << "row 4 between the two blocks";

    other->setFocus();
    const QImage unfocused = table->grab().toImage();
    const QColor grey = rowColour(unfocused, 2);
    EXPECT_LT(std::abs(grey.red() - grey.blue()), 8) << "grey once another list has the focus";
    EXPECT_LT(grey.red(), 235);
    // The grey block runs from white 0.8 at its top down to light grey
    // (white 2/3) at its bottom, row 3's last line.
    const int bottom = table->viewport()->y() + table->rowViewportPosition(3) + table->rowHeight(3) - 1;
    const QColor bottomGrey = unfocused.pixelColor(table->viewport()->x() + 200, bottom);
    EXPECT_NEAR(bottomGrey.red(), 171, 3);
    const QColor topGrey = unfocused.pixelColor(table->viewport()->x() + 200,
                                                table->viewport()->y() + table->rowViewportPosition(2));
    EXPECT_NEAR(topGrey.red(), 204, 3);
}

} // namespace

#include "ProjectTableViewTest.moc"
