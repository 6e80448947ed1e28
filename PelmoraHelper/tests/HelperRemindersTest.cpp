// The helper's reminders over task and event stores in memory, on a clock
// of the test: missed alarms offered on loading and after a wake, Fire and
// Dismiss, the last-check file, e-mail and open-file alarms.

#include "PHRemindersController.h"
#include "PHStoreHost.h"
#include "PHSunslateDayList.h"

#include "WABAlarmFiring.h"
#include "WABMissedAlarms.h"
#include "WABReminderPlacement.h"
#include "WBRKAlarm.h"
#include "WBRKAttendee.h"
#include "WBRKAlarmManager.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCLKReminderController.h"
#include "WTKInfoWindow.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Alert.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QFile>
#include <QMenu>
#include <QToolButton>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

#include "platform/testmain/GalleryHelper.h"
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class HelperReminders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tasks = std::make_unique<WBRKTodoManager>(QString(), WBRKOccurrenceWindows::none());
        events = std::make_unique<WBRKEventManager>(QString(), false);
        ASSERT_TRUE(tasks->isOpen() && events->isOpen());
        stores.todoManager = tasks.get();
        stores.eventManager = events.get();
        // Any non-null model tells "loaded"; the controller never reads it.
        stores.taskModel = reinterpret_cast<PHSunslateTaskModel *>(quintptr(0x10));
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            alerts << request;
            return answer;
        });
        PHRemindersController::Outputs outputs;
        outputs.now = [this] { return now; };
        outputs.playSoundFile = [this](const QString &path) { sounds << path; return true; };
        outputs.playThemeSound = [this](const QString &name) { sounds << QStringLiteral("theme:") + name; return true; };
        outputs.isSpeaking = [this] { return speaking; };
        outputs.speak = [this](const QString &text) { spoken << text; return true; };
        outputs.openUrl = [this](const QUrl &url) { opened << url; return true; };
        outputs.attachedFiles = [this](WBRKCalendarElement *) { return attachments; };
        outputs.reloadAttachments = [this] { ++attachmentReloads; };
        outputs.findContact = [this](const QString &uniqueId) -> std::optional<WABReminderMenus::Contact> {
            if (contacts.contains(uniqueId))
                return contacts.value(uniqueId);
            return std::nullopt;
        };
        outputs.openContact = [this](const QString &uniqueId) { openedContacts << uniqueId; };
        controller = std::make_unique<PHRemindersController>(defaults, lastCheckPath(), outputs);
    }

    void TearDown() override
    {
        controller.reset();
        platform::Alert::setResponder({});
        WBRKAlarmManager::sharedInstance()->removeAllAlarms();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<WTKInfoWindow *>(widget))
                window->closeNow();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString lastCheckPath() const { return folder.filePath(QStringLiteral("LastCheckDictionary.plist")); }

    template<class Owner, class Manager, class Attach>
    WBRKAlarm *alarmOf(Manager *manager, const QString &entity, const QDateTime &fire, int mode, const QString &summary,
                       const QString &rule, Attach attach)
    {
        auto *context = manager->managedObjectContext();
        auto *owner = context->template insertNewObject<Owner>(entity);
        context->assignObjectToPersistentStore(owner, manager->primaryStore());
        owner->setUniqueId(QStringLiteral("%1-%2").arg(entity).arg(++serial));
        owner->setSummary(summary);
        owner->setDtstart(fire.addSecs(3600));
        if (!rule.isEmpty())
            owner->setRecurrence(rule);
        auto *alarm = context->template insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
        context->assignObjectToPersistentStore(alarm, manager->primaryStore());
        alarm->setMode(mode);
        attach(alarm, owner);
        alarm->setTriggerDateTime(fire);
        EXPECT_TRUE(manager->saveToArchive());
        return alarm;
    }
    WBRKAlarm *taskAlarm(const QDateTime &fire, int mode, const QString &summary = QStringLiteral("Call the plumber"),
                         const QString &rule = {})
    {
        return alarmOf<WBRKTodo>(tasks.get(), QStringLiteral("Todo"), fire, mode, summary, rule,
                                 [](WBRKAlarm *alarm, WBRKTodo *task) { alarm->setTodo(task); });
    }
    WBRKAlarm *eventAlarm(const QDateTime &fire, int mode, const QString &summary = QStringLiteral("Dentist"))
    {
        return alarmOf<WBRKEvent>(events.get(), QStringLiteral("Event"), fire, mode, summary, {},
                                  [](WBRKAlarm *alarm, WBRKEvent *event) { alarm->setEvent(event); });
    }

    static int visibleReminderWindows()
    {
        int count = 0;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *window = qobject_cast<WTKInfoWindow *>(widget);
            count += window && window->isVisible() && !window->isFading();
        }
        return count;
    }

    QTemporaryDir folder;
    platform::UserDefaults defaults{QStringLiteral("com.norvale.Pelmora.Helper"), folder.path()};
    std::unique_ptr<WBRKTodoManager> tasks;
    std::unique_ptr<WBRKEventManager> events;
    PHStores stores;
    std::unique_ptr<PHRemindersController> controller;
    QDateTime now = QDateTime(QDate::currentDate().addDays(-1), QTime(10, 30, 0));
    QList<platform::AlertRequest> alerts;
    platform::AlertAnswer answer{1, false}; // Dismiss
    QStringList sounds;
    QStringList spoken;
    bool speaking = false;
    QList<QUrl> opened;
    QStringList attachments;
    int attachmentReloads = 0;
    QHash<QString, WABReminderMenus::Contact> contacts;
    QStringList openedContacts;
    int serial = 0;
};

} // namespace

