#include "WBRKIcalPointers.h"

#include <QThread>
#include <QThreadPool>

#include <libical/ical.h>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// A calendar that tells which thread freed it.
struct WatchedCalendar {
    std::atomic<QThread *> freedOn{nullptr};
    std::atomic<int> frees{0};

    std::shared_ptr<icalcomponent> make()
    {
        return std::shared_ptr<icalcomponent>(icalcomponent_new_vcalendar(), [this](icalcomponent *calendar) {
            freedOn = QThread::currentThread();
            ++frees;
            icalcomponent_free(calendar);
        });
    }
};

} // namespace

TEST(IcalRelease, aCalendarLetGoIsFreedOnceOffTheCallingThread)
{
    WatchedCalendar watched;
    std::shared_ptr<icalcomponent> calendar = watched.make();
    WBRKReleaseCalendarInBackground(std::move(calendar));
    EXPECT_FALSE(calendar);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(watched.frees.load(), 1);
    EXPECT_NE(watched.freedOn.load(), nullptr);
    EXPECT_NE(watched.freedOn.load(), QThread::currentThread());
}

TEST(IcalRelease, aCalendarStillHeldElsewhereStaysUntilItsLastHolderLetsGo)
{
    WatchedCalendar watched;
    std::shared_ptr<icalcomponent> calendar = watched.make();
    const std::shared_ptr<icalcomponent> stillHeld = calendar;
    WBRKReleaseCalendarInBackground(std::move(calendar));
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(watched.frees.load(), 0);
    // Still whole: its kind is read.
    EXPECT_EQ(icalcomponent_isa(stillHeld.get()), ICAL_VCALENDAR_COMPONENT);
}
