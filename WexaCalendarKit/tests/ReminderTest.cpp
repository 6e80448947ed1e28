#include "WCLKReminderController.h"
#include "WCLKReminderDataSource.h"

#include "WBRKAlarm.h"
#include "WBRKCalendarConstants.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WTKInfoWindow.h"

#include "platform/testmain/GalleryHelper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

struct RecordingHost : WCLKReminderDataSource
{
    QStringList calls;
    void openReminderElement(WBRKCalendarElement *element) override
    {
        calls.append("open " + element->summary());
    }
    void snoozeAlarm(WBRKAlarm *alarm, int minutes) override
    {
        calls.append(QStringLiteral("snooze %1 %2").arg(alarm->uniqueId()).arg(minutes));
    }
    void setReminderTaskCompleted(WBRKTodo *task, bool completed) override
    {
        calls.append(QStringLiteral("completed %1 %2").arg(task->summary()).arg(completed));
    }
};

class ReminderTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        store = std::make_unique<WBRKTodoManager>(QString(), WBRKOccurrenceWindows::none());
        ASSERT_TRUE(store->isOpen());
    }

    WBRKAlarm *taskAlarm(const QString &summary, const QString &note)
    {
        auto *context = store->managedObjectContext();
        auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        context->assignObjectToPersistentStore(task, store->primaryStore());
        task->setUniqueId(QStringLiteral("task-1"));
        task->setSummary(summary);
        task->setNote(note);
        task->setPriority(4);
        task->setDue(QDateTime(QDate(2025, 6, 20), QTime(12, 0), QTimeZone::utc()));
        auto *alarm = context->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
        context->assignObjectToPersistentStore(alarm, store->primaryStore());
        alarm->setUniqueId(QStringLiteral("alarm-1"));
        alarm->setMode(int(WBRKAlarmModeDisplay));
        task->addAlarmsObject(alarm);
        return alarm;
    }

    std::unique_ptr<WBRKTodoManager> store;
};

// The window's frame once its growth is over.
QRect settledFrame(WCLKReminderController *reminder)
{
    WTKInfoWindow *window = reminder->window();
    const QSize size = window->realSize().toSize();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->geometry().size() == size; }, 5000));
    return window->geometry();
}

} // namespace

TEST_F(ReminderTest, ContentAndActionsReachTheHost)
{
    RecordingHost host;
    QMenu files, contacts;
    files.addAction("Attachments");
    files.addAction("report.pdf");
    contacts.addSeparator();
    contacts.addAction("Ann");
    auto *reminder = new WCLKReminderController(taskAlarm("Call <Ann>", "About the lease"), &files, &contacts);
    QPointer<WTKInfoWindow> window = reminder->window();
    reminder->setDataSource(&host);

    EXPECT_EQ(reminder->titleLabel()->text(), "Call <Ann>");
    EXPECT_EQ(reminder->titleLabel()->textFormat(), Qt::PlainText);
    const QStringList texts = [&] {
        QStringList all;
        for (QLabel *l : window->findChildren<QLabel *>())
            all.append(l->text());
        return all;
    }();
    EXPECT_TRUE(texts.contains("About the lease"));
    EXPECT_EQ(texts.filter("Due").size(), 1); // in the schedule, not twice
    // The first item of a menu titles its pull-down; a separator leaves the default title.
    EXPECT_EQ(reminder->filesButton()->text(), "Attachments");
    EXPECT_FALSE(files.actions().first()->isVisible());
    EXPECT_EQ(reminder->contactsButton()->text(), "Contacts");

    QTest::mouseClick(reminder->titleLabel(), Qt::LeftButton);
    reminder->completedCheck()->click();
    reminder->snoozeChoice()->setCurrentIndex(reminder->snoozeChoice()->findData(15));
    reminder->window()->show();
    reminder->snoozeButton()->click();
    EXPECT_EQ(host.calls, (QStringList{"open Call <Ann>", "completed Call <Ann> 1", "snooze alarm-1 15"}));

    // Snooze closes the window; it fades out and takes the controller with it.
    QPointer<WCLKReminderController> alive = reminder;
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 3000));
    EXPECT_TRUE(alive.isNull());
}

TEST_F(ReminderTest, WithoutMenusTitleOrTaskTheWindowIsSmaller)
{
    auto *plain = new WCLKReminderController(nullptr, nullptr, nullptr);
    EXPECT_EQ(plain->titleLabel()->text(), "No Title");
    EXPECT_EQ(plain->filesButton(), nullptr);
    EXPECT_EQ(plain->contactsButton(), nullptr);
    EXPECT_EQ(plain->completedCheck(), nullptr);
    // Without a host nothing happens, nothing breaks.
    QTest::mouseClick(plain->titleLabel(), Qt::LeftButton);
    auto *full = new WCLKReminderController(taskAlarm("T", "N"), nullptr, nullptr);
    EXPECT_LT(plain->window()->realSize().height(), full->window()->realSize().height());
    plain->window()->closeNow();
    full->window()->closeNow();
}

TEST_F(ReminderTest, PlacedAtEachPositionMovedByTheDelta)
{
    const QRectF screen(0, 0, 1000, 800);
    const QSizeF delta(10, 20);
    for (int position = 0; position <= 4; ++position) {
        auto *reminder = WCLKReminderController::createTest();
        reminder->window()->setScreenGeometry(screen);
        reminder->setWindowPosition(position);
        reminder->setWindowDelta(delta);
        reminder->showRemindWindow();
        const int w = int(reminder->window()->realSize().width());
        const int h = int(reminder->window()->realSize().height());
        // The window grows from a 24-point square 36 points from a left or top
        // edge, 60 from a right or bottom one, away from its corner.
        const QPoint expected[] = {{36 + 10, 60 + 20}, {940 - w - 10, 60 + 20}, {36 + 10, 764 - 20 - h},
                                   {940 - w - 10, 764 - 20 - h}, {qRound((1000 - w) * 0.5 + 10), qRound((800 - h) * 0.5 - 20)}};
        const QRect frame = settledFrame(reminder);
        EXPECT_EQ(frame.topLeft(), expected[position]) << position;
        EXPECT_EQ(frame.size(), QSize(w, h)) << position;
        reminder->window()->closeNow();
    }
}

TEST_F(ReminderTest, RendersInTheChosenColour)
{
    QMenu files;
    files.addSeparator();
    files.addAction("report.pdf");
    auto *reminder = new WCLKReminderController(taskAlarm("Renew the insurance",
                                                          "Call the broker before noon; the quote expires."),
                                                &files, nullptr);
    const QColor colour(20, 60, 120);
    reminder->setWindowColor(colour);
    WTKInfoWindow *window = reminder->window();
    window->resize(window->realSize().toSize());
    const QImage image = galleryGrab(*window);
    auto *test = WCLKReminderController::createTest();
    test->window()->resize(test->window()->realSize().toSize());
    const QImage sample = galleryGrab(*test->window());
    ASSERT_TRUE(saveGalleryImage("calendar-reminder", galleryRow({image, sample}, QColor(200, 200, 200))));

    // The panel is painted in the colour (away from the text), the sample in the default dark.
    const QColor panel = image.pixelColor(image.width() - 6, image.height() / 2);
    EXPECT_NEAR(panel.red(), colour.red(), 3);
    EXPECT_NEAR(panel.blue(), colour.blue(), 3);
    EXPECT_LT(sample.pixelColor(sample.width() - 6, sample.height() / 2).lightness(), 60);
    // Corners are rounded: transparent.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    reminder->window()->closeNow();
    test->window()->closeNow();
}