TEST_F(HelperReminders, MissedAlarmTitlesAndRecurringOwnersLeftOut)
{
    struct Case
    {
        int tasks;
        int events;
        bool recurringTask;
        const char *title;
    };
    const Case cases[] = {
        {1, 0, false, "1 task old alarm has not been fired"},
        {3, 0, true, "3 tasks old alarms have not been fired"},
        {1, 1, false, "1 tasks and 1 events old alarms have not been fired"},
        {0, 2, false, "2 events old alarms have not been fired"},
    };
    for (const Case &c : cases) {
        TearDown();
        SetUp();
        alerts.clear();
        WABMissedAlarms::writeLastCheck(lastCheckPath(), now.addSecs(-3600));
        for (int i = 0; i < c.tasks; ++i)
            taskAlarm(now.addSecs(-600 - i * 60), 10002);
        for (int i = 0; i < c.events; ++i)
            eventAlarm(now.addSecs(-600 - i * 60), 10002);
        if (c.recurringTask)
            taskAlarm(now.addSecs(-900), 10002, QStringLiteral("Weekly"), QStringLiteral("FREQ=WEEKLY"));
        controller->contextsDidLoad(stores);
        ASSERT_EQ(alerts.size(), 1) << c.title;
        EXPECT_EQ(alerts.first().messageText, QString::fromLatin1(c.title));
        EXPECT_EQ(alerts.first().buttons, (QStringList{QStringLiteral("Fire"), QStringLiteral("Dismiss")}));
    }
}

TEST_F(HelperReminders, DismissMarksFiredAndFireShowsEach)
{
    WABMissedAlarms::writeLastCheck(lastCheckPath(), now.addSecs(-3600));
    WBRKAlarm *task = taskAlarm(now.addSecs(-600), 10002);
    WBRKAlarm *event = eventAlarm(now.addSecs(-300), 10001);
    event->setAudioPath(QStringLiteral("<!--VOICE-->"));
    answer = {0, false}; // Fire
    controller->contextsDidLoad(stores);
    EXPECT_TRUE(task->fired());
    EXPECT_TRUE(event->fired());
    EXPECT_EQ(visibleReminderWindows(), 2);
    EXPECT_EQ(spoken.size(), 1);
    EXPECT_FALSE(tasks->managedObjectContext()->hasChanges());

    // Loaded again later: nothing more to offer.
    controller->contextsWillBeReset(stores);
    EXPECT_EQ(visibleReminderWindows(), 0) << "closing the stores closes their windows";
    alerts.clear();
    controller->contextsDidLoad(stores);
    EXPECT_TRUE(alerts.isEmpty());

    // Due while the stores are closed (Pelmora running): offered at the next load.
    controller->contextsWillBeReset(stores);
    WBRKAlarm *later = taskAlarm(now.addSecs(60), 10002);
    now = now.addSecs(120);
    answer = {1, false}; // Dismiss
    controller->contextsDidLoad(stores);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(later->fired());
    EXPECT_EQ(visibleReminderWindows(), 0);
}

