#include "WABEventWindowController.h"
#include "MapStandIns.h"
#include "WABKeynoteControllerIdentifier.h"
#include "WABTaskWindowController.h"
#include "WABWindowCascade.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCLKEventKeyNoteController.h"
#include "WBRKCalendarConstants.h"
#include "WCLKDetailsView.h"
#include "WCLKTaskKeyNoteController.h"
#include "WTKIconWindow.h"
#include "WTKMarkerRows.h"
#include "WTKRollOverButton.h"
#include "WTKWindowAdditions.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Types into the edited copy of a window.
void setSummary(QObject *edited, const QString &summary)
{
    QVariant copy = QVariant::fromValue(edited);
    platform::setValueForKey(copy, summary, QStringLiteral("summary"));
}

void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Tasks of an in-memory store: a recurring source and occurrences of it.
class WindowRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tasks.isOpen());
        registry.setScreenGeometryProvider([this] { return screen; });
    }
    void TearDown() override { platform::Alert::setResponder({}); }

    WBRKTodo *task(const QString &uid, const QDateTime &recurrenceId = {})
    {
        auto *record = tasks.managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        record->setUniqueId(uid);
        record->setSummary(uid);
        if (recurrenceId.isValid()) {
            record->setIsRecurrence(true);
            record->setRecurrenceId(recurrenceId);
        }
        return record;
    }

    WBRKTodoManager tasks{QString(), WBRKOccurrenceWindows::none()};
    WABTaskWindowController registry;
    QRect screen{0, 0, 1280, 800};
};

QDateTime day(int d)
{
    return QDateTime(QDate(2026, 3, d), QTime(9, 0), QTimeZone::utc());
}

// One event of an hour on 2 March 2026, stored under "e".
const QDateTime kEventStart(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());

WBRKEvent *hourEvent(WBRKEventManager &events)
{
    auto *event = events.managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    event->setUniqueId(QStringLiteral("e"));
    event->setDtstart(kEventStart, QTimeZone::utc(), false);
    event->setDtend(kEventStart.addSecs(3600), QTimeZone::utc(), false);
    return event;
}

} // namespace

TEST_F(WindowRegistryTest, OneWindowPerRecordAndOccurrence)
{
    WBRKTodo *source = task(QStringLiteral("weekly"));
    WBRKTodo *first = task(QStringLiteral("weekly"), day(2));
    WBRKTodo *firstAgain = task(QStringLiteral("weekly"), day(2));
    WBRKTodo *second = task(QStringLiteral("weekly"), day(9));

    EXPECT_EQ(WABKeynoteControllerIdentifier(source), "weekly");
    EXPECT_EQ(WABKeynoteControllerIdentifier(first), WABKeynoteControllerIdentifier(firstAgain));
    EXPECT_NE(WABKeynoteControllerIdentifier(first), WABKeynoteControllerIdentifier(second));
    EXPECT_TRUE(WABKeynoteControllerIdentifier(first).startsWith("weekly-"));

    WCLKTaskKeyNoteController *a = registry.openInSeparateWindowWithTask(first, &tasks, nullptr);
    // The same occurrence again brings its window forward.
    EXPECT_EQ(registry.openInSeparateWindowWithTask(firstAgain, &tasks, nullptr), a);
    EXPECT_EQ(registry.controllers().size(), 1);

    registry.openInSeparateWindow({source, first, second}, &tasks, nullptr);
    EXPECT_EQ(registry.controllers().size(), 3);
    EXPECT_EQ(registry.windowControllerForTask(second)->displayedTask(), second);
    EXPECT_EQ(registry.windowControllerFor(nullptr), nullptr);

    // Opening in edition switches the open window to edition.
    EXPECT_FALSE(registry.isEdited(first));
    registry.editInSeparateWindow({first}, &tasks, nullptr);
    EXPECT_TRUE(registry.isEdited(first));
    EXPECT_EQ(registry.controllers().size(), 3);

    registry.forceClosingWindowsFor({first, second});
    processDeletes();
    EXPECT_EQ(registry.controllers().size(), 1);
    EXPECT_NE(registry.windowControllerFor(source), nullptr);
}

