// The shared tasks table's rules as plain functions: its columns and their
// saved layout, which cells may be edited, the status check box, the row
// colours and the label dot of the filter rows.

#include "WABMosswickColumns.h"
#include "WABMosswickFilterController.h"
#include "WABMosswickModel.h"
#include "WABMosswickRows.h"

#include "WABColumnIdentifiers.h"
#include "WABLabelRowColors.h"
#include "platform/ui/Painting.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

QStringList identifiers(const QList<WABMosswickColumns::Shown> &shown)
{
    QStringList list;
    for (const WABMosswickColumns::Shown &column : shown)
        list << column.identifier;
    return list;
}

} // namespace

TEST(MosswickColumns, SeventeenColumnsStoredLayoutAndReset)
{
    EXPECT_EQ(WABMosswickColumns::all().size(), 17);
    // Nothing stored: the registered default columns.
    EXPECT_EQ(identifiers(WABMosswickColumns::arrange(QVariant(), QVariant())),
              (QStringList{TASK_STATUS, TASK_WARNING, TASK_REMINDER, TASK_RECURRENCE, TASK_TITLE, TASK_PRIORITY,
                           TASK_DUEDATE, TASK_COMPLETEDDATE, TASK_PERCENTCOMPLETE, TASK_TYPE}));
    // A stored column the table lacks is skipped; widths go by the stored
    // position and stay in the column's range.
    const QList<WABMosswickColumns::Shown> shown = WABMosswickColumns::arrange(
        QVariantList{TASK_LOCATION, QStringLiteral("TASK_NOPE"), TASK_TITLE, TASK_STATUS},
        QVariantList{500.0, 10.0, 120.0, 90.0});
    EXPECT_EQ(identifiers(shown), (QStringList{TASK_LOCATION, TASK_TITLE, TASK_STATUS}));
    EXPECT_EQ(shown.at(0).width, 200);
    EXPECT_EQ(shown.at(1).width, 120);
    EXPECT_EQ(shown.at(2).width, 20);

    QStringList all;
    for (const WABMosswickColumns::Column &column : WABMosswickColumns::all())
        all << column.identifier;
    EXPECT_EQ(WABMosswickColumns::resetToDefaults(all),
              (QStringList{TASK_STATUS, TASK_REMINDER, TASK_RECURRENCE, TASK_WARNING, TASK_DURATION, TASK_TITLE,
                           TASK_PRIORITY, TASK_DUEDATE, TASK_COMPLETEDDATE, TASK_PERCENTCOMPLETE, TASK_TYPE}));
}