TEST_F(HelperReminders, LastCheckFileInGmtToTheMinute)
{
    now = QDateTime(QDate(2012, 3, 5), QTime(14, 7, 42), Qt::UTC).toLocalTime();
    controller->setLastCheckDate(now);
    const QVariantMap file = platform::PropertyList::readFile(lastCheckPath()).toMap();
    EXPECT_EQ(file.value(QStringLiteral("NewLastCheckDate")).toString(), QStringLiteral("05032012 - 1407"));
    EXPECT_EQ(WABMissedAlarms::readLastCheck(lastCheckPath()).toUTC(),
              QDateTime(QDate(2012, 3, 5), QTime(14, 7), Qt::UTC));
}

TEST_F(HelperReminders, SleepKeepsTheWindowsAndWakeOffersWhatWasMissed)
{
    controller->contextsDidLoad(stores);
    WBRKAlarm *shown = taskAlarm(now.addSecs(-60), 10002, QStringLiteral("On screen"));
    answer = {0, false};
    controller->fireAlarm(shown);
    ASSERT_EQ(visibleReminderWindows(), 1);
    ASSERT_EQ(controller->openedReminders().size(), 1);
    WTKInfoWindow *window = controller->openedReminders().first()->window();
    window->resize(window->realSize().toSize()); // past its opening animation
    const QImage reminder = window->grab().toImage();
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("helper-reminder"), reminder));
    // The reminder colour of the defaults (56, 62, 143): blue over the window.
    const QRgb middle = reminder.pixel(8, reminder.height() / 2);
    EXPECT_GT(qBlue(middle), qRed(middle) + 30);

    controller->computerWillSleep();
    EXPECT_FALSE(controller->triggersReminders());
    EXPECT_EQ(visibleReminderWindows(), 1) << "a reminder on the screen survives the sleep";

    WBRKAlarm *missed = taskAlarm(now.addSecs(600), 10002, QStringLiteral("During the sleep"));
    now = now.addSecs(1800);
    alerts.clear();
    controller->computerDidWake();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().messageText, QStringLiteral("1 task old alarm has not been fired"));
    EXPECT_TRUE(missed->fired());
    EXPECT_EQ(visibleReminderWindows(), 2);
    EXPECT_TRUE(controller->triggersReminders());
}

// An alarm handed to the scheduler at the wake that is already due by then
// (it came due while the wake was being handled) has no timer to fire it:
// the wake fires it itself, once, and leaves the ones still to come.
TEST_F(HelperReminders, WakeFiresTheScheduledAlarmsAlreadyDue)
{
    // The stores find alarms from the real clock on: the helper's clock is
    // set two hours past it, so one alarm between them is due at the wake.
    now = QDateTime::currentDateTime().addSecs(2 * 3600);
    controller->contextsDidLoad(stores);
    controller->computerWillSleep();
    WBRKAlarm *due = taskAlarm(QDateTime::currentDateTime().addSecs(3600), 10002, QStringLiteral("Due at the wake"));
    WBRKAlarm *later = taskAlarm(now.addSecs(3600), 10002, QStringLiteral("Still to come"));
    alerts.clear();
    controller->computerDidWake();
    EXPECT_TRUE(alerts.isEmpty()) << "nothing of it fell before the wake's clock had passed the last check";
    EXPECT_TRUE(due->fired());
    EXPECT_FALSE(later->fired());
    EXPECT_EQ(visibleReminderWindows(), 1);
    EXPECT_TRUE(controller->alarmsToTrigger().contains(later));
    EXPECT_TRUE(controller->triggersReminders());
}