TEST_F(WindowRegistryTest, EditionOptionsAndDirtyMark)
{
    WBRKTodo *record = task(QStringLiteral("a"));
    WCLKTaskKeyNoteController *controller = registry.editInSeparateWindowWithTask(
        record, QVariantMap{{kWABTaskWindowControllerIsEditionMode, true},
                            {kWABTaskWindowControllerWindowIsDirty, true},
                            {kWABTaskWindowControllerSetStatus, 3},
                            {kWABTaskWindowControllerSelectedTabIdentifier, QStringLiteral("alarms")}});
    EXPECT_TRUE(controller->isEdited());
    EXPECT_TRUE(controller->taskWindow()->isWindowModified());
    EXPECT_EQ(controller->selectedTabIdentifier(), "alarms");
    EXPECT_EQ(platform::valueForKey(QVariant::fromValue(controller->editedTask()), QStringLiteral("status")).toInt(), 3);

    // View mode leaves no control with the focus.
    WCLKTaskKeyNoteController *viewed = registry.openInSeparateWindowWithTask(task(QStringLiteral("b")), &tasks, nullptr);
    EXPECT_FALSE(viewed->isEdited());
    EXPECT_EQ(viewed->taskWindow()->focusWidget(), viewed->taskWindow());
}

// What the options fill in is not the user's edit: a window opened clean
// closes without asking until the user changes something; one opened dirty
// asks at once.
TEST_F(WindowRegistryTest, OptionsFilledInAreNoEditOfTheUsers)
{
    const struct
    {
        const char *what;
        bool openedDirty, userTypes, asks;
    } cases[] = {
        {"opened clean, untouched", false, false, false},
        {"opened clean, a title typed", false, true, true},
        {"opened dirty, untouched", true, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WCLKTaskKeyNoteController *controller = registry.editInSeparateWindowWithTask(
            nullptr, QVariantMap{{kWABTaskWindowControllerIsEditionMode, true},
                                 {kWABTaskWindowControllerWindowIsDirty, c.openedDirty},
                                 {kWABTaskWindowControllerTodoManager, QVariant::fromValue<QObject *>(&tasks)},
                                 {kWABTaskWindowControllerSetStatus, 3},
                                 {kWABTaskWindowControllerSetPrimaryCategory, QStringLiteral("cat-1")}});
        ASSERT_TRUE(controller->isEdited());
        if (c.userTypes)
            setSummary(controller->editedTask(), QStringLiteral("Typed"));
        EXPECT_EQ(controller->taskWindow()->isWindowModified(), c.asks);
        int prompts = 0;
        platform::Alert::setResponder([&](const platform::AlertRequest &) {
            ++prompts;
            return platform::AlertAnswer{2};
        });
        EXPECT_TRUE(controller->taskWindow()->close());
        processDeletes();
        EXPECT_EQ(prompts, c.asks ? 1 : 0);
    }
    EXPECT_TRUE(registry.controllers().isEmpty());
}

TEST_F(WindowRegistryTest, CascadeOnTheScreen)
{
    // Table of the next origins for a 300 x 460 window on a 1000 x 800 screen at (50, 20).
    WABWindowCascade cascade;
    const QRect fake(50, 20, 1000, 800);
    const QSize size(300, 460);
    EXPECT_EQ(cascade.nextOrigin(fake, size), QPoint(150, 120));
    EXPECT_EQ(cascade.nextOrigin(fake, size), QPoint(170, 140));
    // The 13th still fits (top 340 + 460 = 800); the 14th would pass the bottom.
    QPoint origin;
    for (int i = 3; i <= 13; ++i)
        origin = cascade.nextOrigin(fake, size);
    EXPECT_EQ(origin, QPoint(150 + 12 * 20, 120 + 12 * 20));
    EXPECT_EQ(cascade.windowDeltaCount, 0);
    origin = cascade.nextOrigin(fake, size);
    EXPECT_EQ(cascade.windowDeltaCount, 1);
    EXPECT_EQ(origin, QPoint(50 + 100 + 30, 20 + 100));

    // Runs shift right until the shift itself would pass the right edge.
    WABWindowCascade narrow;
    const QRect small(0, 0, 500, 600);
    const QSize wide(300, 400);
    for (int i = 0; i < 50; ++i) {
        const QPoint p = narrow.nextOrigin(small, wide);
        EXPECT_LE(p.x() + wide.width(), small.right() + 1) << i;
        EXPECT_LE(p.y() + wide.height(), small.bottom() + 1) << i;
    }

    // Without a screen every window restarts the run.
    WABWindowCascade none;
    EXPECT_EQ(none.nextOrigin(QRect(), size), QPoint(130, 100));
    EXPECT_EQ(none.nextOrigin(QRect(), size), QPoint(160, 100));

    // The registry moves windows of records along its cascade.
    WCLKTaskKeyNoteController *a = registry.openInSeparateWindowWithTask(task(QStringLiteral("a")), &tasks, nullptr);
    WCLKTaskKeyNoteController *b = registry.openInSeparateWindowWithTask(task(QStringLiteral("b")), &tasks, nullptr);
    EXPECT_EQ(b->taskWindow()->pos() - a->taskWindow()->pos(), QPoint(20, 20));
}

// A new record's window takes its step of the cascade but shows in the
// middle of its screen; the next record's window goes on from that step.
TEST_F(WindowRegistryTest, ANewRecordsWindowIsCentredAndTheCascadeGoesOn)
{
    WCLKTaskKeyNoteController *fresh = registry.openInSeparateWindowWithTask(nullptr, &tasks, nullptr);
    WTKIconWindow *window = fresh->taskWindow();
    ASSERT_NE(window->screen(), nullptr);
    // Shown, the window gains its frame: the middle is told within it.
    const QPoint off = window->pos() - WTKWindowAdditions::reallyCenteredOrigin(*window->screen(), window->frameGeometry());
    EXPECT_LE(off.manhattanLength(), 4) << off.x() << "," << off.y();
    EXPECT_NE(window->pos(), QPoint(100, 100));
    WCLKTaskKeyNoteController *stored = registry.openInSeparateWindowWithTask(task(QStringLiteral("a")), &tasks, nullptr);
    EXPECT_EQ(stored->taskWindow()->pos(), QPoint(120, 120));
}

TEST_F(WindowRegistryTest, NewRecordWindowIsReKeyedAndRemovedByIdentity)
{
    WCLKTaskKeyNoteController *controller = registry.openInSeparateWindowWithTask(nullptr, &tasks, nullptr);
    ASSERT_EQ(registry.controllers().size(), 1);
    const QString temporary = registry.controllers().keys().first();
    EXPECT_EQ(controller->taskUID(), temporary);

    WBRKTodo *saved = task(QStringLiteral("saved-id"));
    registry.setUniqueIdForKeynoteController(QStringLiteral("saved-id"), controller);
    EXPECT_EQ(registry.windowControllerFor(saved), controller);
    EXPECT_FALSE(registry.controllers().contains(temporary));

    // A new record's window that was never re-keyed leaves no stale entry.
    WCLKTaskKeyNoteController *other = registry.openInSeparateWindowWithTask(nullptr, &tasks, nullptr);
    other->taskWindow()->close();
    processDeletes();
    EXPECT_EQ(registry.controllers().size(), 1);
    EXPECT_EQ(registry.controllers().value(QStringLiteral("saved-id")), controller);
}

TEST_F(WindowRegistryTest, CloseAllWithAnEditedWindow)
{
    WBRKTodo *plain = task(QStringLiteral("plain"));
    WBRKTodo *edited = task(QStringLiteral("edited"));
    registry.openInSeparateWindowWithTask(plain, &tasks, nullptr);
    WCLKTaskKeyNoteController *editing = registry.editInSeparateWindowWithTask(edited, false, &tasks, {}, nullptr);
    setSummary(editing->editedTask(), QStringLiteral("New title"));
    QSignalSpy terminate(&registry, &WABKeynoteWindowRegistry::terminateRequested);

    EXPECT_FALSE(registry.closeAllWindows());
    processDeletes();
    EXPECT_NE(registry.windowControllerFor(edited), nullptr);

    // The user cancels the save prompt: the quit is off, and a later close
    // of the window does not quit.
    int prompts = 0;
    platform::Alert::setResponder([&](const platform::AlertRequest &) {
        ++prompts;
        return platform::AlertAnswer{1};
    });
    registry.closeAllEditedWindows();
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(registry.mustCloseAllWindow());
    ASSERT_NE(registry.windowControllerFor(edited), nullptr);
    platform::Alert::setResponder([](const platform::AlertRequest &) { return platform::AlertAnswer{2}; });
    registry.close(edited);
    processDeletes();
    EXPECT_EQ(registry.windowControllerFor(edited), nullptr);
    EXPECT_EQ(terminate.count(), 0);

    // Saving at the prompt closes the window and asks for the quit again.
    WCLKTaskKeyNoteController *again = registry.editInSeparateWindowWithTask(edited, false, &tasks, {}, nullptr);
    setSummary(again->editedTask(), QStringLiteral("Saved title"));
    platform::Alert::setResponder([](const platform::AlertRequest &) { return platform::AlertAnswer{0}; });
    EXPECT_FALSE(registry.closeAllWindows());
    registry.closeAllEditedWindows();
    processDeletes();
    EXPECT_EQ(terminate.count(), 1);
    EXPECT_EQ(edited->summary(), "Saved title");
    EXPECT_TRUE(registry.closeAllWindows());
    processDeletes();
    EXPECT_TRUE(registry.controllers().isEmpty());
}

TEST(EventWindowRegistryTest, EventOptionsAndForceClosing)
{
    WBRKEventManager events(QString(), WBRKDayWindows::noExpansion());
    WABEventWindowController registry;
    registry.setScreenGeometryProvider([] { return QRect(0, 0, 1280, 800); });
    WBRKEvent *event = hourEvent(events);

    EXPECT_EQ(kWABEventWindowControllerEventManager, "WABEventWindowControllerTodoManager");
    const QDateTime end = kEventStart.addSecs(7200);
    WCLKEventKeyNoteController *controller = registry.editInSeparateWindowWithEvent(
        event, QVariantMap{{kWABEventWindowControllerIsEditionMode, true},
                           {kWABEventWindowControllerEventManager, QVariant::fromValue<QObject *>(&events)},
                           {kWABEventWindowControllerSetEndDate, end}});
    EXPECT_EQ(controller->eventManager(), &events);
    EXPECT_TRUE(controller->isEdited());
    EXPECT_EQ(platform::valueForKey(QVariant::fromValue(controller->editedEvent()), QStringLiteral("dtend"))
                  .toDateTime(),
              end);
    setSummary(controller->editedEvent(), QStringLiteral("Changed"));

    // Force-closing drops the edit without a prompt.
    platform::Alert::setResponder([](const platform::AlertRequest &) -> platform::AlertAnswer {
        ADD_FAILURE() << "no prompt expected";
        return {1};
    });
    registry.forceClosingAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::Alert::setResponder({});
    EXPECT_TRUE(registry.controllers().isEmpty());
    EXPECT_NE(event->summary(), "Changed");
}

// The marker of a window's location row looks the location up on the map,
// once, after the main window turns to the contacts; without the maps
// component it does nothing.
TEST(EventWindowRegistryTest, TheLocationMarkerSearchesTheMap)
{
    WBRKEventManager events(QString(), WBRKDayWindows::noExpansion());
    WABEventWindowController registry;
    registry.setScreenGeometryProvider([] { return QRect(0, 0, 1280, 800); });
    WBRKEvent *event = hourEvent(events);
    event->setLocation(QStringLiteral("12 Harbour Road"));
    WCLKEventKeyNoteController *controller = registry.openInSeparateWindowWithEvent(event, &events, nullptr);
    auto *location =
        qobject_cast<WTKSubTitleAndMarkerRowView *>(controller->detailsView()->rowForKey(kWBRKLocationProperty));
    ASSERT_TRUE(location && location->markerButton());

    EXPECT_EQ(clickMarkerWithoutAndWithMaps(location->markerButton()), searchedOnce(QStringLiteral("12 Harbour Road")));
    registry.forceClosingAllWindows();
    processDeletes();
}

// The option keys are the texts other modules pass and the program has
// always used; both kinds' keys come from one declaration, so a slip there
// shows in either column.
TEST(KeynoteWindowOptionKeys, KeepTheirStoredTextsForBothKinds)
{
    const struct
    {
        const QString &key;
        const char *text;
    } cases[] = {
        {kWABEventWindowControllerIsEditionMode, "WABEventWindowControllerIsEditionMode"},
        {kWABEventWindowControllerWindowIsDirty, "WABEventWindowControllerWindowIsDirty"},
        {kWABEventWindowControllerEventManager, "WABEventWindowControllerTodoManager"},
        {kWABEventWindowControllerDocumentDelegate, "WABEventWindowControllerDocumentDelegate"},
        {kWABEventWindowControllerSetAttendees, "WABEventWindowControllerSetAttendees"},
        {kWABEventWindowControllerLinkedObjects, "WABEventWindowControllerLinkedObjects"},
        {kWABEventWindowControllerSetCategories, "WABEventWindowControllerSetCategories"},
        {kWABEventWindowControllerSetPrimaryCategory, "WABEventWindowControllerSetPrimaryCategory"},
        {kWABEventWindowControllerSelectedTabIdentifier, "WABEventWindowControllerSelectedTabIdentifier"},
        {kWABEventWindowControllerSetProjectsSteps, "WABEventWindowControllerSetProjectsSteps"},
        {kWABEventWindowControllerSetStatus, "kWABEventWindowControllerSetStatus"},
        {kWABEventWindowControllerSetStartDate, "kWABEventWindowControllerSetStartDate"},
        {kWABEventWindowControllerSetEndDate, "kWABEventWindowControllerSetEndDate"},
        {kWABTaskWindowControllerIsEditionMode, "WABTaskWindowControllerIsEditionMode"},
        {kWABTaskWindowControllerWindowIsDirty, "WABTaskWindowControllerWindowIsDirty"},
        {kWABTaskWindowControllerTodoManager, "WABTaskWindowControllerTodoManager"},
        {kWABTaskWindowControllerDocumentDelegate, "WABTaskWindowControllerDocumentDelegate"},
        {kWABTaskWindowControllerSetAttendees, "WABTaskWindowControllerSetAttendees"},
        {kWABTaskWindowControllerLinkedObjects, "WABTaskWindowControllerLinkedObjects"},
        {kWABTaskWindowControllerSetCategories, "WABTaskWindowControllerSetCategories"},
        {kWABTaskWindowControllerSetPrimaryCategory, "WABTaskWindowControllerSetPrimaryCategory"},
        {kWABTaskWindowControllerSelectedTabIdentifier, "WABTaskWindowControllerSelectedTabIdentifier"},
        {kWABTaskWindowControllerSetProjectsSteps, "WABTaskWindowControllerSetProjectsSteps"},
        {kWABTaskWindowControllerSetStatus, "kWABTaskWindowControllerSetStatus"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.key, QLatin1String(c.text));
}
