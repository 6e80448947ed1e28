// The events pane while a quick edit of the details pane is written back:
// its calendar views ignore the store until the edit is whole (an
// occurrence is detached on the way), then reload fully.

#include "EventsModulePaneFixture.h"

#include "WABEventCalendarDailyView.h"
#include "WABEventDetailsViewController.h"
#include "WCLKEventCalendarDaysView.h"

#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <gtest/gtest.h>

namespace {

class EventsModuleQuickEditReload : public EventsModulePane
{
protected:
    void SetUp() override
    {
        EventsModulePane::SetUp();
        monday = showWeek();
        ASSERT_TRUE(monday.isValid());
    }

    QDate monday;
};

TEST_F(EventsModuleQuickEditReload, TheWeekIgnoresTheStoreWhileAnOccurrenceIsWrittenBackThenShowsItDetached)
{
    // A daily series of the week shown.
    WBRKEvent *source = add(QStringLiteral("Stretch"), QDateTime(monday, QTime(10, 0)));
    source->setHasRecurrenceRule(true);
    source->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=3"));
    store()->resetRecurrenceForEvent(source);
    ASSERT_TRUE(store()->saveToArchive());
    pane->fullReload();
    settle();
    WCLKEventCalendarDaysView *grid = pane->weekCalendarView()->daysView();
    ASSERT_NE(grid, nullptr);
    ASSERT_FALSE(grid->isLocked());
    WBRKEvent *tuesday = occurrenceOn(source, monday.addDays(1).day());
    ASSERT_NE(tuesday, nullptr);
    ASSERT_TRUE(grid->observedEvents().contains(tuesday));

    WABEventDetailsViewController *details = pane->detailsController();
    ASSERT_NE(details, nullptr);
    details->selectionChanged({tuesday});
    answers.enqueue({0, false}); // "Only this occurence"
    details->quickEdit();
    ASSERT_TRUE(details->isQuickEditing());
    auto *copy = qobject_cast<WBRKEvent *>(details->editedOwner());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, tuesday);
    copy->setSummary(QStringLiteral("Stretch longer"));

    // What the grid is when the store tells of the detached occurrence
    // (the write-back detaches the occurrence and processes it at once).
    QList<bool> lockedAtChanges;
    const QMetaObject::Connection watch = QObject::connect(
        store()->managedObjectContext(), &platform::ManagedObjectContext::objectsDidChange,
        [&](const platform::ContextNotification &change) {
            for (platform::ManagedObject *object : change.insertedObjects)
                if (auto *event = qobject_cast<WBRKEvent *>(object); event && event->isIcsDetached())
                    lockedAtChanges << grid->isLocked();
        });
    const int layoutsBefore = grid->layoutCount();
    details->finishEditing();
    QObject::disconnect(watch);
    settle();

    EXPECT_FALSE(details->isQuickEditing());
    EXPECT_EQ(lockedAtChanges.size(), 1) << "the write-back detaches the occurrence";
    EXPECT_FALSE(lockedAtChanges.contains(false)) << "the grid ignored the store meanwhile";
    EXPECT_FALSE(grid->isLocked()) << "the week is live again";
    EXPECT_GT(grid->layoutCount(), layoutsBefore) << "and laid out again in full";
    WBRKEvent *detached = nullptr;
    for (WBRKEvent *event : grid->observedEvents())
        if (event->summary() == QLatin1String("Stretch longer"))
            detached = event;
    ASSERT_NE(detached, nullptr) << "the week shows the edit";
    EXPECT_TRUE(detached->isIcsDetached());
    EXPECT_FALSE(grid->observedEvents().contains(tuesday)) << "not the deleted occurrence";
}

} // namespace