TEST_F(HelperReminders, EmailStaysUnfiredAndOpeningAsksFirst)
{
    controller->contextsDidLoad(stores);
    WBRKAlarm *mail = taskAlarm(now.addSecs(-60), 10003);
    QStringList leftFor;
    QObject::connect(controller.get(), &PHRemindersController::emailAlarmLeftForPelmora,
                     [&](const QString &id) { leftFor << id; });
    controller->fireAlarm(mail);
    QCoreApplication::processEvents();
    EXPECT_FALSE(mail->fired());
    EXPECT_EQ(leftFor, QStringList{mail->uniqueId()});
    ASSERT_FALSE(alerts.isEmpty());
    EXPECT_EQ(alerts.last().messageText, QStringLiteral("Pelmora cannot send your email for the moment"));

    struct Case
    {
        QString path;
        int answer;
        bool opens;
    };
    const QString document = folder.filePath(QStringLiteral("notes.txt"));
    QFile(document).open(QIODevice::WriteOnly);
    const Case cases[] = {
        {QStringLiteral("https://example.org/agenda"), 0, true},
        {QStringLiteral("https://example.org/agenda"), 1, false},
        {document, 0, true},
        {QStringLiteral("/bin/sh"), 0, false},
        {QStringLiteral("file:///bin/sh"), 0, false},
        {QStringLiteral("javascript:alert(1)"), 0, false},
    };
    for (const Case &c : cases) {
        opened.clear();
        answer = {c.answer, false};
        WBRKAlarm *open = taskAlarm(now.addSecs(-60), 10004);
        open->setFilePath(c.path);
        const int asked = int(alerts.size());
        controller->fireAlarm(open);
        QCoreApplication::processEvents();
        EXPECT_EQ(!opened.isEmpty(), c.opens) << c.path.toStdString();
        if (c.opens || c.answer == 1) {
            EXPECT_EQ(alerts.size(), asked + 1) << "asked before opening " << c.path.toStdString();
        }
        EXPECT_TRUE(open->fired());
    }
}

TEST_F(HelperReminders, ReminderWindowsListTheOwnersAttachmentsAndAttendees)
{
    controller->contextsDidLoad(stores);
    EXPECT_EQ(attachmentReloads, 1) << "starting reads the attachments again";

    // An alarm with neither gets no menus.
    controller->fireAlarm(taskAlarm(now.addSecs(-120), 10002, QStringLiteral("Alone")));
    ASSERT_EQ(controller->openedReminders().size(), 1);
    EXPECT_EQ(controller->openedReminders().first()->filesButton(), nullptr);
    EXPECT_EQ(controller->openedReminders().first()->contactsButton(), nullptr);

    WBRKAlarm *alarm = taskAlarm(now.addSecs(-60), 10002, QStringLiteral("Budget review"));
    auto *context = tasks->managedObjectContext();
    const QList<std::pair<QString, QString>> attendees = {
        {QStringLiteral("ann-uid"), {}}, {{}, QStringLiteral("bob@example.org")}, {{}, {}}};
    for (const auto &[uniqueId, email] : attendees) {
        auto *attendee = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
        context->assignObjectToPersistentStore(attendee, tasks->primaryStore());
        attendee->setUniqueId(uniqueId);
        attendee->setEmail(email);
        attendee->setTodo(alarm->todo());
    }
    contacts.insert(QStringLiteral("ann-uid"), {QStringLiteral("Ann Carter"), false, false});
    QFile plan(folder.filePath(QStringLiteral("Plan.pdf")));
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    plan.write("%PDF-1.4\n");
    plan.close();
    QFile launcher(folder.filePath(QStringLiteral("run.desktop")));
    ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
    launcher.close();
    attachments = {plan.fileName(), QStringLiteral("https://example.org/agenda"), launcher.fileName()};
    controller->fireAlarm(alarm);
    ASSERT_EQ(controller->openedReminders().size(), 2);
    WCLKReminderController *reminder = controller->openedReminders().last();
    ASSERT_NE(reminder->filesButton(), nullptr);
    ASSERT_NE(reminder->contactsButton(), nullptr);

    auto entries = [](QToolButton *button) {
        QList<QAction *> items;
        for (QAction *action : button->menu()->actions()) {
            if (!action->isSeparator())
                items << action;
        }
        return items;
    };
    const QList<QAction *> files = entries(reminder->filesButton());
    ASSERT_EQ(files.size(), 4);
    EXPECT_EQ(files[0]->text(), QStringLiteral("Files Attachment"));
    EXPECT_FALSE(files[0]->isEnabled());
    EXPECT_EQ(files[1]->text(), QStringLiteral("Plan.pdf"));
    EXPECT_EQ(files[2]->text(), QStringLiteral("https://example.org/agenda"));
    EXPECT_EQ(files[3]->text(), QStringLiteral("run.desktop"));
    for (QAction *item : files.mid(1))
        item->trigger();
    // The launcher would run rather than open: it is left alone.
    EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(plan.fileName()), QUrl(QStringLiteral("https://example.org/agenda"))}));

    const QList<QAction *> people = entries(reminder->contactsButton());
    ASSERT_EQ(people.size(), 4);
    EXPECT_EQ(people[0]->text(), QStringLiteral("Linked Contacts"));
    QStringList titles;
    for (QAction *item : people.mid(1))
        titles << item->text();
    titles.sort();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("?"), QStringLiteral("Ann Carter"), QStringLiteral("bob@example.org")}));
    for (QAction *item : people.mid(1))
        EXPECT_EQ(item->data().toString(), item->text() == QLatin1String("Ann Carter") ? QStringLiteral("ann-uid") : QString());
    // The known contact is handed to Pelmora to show; the others name nobody.
    for (QAction *item : people.mid(1))
        item->trigger();
    EXPECT_EQ(openedContacts, QStringList{QStringLiteral("ann-uid")});

    WTKInfoWindow *window = reminder->window();
    window->resize(window->realSize().toSize());
    const QImage image = window->grab().toImage();
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("helper-reminder-menus"), image));
    // The two pull-downs are shown whole inside the window.
    for (QToolButton *button : {reminder->filesButton(), reminder->contactsButton()}) {
        EXPECT_TRUE(button->isVisibleTo(window));
        EXPECT_TRUE(window->rect().contains(QRect(button->mapTo(window, QPoint(0, 0)), button->size())));
    }
}