TEST(MosswickRows, EditingIsAllowedOnlyForPriorityAndStatusOfTasksEditableHere)
{
    using WABMosswickRows::TaskState;
    TaskState editable;
    editable.peerLoaded = true;
    editable.peerEditable = true;
    struct Case
    {
        const char *name;
        TaskState state;
        bool priority; // shouldEditColumn for the priority
        bool status;   // shouldEditColumn for the status
        bool checkBox; // the status box takes clicks
        bool editTask; // shouldEditTask
    };
    const auto with = [&](auto change) {
        TaskState state = editable;
        change(state);
        return state;
    };
    const QList<Case> cases{
        {"editable", editable, true, true, true, true},
        {"read-only peer", with([](TaskState &s) { s.peerEditable = false; }), false, false, false, false},
        {"peer not loaded", with([](TaskState &s) { s.peerLoaded = false; }), false, false, false, true},
        {"quick-edited", with([](TaskState &s) { s.quickEdited = true; }), false, false, false, true},
        {"invitation", with([](TaskState &s) { s.invitation = true; }), false, false, false, true},
        {"generated occurrence", with([](TaskState &s) { s.occurrence = true; }), true, false, false, true},
        {"detached occurrence", with([](TaskState &s) { s.occurrence = s.detached = true; }), true, true, true, true},
        {"no store", with([](TaskState &s) { s.hasContext = false; }), false, false, true, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(WABMosswickRows::shouldEditColumn(c.state, TASK_PRIORITY), c.priority) << c.name;
        EXPECT_EQ(WABMosswickRows::shouldEditColumn(c.state, TASK_STATUS), c.status) << c.name;
        EXPECT_FALSE(WABMosswickRows::shouldEditColumn(c.state, TASK_TITLE)) << c.name;
        EXPECT_EQ(WABMosswickRows::checkBoxEnabled(c.state), c.checkBox) << c.name;
        EXPECT_EQ(WABMosswickRows::shouldEditTask(c.state), c.editTask) << c.name;
    }
}

TEST(MosswickRows, StatusCheckBoxInTwoAndThreeStates)
{
    struct Case
    {
        int status;
        int mode;
        int state;
    };
    const QList<Case> cases{{10031, 0, Qt::Checked},          {10034, 0, Qt::Unchecked},
                            {10037, 0, Qt::Unchecked},        {10031, 1, Qt::Checked},
                            {10034, 1, Qt::PartiallyChecked}, {10033, 1, Qt::Unchecked}};
    for (const Case &c : cases)
        EXPECT_EQ(WABMosswickRows::checkState(c.status, c.mode), c.state) << c.status << " mode " << c.mode;
    EXPECT_EQ(WABMosswickRows::statusFromCheck(Qt::Checked, 0), 10031);
    EXPECT_EQ(WABMosswickRows::statusFromCheck(Qt::Unchecked, 0), 10037);
    // Two-state mode has no mixed state: it reads as off.
    EXPECT_EQ(WABMosswickRows::statusFromCheck(Qt::PartiallyChecked, 0), 10037);
    EXPECT_EQ(WABMosswickRows::statusFromCheck(Qt::PartiallyChecked, 1), 10034);
    EXPECT_EQ(WABMosswickRows::statusFromCheck(Qt::Checked, 1), 10031);
    EXPECT_EQ(WABMosswickRows::statusFromCheck(Qt::Unchecked, 1), 10037);
}

TEST(MosswickRows, StatusSegmentsFilterAndGiveNewTasksTheirStatus)
{
    EXPECT_FALSE(WABMosswickRows::statusPredicate(0).isValid());
    EXPECT_FALSE(WABMosswickRows::statusPredicate(7).isValid());
    EXPECT_EQ(WABMosswickRows::statusPredicate(1).predicateFormat(), QStringLiteral("status != 10033 AND status != 10031"));
    EXPECT_EQ(WABMosswickRows::statusPredicate(2).predicateFormat(), QStringLiteral("status == 10034"));
    EXPECT_EQ(WABMosswickRows::statusPredicate(3).predicateFormat(), QStringLiteral("status == 10031"));
    EXPECT_EQ(WABMosswickRows::statusPredicate(4).predicateFormat(), QStringLiteral("status == 10033"));
    const QList<std::pair<int, int>> statuses{{0, 0}, {1, 0}, {2, 10034}, {3, 10031}, {4, 10033}, {5, 0}};
    for (const auto &[segment, status] : statuses)
        EXPECT_EQ(WABMosswickRows::newTaskStatus(segment), status) << segment;
}

TEST(MosswickRows, RowAndCheckBoxColours)
{
    const QColor red(200, 30, 30);
    const QColor pale(250, 240, 200);
    using WABLabelRowColors::textColor;
    EXPECT_EQ(textColor(red, false, false), QColor(Qt::black));
    EXPECT_EQ(textColor(red, true, false), red);
    EXPECT_EQ(textColor(red, true, true, true), platform::namedGray());
    // Too light to read: darkened by 0.4; lightened: half opaque instead.
    EXPECT_EQ(textColor(pale, true, false), QColor::fromRgbF(250 / 255.0f * 0.6f, 240 / 255.0f * 0.6f, 200 / 255.0f * 0.6f));
    EXPECT_EQ(textColor(pale, true, false, true).alpha(), 128);
    EXPECT_EQ(textColor(pale, true, false, true).rgb(), pale.rgb());
    EXPECT_EQ(textColor(QColor(), true, false, true).alpha(), 128);
    EXPECT_FALSE(WABLabelRowColors::backgroundColor(QColor(), true, 0.5).isValid());
    EXPECT_EQ(WABLabelRowColors::backgroundColor(red, true, 0.0), red);

    EXPECT_TRUE(WABMosswickRows::isLightened(10031, true, false));
    EXPECT_FALSE(WABMosswickRows::isLightened(10033, true, false));
    EXPECT_TRUE(WABMosswickRows::isLightened(10033, false, true));

    using WABMosswickRows::checkBoxColor;
    // The selected row of the focused table: white in colour mode 0, whatever the label.
    EXPECT_EQ(checkBoxColor(red, 10037, 0, true, true, false), QColor(Qt::white));
    EXPECT_EQ(checkBoxColor(red, 10037, 1, true, true, false), red);
    EXPECT_FALSE(checkBoxColor(red, 10037, 0, false, false, false).isValid());
    EXPECT_EQ(checkBoxColor(red, 10031, 0, false, true, true).alpha(), 128);
    QColor halfWhite(Qt::white);
    halfWhite.setAlphaF(0.5f);
    EXPECT_EQ(checkBoxColor(QColor(), 10031, 0, false, true, true), halfWhite);
}

TEST(MosswickFilterRows, ACategoryRowShowsADotOfItsColourAtTheLowerRight)
{
    const QImage image = WABMosswickFilterController::labelOnTask(QColor(0, 0, 255));
    ASSERT_EQ(image.size(), QSize(16, 16));
    // The dot's lower half, inside 7, 7, 9 by 9, below its gloss.
    const QColor centre = image.pixelColor(11, 14);
    EXPECT_GT(centre.blue(), 150);
    EXPECT_LT(centre.red(), 100);
    // Left of the dot the sign itself shows, not blue.
    const QColor left = image.pixelColor(2, 12);
    EXPECT_FALSE(left.blue() > 150 && left.red() < 100 && left.green() < 100);
}

TEST(MosswickColumns, TheDetailsPaneWidthFollowsTheTasksSizeStep)
{
    struct Case { QVariant step; int width; };
    for (const Case &c : {Case{QVariant(), 280}, Case{0, 280}, Case{1, 330}, Case{2, 380}, Case{3, 280}, Case{-1, 280},
                          Case{QStringLiteral("wide"), 280}})
        EXPECT_EQ(WABMosswickColumns::detailsWidth(c.step), c.width) << c.step.toString().toStdString();
}

TEST(MosswickColumns, TheSortIsStoredWithoutTheKeysTheStoreCannotSortOn)
{
    using platform::SortDescriptor;
    const QList<SortDescriptor> sort{SortDescriptor(QStringLiteral("due"), false),
                                     SortDescriptor(QStringLiteral("duration"), true),
                                     SortDescriptor(QStringLiteral("showAttendees.@count"), true),
                                     SortDescriptor(QStringLiteral("summary"), true, SortDescriptor::CaseInsensitive)};
    const QList<SortDescriptor> read = WABMosswickColumns::sortDescriptors(WABMosswickColumns::storedSortDescriptors(sort));
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read.at(0).key, QStringLiteral("due"));
    EXPECT_FALSE(read.at(0).ascending);
    EXPECT_EQ(read.at(1).key, QStringLiteral("summary"));
    EXPECT_EQ(read.at(1).comparison, SortDescriptor::CaseInsensitive);
    // Nothing usable stored: no sort (the table then sorts by title).
    EXPECT_TRUE(WABMosswickColumns::sortDescriptors(QVariant()).isEmpty());
    EXPECT_TRUE(WABMosswickColumns::sortDescriptors(QByteArray("garbage")).isEmpty());
    EXPECT_TRUE(WABMosswickColumns::sortDescriptors(QVariantList{QVariantMap{{QStringLiteral("key"), QStringLiteral("due")},
                                                                             {QStringLiteral("comparison"), 42}}})
                    .isEmpty());
    EXPECT_EQ(WABMosswickColumns::defaultSortDescriptors().first().key, QStringLiteral("summary"));
}
