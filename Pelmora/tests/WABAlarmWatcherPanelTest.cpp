// The diagnostic panel: rows coloured by the state of their alarm, checked on
// the rendered image.

#include "ReminderFixture.h"

#include "WABAlarmTableModel.h"
#include "WABAlarmWatcherPanel.h"
#include "WABMissedAlarms.h"
#include "WABReminderWatcher.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/RecordWindowsStub.h"

namespace {

// Whether the rectangle of the image holds a pixel close to the colour.
bool holdsColour(const QImage &image, const QRect &area, const QColor &colour)
{
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 40 && std::abs(pixel.green() - colour.green()) < 40
                && std::abs(pixel.blue() - colour.blue()) < 40)
                return true;
        }
    }
    return false;
}

} // namespace

using WABAlarmWatcherPanelTest = ReminderFixture;

TEST(WABMissedAlarmsRows, StateByFireDateSchedulerAndFired)
{
    const QDateTime now(QDate(2026, 5, 4), QTime(12, 0));
    using State = WABMissedAlarms::RowState;
    struct Case
    {
        int minutes;
        bool held;
        bool fired;
        State state;
    };
    const Case cases[] = {
        {-10, true, false, State::Past}, {0, false, false, State::Past},     {10, true, true, State::HeldAndFired},
        {10, true, false, State::Held},  {10, false, true, State::NotHeld}, {10, false, false, State::NotHeld},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WABMissedAlarms::rowState(now.addSecs(c.minutes * 60), now, c.held, c.fired), c.state)
            << c.minutes << c.held << c.fired;
}

TEST_F(WABAlarmWatcherPanelTest, RowsTakeTheColourOfTheirStateAndAMissedOneIsRed)
{
    const QDateTime now = QDateTime::currentDateTime();
    WBRKAlarm *past = taskAlarm(now.addSecs(-3600), 10002, QStringLiteral("Past reminder"));
    WBRKAlarm *waiting = taskAlarm(now.addSecs(3600), 10002, QStringLiteral("Waiting reminder"));
    WBRKAlarm *missed = taskAlarm(now.addSecs(7200), 10002, QStringLiteral("Missed reminder"));
    eventAlarm(now.addSecs(600), 10002, QStringLiteral("Dentist"));

    WABAlarmWatcherPanel panel([now] { return now; });
    panel.taskModel()->setHeldTest([waiting](const WBRKAlarm *alarm) { return alarm == waiting; });
    panel.reload(WABReminderStores::find());
    panel.setLastCheckDate(now.addDays(-1));
    panel.resize(640, 300);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    QTableView *table = panel.taskTable();
    ASSERT_EQ(table->model()->rowCount(), 3);
    // Latest first.
    EXPECT_EQ(panel.taskModel()->alarmAt(0), missed);
    EXPECT_EQ(panel.taskModel()->alarmAt(1), waiting);
    EXPECT_EQ(panel.taskModel()->alarmAt(2), past);
    EXPECT_EQ(panel.eventModel()->rowCount(), 1);
    EXPECT_EQ(table->model()->index(1, WABAlarmTableModel::ToBeFired).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(table->model()->index(0, WABAlarmTableModel::ToBeFired).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    const QImage image = panel.grab().toImage();
    QDir().mkpath(galleryDirectory());
    image.save(galleryDirectory() + QStringLiteral("/alarm-watcher-panel.png"));

    const auto rowArea = [&](int row) {
        const QRect cell = table->visualRect(table->model()->index(row, WABAlarmTableModel::Summary));
        return QRect(table->viewport()->mapTo(&panel, cell.topLeft()), cell.size());
    };
    using State = WABMissedAlarms::RowState;
    EXPECT_TRUE(holdsColour(image, rowArea(0), WABMissedAlarms::rowColor(State::NotHeld))) << "the missed row is red";
    EXPECT_FALSE(holdsColour(image, rowArea(1), WABMissedAlarms::rowColor(State::NotHeld)));
    EXPECT_TRUE(holdsColour(image, rowArea(1), WABMissedAlarms::rowColor(State::Held)));
    EXPECT_TRUE(holdsColour(image, rowArea(2), WABMissedAlarms::rowColor(State::Past)));

    // The legend names red "Missed".
    QLabel *legend = nullptr;
    for (QLabel *label : panel.findChildren<QLabel *>()) {
        if (label->text() == QStringLiteral("Missed"))
            legend = label;
    }
    ASSERT_TRUE(legend);
    EXPECT_TRUE(holdsColour(image, QRect(legend->mapTo(&panel, QPoint(0, 0)), legend->size()),
                            WABMissedAlarms::rowColor(State::NotHeld)));
    EXPECT_FALSE(panel.lastCheckLabel()->text().isEmpty());
}

TEST_F(WABAlarmWatcherPanelTest, ShowRelatedElementOpensTheTaskOfTheTaskTabElseTheSelectedEvent)
{
    RecordWindowsStub windows;
    platform::ClassRegistry::registerClass(QStringLiteral("WABTaskLocalWindowController"), [&] { return &windows; });
    platform::ClassRegistry::registerClass(QStringLiteral("WABEventLocalWindowController"), [&] { return &windows; });
    WBRKAlarm *alarm = taskAlarm(QDateTime::currentDateTime().addSecs(3600), 10002);
    WBRKAlarm *appointment = eventAlarm(QDateTime::currentDateTime().addSecs(1800), 10002);
    WABReminderWatcher watcher({}, QDBusConnection(QString()));
    WABAlarmWatcherPanel *panel = watcher.panel();
    panel->reload(WABReminderStores::find());
    QPushButton *related = nullptr;
    for (QPushButton *button : panel->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("Show Related Element"))
            related = button;
    }
    ASSERT_TRUE(related);

    related->click();
    EXPECT_TRUE(windows.opened.isEmpty()) << "nothing selected";
    panel->taskTable()->selectRow(0);
    panel->tabs()->setCurrentIndex(1);
    related->click();
    EXPECT_TRUE(windows.opened.isEmpty()) << "the event tab has no selection";
    panel->tabs()->setCurrentIndex(0);
    related->click();
    EXPECT_EQ(windows.opened, QList<QObject *>{alarm->todo()});

    // The task tab without a task row selected: the event selected opens.
    windows.opened.clear();
    panel->taskTable()->clearSelection();
    panel->eventTable()->selectRow(0);
    related->click();
    EXPECT_EQ(windows.opened, QList<QObject *>{appointment->referredEvent()});
    // A task row selected again: its task, on the task tab.
    windows.opened.clear();
    panel->taskTable()->selectRow(0);
    related->click();
    EXPECT_EQ(windows.opened, QList<QObject *>{alarm->todo()});
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABTaskLocalWindowController"));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABEventLocalWindowController"));
}