TEST_F(HelperReminders, OpenedStoresTurnTheSchedulerOn)
{
    // The helper's own store files: opening them turns scheduling on, so
    // the pending alarms get their timers.
    QTemporaryDir data;
    const QDateTime fire = QDateTime::currentDateTime().addSecs(3600);
    QString uniqueId;
    {
        WBRKTodoManager file(data.filePath(QStringLiteral("Tasks.coredata")), WBRKOccurrenceWindows::none());
        auto *context = file.managedObjectContext();
        auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        context->assignObjectToPersistentStore(task, file.primaryStore());
        task->setSummary(QStringLiteral("Later today"));
        auto *alarm = context->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
        context->assignObjectToPersistentStore(alarm, file.primaryStore());
        alarm->setMode(10002);
        alarm->setTriggerDateTime(fire);
        alarm->setTodo(task);
        ASSERT_TRUE(file.saveToArchive());
        uniqueId = alarm->uniqueId();
    }
    WBRKAlarmManager::sharedInstance()->checkTomorrow(false);
    PHFileStoreHost host(data.path());
    controller.reset();
    PHRemindersController::Outputs outputs;
    PHRemindersController live(defaults, lastCheckPath(), outputs);
    live.contextsDidLoad(host.load());
    EXPECT_TRUE(WBRKAlarmManager::sharedInstance()->hasArmedTimerForUniqueId(uniqueId));
    live.contextsWillBeReset(host.stores());
    EXPECT_FALSE(WBRKAlarmManager::sharedInstance()->containsAlarmWithUniqueId(uniqueId));
    WBRKAlarmManager::sharedInstance()->checkTomorrow(false);
}

