// The colours of a row of the task table: its text, its tint and its status
// box, as the appearance preferences and the task's state decide them.

#include "WABTaskRowDelegate.h"

#include "WBRKCalendarConstants.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "platform/ui/Painting.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Settings = WABTaskRowDelegate::Settings;

class TasksTableRowColours : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        store = std::make_unique<WBRKTodoManager>(dir.filePath(QStringLiteral("Tasks.coredata")));
    }
    WBRKTodo *task(int status, const QString &category = QStringLiteral("work"))
    {
        auto *made = store->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        store->managedObjectContext()->assignObjectToPersistentStore(made, store->primaryStore());
        made->setStatus(status);
        made->setPrimaryCategoryId(category);
        return made;
    }
    QTemporaryDir dir;
    std::unique_ptr<WBRKTodoManager> store;
};

const QColor kTableRowRed(200, 40, 40);
const QColor kTableRowPale(250, 240, 150); // light enough to be darkened for text

QColor withAlpha(QColor color, float alpha)
{
    color.setAlphaF(alpha);
    return color;
}

} // namespace

TEST_F(TasksTableRowColours, TextFollowsTheLabelTheStateAndTheQuickEdit)
{
    Settings lightened;
    lightened.completedLightened = true;
    lightened.cancelledLightened = true;
    Settings labelText = lightened;
    labelText.colorText = true;
    const struct
    {
        const char *name;
        int status;
        QColor label;
        Settings settings;
        bool quickEdited;
        QColor expected;
    } cases[] = {
        {"plain", WBRKStatusNeedsAction, kTableRowRed, Settings{}, false, QColor(Qt::black)},
        {"completed, not lightened", WBRKStatusCompleted, kTableRowRed, Settings{}, false, QColor(Qt::black)},
        {"completed, lightened", WBRKStatusCompleted, kTableRowRed, lightened, false, withAlpha(Qt::black, 0.5f)},
        {"cancelled, lightened", WBRKStatusCancelled, kTableRowRed, lightened, false, withAlpha(Qt::black, 0.5f)},
        {"label text", WBRKStatusNeedsAction, kTableRowRed, labelText, false, kTableRowRed},
        {"label text, completed", WBRKStatusCompleted, kTableRowRed, labelText, false, withAlpha(kTableRowRed, 0.5f)},
        {"quick edited", WBRKStatusNeedsAction, kTableRowRed, labelText, true, platform::namedGray()},
    };
    for (const auto &c : cases) {
        const auto look = WABTaskRowDelegate::rowLook(task(c.status), c.label, c.settings, false, c.quickEdited);
        EXPECT_EQ(look.text.rgba(), c.expected.rgba()) << c.name;
    }
    // A very light label colour is darkened to be read.
    const QColor pale =
        WABTaskRowDelegate::rowLook(task(WBRKStatusNeedsAction), kTableRowPale, labelText, false, false).text;
    EXPECT_LT(pale.lightness(), kTableRowPale.lightness());
}

TEST_F(TasksTableRowColours, RowsAreTintedOnlyForARealLabel)
{
    Settings tinted;
    tinted.colorBackground = true;
    tinted.brightness = 0.5;
    const QColor tint =
        WABTaskRowDelegate::rowLook(task(WBRKStatusNeedsAction), kTableRowRed, tinted, false, false).background;
    ASSERT_TRUE(tint.isValid());
    EXPECT_GT(tint.lightness(), kTableRowRed.lightness());
    EXPECT_FALSE(
        WABTaskRowDelegate::rowLook(task(WBRKStatusNeedsAction), kTableRowRed, Settings{}, false, false).background.isValid());
    EXPECT_FALSE(WABTaskRowDelegate::rowLook(task(WBRKStatusNeedsAction), QColor(), tinted, false, false).background.isValid());
    EXPECT_FALSE(WABTaskRowDelegate::rowLook(task(WBRKStatusNeedsAction, QStringLiteral("0")), kTableRowRed, tinted, false,
                                             false)
                     .background.isValid());
}

TEST_F(TasksTableRowColours, StatusBoxColourAndEnabling)
{
    Settings withLabel;
    withLabel.colorWithLabel = true;
    withLabel.completedLightened = true;
    Settings lightenedOnly;
    lightenedOnly.completedLightened = true;
    Settings styled = withLabel;
    styled.checkBoxMode = 2;
    // The tasks panel beside the calendar: the label colour whatever
    // "ColorWithLabel" says, half-transparent black without label.
    Settings panel = lightenedOnly;
    panel.statusAlwaysInLabelColour = true;
    Settings panelPlain;
    panelPlain.statusAlwaysInLabelColour = true;
    const struct
    {
        const char *name;
        int status;
        QColor label;
        Settings settings;
        bool selectedInFocus;
        QColor expected; // invalid: none
    } cases[] = {
        {"selected in the focused table, plain style", WBRKStatusNeedsAction, kTableRowRed, withLabel, true, QColor(Qt::white)},
        {"selected, coloured style", WBRKStatusNeedsAction, kTableRowRed, styled, true, kTableRowRed},
        {"label colour", WBRKStatusNeedsAction, kTableRowRed, withLabel, false, kTableRowRed},
        {"label colour, completed", WBRKStatusCompleted, kTableRowRed, withLabel, false, withAlpha(kTableRowRed, 0.5f)},
        {"no label, completed", WBRKStatusCompleted, QColor(), withLabel, false, withAlpha(Qt::white, 0.5f)},
        {"label colour off, completed", WBRKStatusCompleted, kTableRowRed, lightenedOnly, false, withAlpha(Qt::white, 0.5f)},
        {"label colour off", WBRKStatusNeedsAction, kTableRowRed, Settings{}, false, QColor()},
        {"panel, label colour off", WBRKStatusNeedsAction, kTableRowRed, panel, false, kTableRowRed},
        {"panel, label colour off, completed", WBRKStatusCompleted, kTableRowRed, panel, false, withAlpha(kTableRowRed, 0.5f)},
        {"panel, no label, completed", WBRKStatusCompleted, QColor(), panel, false, withAlpha(Qt::black, 0.5f)},
        {"panel, no label, completed, not lightened", WBRKStatusCompleted, QColor(), panelPlain, false, QColor()},
        {"panel, no label", WBRKStatusNeedsAction, QColor(), panel, false, QColor()},
        {"panel, selected in the focused table, plain style", WBRKStatusNeedsAction, kTableRowRed, panel, true, QColor(Qt::white)},
    };
    for (const auto &c : cases) {
        const QColor colour =
            WABTaskRowDelegate::rowLook(task(c.status), c.label, c.settings, c.selectedInFocus, false).statusColor;
        EXPECT_EQ(colour.isValid(), c.expected.isValid()) << c.name;
        if (c.expected.isValid())
            EXPECT_EQ(colour.rgba(), c.expected.rgba()) << c.name;
    }

    WBRKTodo *invitation = task(WBRKStatusNeedsAction);
    invitation->setValueForKey(true, QStringLiteral("isInvitation"));
    EXPECT_FALSE(WABTaskRowDelegate::rowLook(invitation, QColor(), Settings{}, false, false).statusEnabled);
    EXPECT_FALSE(WABTaskRowDelegate::rowLook(task(WBRKStatusNeedsAction), QColor(), Settings{}, false, true).statusEnabled);
    EXPECT_TRUE(WABTaskRowDelegate::rowLook(task(WBRKStatusNeedsAction), QColor(), Settings{}, false, false).statusEnabled);
}
