#pragma once

#include "WBRKDayWindows.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WFKCalendar.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

// Events in an in-memory calendar store, in a fixed default time zone.
class CalendarViewsFixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        WFKCalendar::setDefaultTimeZone(QTimeZone("Europe/Paris"));
        manager = std::make_unique<WBRKEventManager>(QString(), WBRKDayWindows::noExpansion());
        ASSERT_TRUE(manager->isOpen());
    }
    void TearDown() override
    {
        manager.reset();
        WFKCalendar::setDefaultTimeZone(QTimeZone::systemTimeZone());
    }

    WBRKEvent *newEvent(const QString &summary)
    {
        auto *context = manager->managedObjectContext();
        auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        context->assignObjectToPersistentStore(event, manager->primaryStore());
        event->setUniqueId(summary + QStringLiteral("-uid"));
        event->setSummary(summary);
        return event;
    }
    static QDateTime paris(QDate day, int hour, int minute = 0)
    {
        return QDateTime(day, QTime(hour, minute), QTimeZone("Europe/Paris"));
    }
    WBRKEvent *timed(const QString &summary, const QDateTime &start, const QDateTime &end)
    {
        WBRKEvent *event = newEvent(summary);
        event->setDtstartInstant(start, start.timeZone(), false);
        event->setDtendInstant(end, end.timeZone(), false);
        return event;
    }
    // From the first to the last day, both included.
    WBRKEvent *allDay(const QString &summary, QDate first, QDate last)
    {
        WBRKEvent *event = newEvent(summary);
        event->setDtstartInstant(QDateTime(first, QTime(12, 0), QTimeZone::utc()), QTimeZone::utc(), true);
        event->setDtendInstant(QDateTime(last, QTime(12, 0), QTimeZone::utc()), QTimeZone::utc(), true);
        event->setAllDay(true);
        return event;
    }
    WBRKEvent *floating(const QString &summary, QDate day, int hour, int minutes)
    {
        WBRKEvent *event = newEvent(summary);
        event->setFloatingStartDateComponents({day.year(), day.month(), day.day(), hour, 0, 0, 0});
        const QDateTime end = QDateTime(day, QTime(hour, 0)).addSecs(minutes * 60);
        event->setFloatingEndDateComponents(
            {end.date().year(), end.date().month(), end.date().day(), end.time().hour(), end.time().minute(), 0, 0});
        return event;
    }

    std::unique_ptr<WBRKEventManager> manager;
};