namespace {

// Files may not grow past the limit while it lives: saves to a file store fail.
class HelperRemindersFileSizeLimit
{
public:
    explicit HelperRemindersFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~HelperRemindersFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

TEST_F(HelperReminders, AFiredAlarmTheStoreCannotSaveIsToldToTheUser)
{
    // Stores on disk this time, so that a save can fail.
    controller->contextsWillBeReset(stores);
    tasks = std::make_unique<WBRKTodoManager>(folder.filePath(QStringLiteral("Tasks.coredata")),
                                              WBRKOccurrenceWindows::none());
    events = std::make_unique<WBRKEventManager>(folder.filePath(QStringLiteral("Events.coredata")), false);
    ASSERT_TRUE(tasks->isOpen() && events->isOpen());
    stores.todoManager = tasks.get();
    stores.eventManager = events.get();
    WABMissedAlarms::writeLastCheck(lastCheckPath(), now.addSecs(-3600));
    WBRKAlarm *task = taskAlarm(now.addSecs(-600), 10002);
    answer = {0, false}; // Fire
    alerts.clear();
    {
        const HelperRemindersFileSizeLimit full(1);
        controller->contextsDidLoad(stores);
    }
    QCoreApplication::processEvents();
    ASSERT_GE(alerts.size(), 2) << "the missed alarm, then the failed save";
    EXPECT_EQ(alerts.first().buttons, (QStringList{QStringLiteral("Fire"), QStringLiteral("Dismiss")}));
    EXPECT_FALSE(alerts.at(1).messageText.isEmpty());
    // Shown and fired in memory, as the user saw it.
    EXPECT_TRUE(task->fired());
    EXPECT_EQ(visibleReminderWindows(), 1);
    EXPECT_TRUE(tasks->managedObjectContext()->hasChanges());
}

// The reminder window's snooze and completion check are answered by the
// helper: the alarm comes due again, the task is completed and saved.
TEST_F(HelperReminders, SnoozeSetsTheAlarmAgainAndTheCheckCompletesTheTask)
{
    // The stores find pending alarms from the real clock on: the test's
    // clock runs an hour ahead of it.
    now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() + 3600);
    WBRKAlarmManager *scheduler = WBRKAlarmManager::sharedInstance();
    scheduler->setClock([this] { return now.toUTC(); });
    scheduler->checkTomorrow(true);
    controller->contextsDidLoad(stores);
    WBRKAlarm *alarm = taskAlarm(now.addSecs(-60), 10002, QStringLiteral("Water the plants"));
    controller->fireAlarm(alarm);
    ASSERT_TRUE(alarm->fired());
    ASSERT_EQ(controller->openedReminders().size(), 1);
    WCLKReminderController *reminder = controller->openedReminders().first();
    EXPECT_EQ(reminder->dataSource(), controller.get());

    ASSERT_NE(reminder->completedCheck(), nullptr);
    reminder->completedCheck()->setChecked(true);
    EXPECT_EQ(alarm->referredTodo()->status().toInt(), PHSunslateDayList::completedStatus);
    EXPECT_FALSE(tasks->managedObjectContext()->hasChanges()) << "the completion is saved";
    reminder->completedCheck()->setChecked(false);
    EXPECT_EQ(alarm->referredTodo()->status().toInt(), PHSunslateDayList::noStatus);

    const int five = reminder->snoozeChoice()->findData(5);
    ASSERT_GE(five, 0);
    reminder->snoozeChoice()->setCurrentIndex(five);
    reminder->snoozeButton()->click();
    EXPECT_FALSE(alarm->fired());
    EXPECT_EQ(alarm->fireDateTime(), now.addSecs(5 * 60));
    EXPECT_FALSE(tasks->managedObjectContext()->hasChanges());
    EXPECT_TRUE(scheduler->hasArmedTimerForUniqueId(alarm->uniqueId()));
    EXPECT_TRUE(controller->alarmsToTrigger().contains(alarm));

    // A sleep and a wake before it is due again keep the snoozed time.
    controller->computerWillSleep();
    now = now.addSecs(60);
    controller->computerDidWake();
    EXPECT_FALSE(alarm->fired());
    EXPECT_EQ(alarm->fireDateTime(), now.addSecs(4 * 60));
    EXPECT_TRUE(scheduler->hasArmedTimerForUniqueId(alarm->uniqueId()));

    scheduler->checkTomorrow(false);
    scheduler->setClock({});
}

// A repeating event's relative alarm fires through its occurrences, which
// live in the in-memory store: starting again after a sleep hands them to
// the scheduler with the rest.
TEST_F(HelperReminders, OccurrenceAlarmsOfRepeatingEventsAreScheduledAgainAfterASleep)
{
    QTemporaryDir data;
    QDateTime start = QDateTime::currentDateTime().addDays(-2).addSecs(2 * 3600);
    start.setTime(QTime(start.time().hour(), start.time().minute()));
    {
        WBRKEventManager file(data.filePath(QStringLiteral("Events.coredata")), false);
        auto *context = file.managedObjectContext();
        auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        context->assignObjectToPersistentStore(event, file.primaryStore());
        event->setSummary(QStringLiteral("Stand-up"));
        event->setDtstart(start);
        event->setDtend(start.addSecs(1800));
        event->setRecurrence(QStringLiteral("FREQ=DAILY"));
        auto *alarm = context->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
        context->assignObjectToPersistentStore(alarm, file.primaryStore());
        alarm->setMode(10002);
        alarm->setTriggerDuration(QStringLiteral("-PT15M"));
        alarm->setEvent(event);
        ASSERT_TRUE(file.saveToArchive());
    }
    WBRKAlarmManager::sharedInstance()->checkTomorrow(false);
    PHFileStoreHost host(data.path());
    controller.reset();
    PHRemindersController live(defaults, lastCheckPath(), PHRemindersController::Outputs());
    live.contextsDidLoad(host.load());
    live.computerWillSleep();
    live.computerDidWake();
    QStringList occurrenceAlarms;
    for (WBRKAlarm *alarm : live.alarmsToTrigger()) {
        if (WBRKCalendarElement *owner = WABAlarmFiring::ownerOf(alarm); owner && owner->isRecurrence())
            occurrenceAlarms << alarm->uniqueId();
    }
    ASSERT_FALSE(occurrenceAlarms.isEmpty());
    EXPECT_TRUE(std::any_of(occurrenceAlarms.cbegin(), occurrenceAlarms.cend(), [](const QString &id) {
        return WBRKAlarmManager::sharedInstance()->hasArmedTimerForUniqueId(id);
    }));
    live.contextsWillBeReset(host.stores());
    WBRKAlarmManager::sharedInstance()->checkTomorrow(false);
}

// Between a reset of the stores and their next load, sleep and wake do nothing.
TEST_F(HelperReminders, SleepAndWakeWaitForTheNextLoad)
{
    controller->contextsDidLoad(stores);
    PHStores others;
    others.todoManager = reinterpret_cast<WBRKTodoManager *>(quintptr(0x20));
    others.eventManager = reinterpret_cast<WBRKEventManager *>(quintptr(0x30));
    controller->contextsWillBeReset(others);
    ASSERT_TRUE(controller->triggersReminders()) << "the stores of others leave ours loaded";
    controller->computerWillSleep();
    EXPECT_TRUE(controller->triggersReminders());
    controller->contextsDidLoad(stores);
    controller->computerWillSleep();
    EXPECT_FALSE(controller->triggersReminders());
}

// The next reminder window makes room for every information window shown,
// at the size it grows to, not only for the reminders of this controller.
TEST_F(HelperReminders, ReminderWindowsTileAmongTheShownInformationWindows)
{
    controller->contextsDidLoad(stores);
    const QRect screen = QGuiApplication::screens().first()->geometry();
    WBRKAlarm *first = taskAlarm(now.addSecs(-60), 10002, QStringLiteral("Alone"));
    controller->fireAlarm(first);
    ASSERT_EQ(controller->openedReminders().size(), 1);
    EXPECT_EQ(controller->openedReminders().first()->window()->windowDelta(), QSizeF(0, 0))
        << "the first window of a corner goes into it";
    controller->openedReminders().first()->window()->closeNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Another information window, larger than a reminder, opening in the
    // top-left corner.
    WTKInfoWindow other(QRect(0, 0, 400, 300));
    other.displayWindowWithAnimation(true, 0);
    ASSERT_TRUE(other.isVisible());
    WBRKAlarm *second = taskAlarm(now.addSecs(-30), 10002, QStringLiteral("Below the other"));
    controller->fireAlarm(second);
    const QList<WCLKReminderController *> shown = controller->openedReminders();
    ASSERT_FALSE(shown.isEmpty());
    const WABReminderPlacement::Grid grid = WABReminderPlacement::gridFor(screen.size(), {QSizeF(400, 300)});
    EXPECT_EQ(shown.last()->window()->windowDelta(), QSizeF(0, grid.rowStep));
    other.closeNow();
}

// A sound alarm shows its window and then speaks only for the exact speech
// marker (and only while nothing else speaks); any other text is a sound:
// a file that exists, else a sound of the theme by its name. A mode the
// helper does not know shows nothing. Each is marked fired all the same.
TEST_F(HelperReminders, SoundAlarmsSpeakTheMarkerOrPlayTheFileOrTheNamedSound)
{
    controller->contextsDidLoad(stores);
    const QString soundFile = folder.filePath(QStringLiteral("Chime.wav"));
    QFile(soundFile).open(QIODevice::WriteOnly);
    struct Case
    {
        int mode;
        QString audio;
        bool otherSpeaking;
        QStringList spoken;
        QStringList sounds;
        int windows;
    };
    const QString speech = QStringLiteral("Don't forget... Call the plumber... Bring the key");
    const Case cases[] = {
        {10001, QStringLiteral("<!--VOICE-->"), false, {speech}, {}, 1},
        {10001, QStringLiteral("<!--VOICE-->"), true, {}, {}, 1},
        {10001, QStringLiteral("Say <!--VOICE--> this"), false, {}, {QStringLiteral("theme:Say <!--VOICE--> this")}, 1},
        {10001, soundFile, false, {}, {soundFile}, 1},
        {10001, QStringLiteral("Glass"), false, {}, {QStringLiteral("theme:Glass")}, 1},
        {10001, QString(), false, {}, {}, 1},
        {10002, QStringLiteral("<!--VOICE-->"), false, {}, {}, 1},
        {10077, QStringLiteral("<!--VOICE-->"), false, {}, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.mode).arg(c.audio).toStdString());
        spoken.clear();
        sounds.clear();
        speaking = c.otherSpeaking;
        WBRKAlarm *alarm = taskAlarm(now.addSecs(-60), c.mode);
        alarm->referredTodo()->setNote(QStringLiteral("Bring the key"));
        alarm->setAudioPath(c.audio);
        const int before = visibleReminderWindows();
        controller->fireAlarm(alarm);
        EXPECT_EQ(spoken, c.spoken);
        EXPECT_EQ(sounds, c.sounds);
        EXPECT_EQ(visibleReminderWindows() - before, c.windows);
        EXPECT_TRUE(alarm->fired());
        EXPECT_FALSE(tasks->managedObjectContext()->hasChanges()) << "the fired mark is saved";
    }
}

// Without a readable last check the helper watches from a day before its
// clock: what fell due in that day is offered, and the file is written anew.
TEST_F(HelperReminders, AMissingOrUnreadableLastCheckWatchesFromADayBefore)
{
    const QByteArray contents[] = {
        QByteArray(),
        QByteArray("not a property list"),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                   "<key>NewLastCheckDate</key><string>yesterday</string></dict></plist>\n"),
    };
    for (const QByteArray &content : contents) {
        SCOPED_TRACE(content.toStdString());
        TearDown();
        SetUp();
        alerts.clear();
        if (!content.isNull()) {
            QFile file(lastCheckPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        WBRKAlarm *withinTheDay = taskAlarm(now.addSecs(-20 * 3600), 10002, QStringLiteral("This morning"));
        WBRKAlarm *before = taskAlarm(now.addSecs(-26 * 3600), 10002, QStringLiteral("The day before"));
        controller->contextsDidLoad(stores);
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts.first().messageText, QStringLiteral("1 task old alarm has not been fired"));
        EXPECT_TRUE(withinTheDay->fired());
        EXPECT_FALSE(before->fired());
        EXPECT_EQ(WABMissedAlarms::readLastCheck(lastCheckPath()).toUTC(),
                  QDateTime(now.toUTC().date(), QTime(now.toUTC().time().hour(), now.toUTC().time().minute()), Qt::UTC));
    }
}
