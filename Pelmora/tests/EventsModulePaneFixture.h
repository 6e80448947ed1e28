#pragma once

// The events pane over a model of its own in a fresh folder, the event
// windows reporting to it, alerts answered from a queue (the first button
// when it is empty), and helpers for events, series and subscriptions.

#include "WABEventLocalController.h"
#include "WABEventLocalFilterController.h"
#include "WABEventLocalModel.h"
#include "WABEventLocalWindowController.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKSubscribeInfo.h"
#include "WFKCalendar.h"
#include "WTKEnhancedCalendarView.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QQueue>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class EventsModulePane : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            alerts << request.messageText;
            alertTexts << request.informativeText;
            alertSuppressions << request.suppressionText;
            return answers.isEmpty() ? platform::AlertAnswer{0, false} : answers.dequeue();
        });
        model = std::make_unique<WABEventLocalModel>(dir.filePath(QStringLiteral("Events.coredata")));
        pane = std::make_unique<WABEventLocalController>(model.get());
        pane->applicationIsStarting();
        settle();
        windows()->setLocalPane(pane.get());
    }

    void TearDown() override
    {
        windows()->forceClosingAllWindows();
        windows()->setLocalPane(nullptr);
        pane.reset();
        model.reset();
        platform::Alert::setResponder({});
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABEventLocalController::doubleActionKey);
    }

    // Closed windows leave the registry once their deletion ran.
    static void closeAll()
    {
        windows()->forceClosingAllWindows();
        settle();
    }

    // Every event listed (the All mode, no status filter), whatever the
    // tests before left.
    void listEveryEvent()
    {
        pane->localFilterController()->calendarView()->setActivateMode(kWTKEnhancedCalendarAllMode);
        pane->applyStatusFilter(0);
        settle();
    }

    static WABEventLocalWindowController *windows() { return WABEventLocalWindowController::sharedInstance(); }
    WBRKEventManager *store() const { return model->eventManager(); }

    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(1);
        }
    }

    // The pane on its week view; answers the first day the week shows.
    QDate showWeek()
    {
        pane->localFilterController()->calendarView()->setActivateMode(kWTKEnhancedCalendarWeekMode);
        pane->calendarButtonActivated();
        pane->displayWeekActivated();
        settle();
        return pane->columnDay(0).value_or(QDate());
    }

    WBRKEvent *add(const QString &summary, const QDateTime &start, int minutes = 60)
    {
        auto *event = store()->managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        store()->managedObjectContext()->assignObjectToPersistentStore(event, store()->primaryStore());
        event->setSummary(summary);
        event->setUniqueId(summary);
        // A timed event of the calendar's zone: without a zone name it would
        // be a floating one, whose dates are read by their GMT fields.
        const QTimeZone zone = WFKCalendar::defaultTimeZone();
        event->setDtstartInstant(start, zone, false);
        event->setDtendInstant(start.addSecs(minutes * 60), zone, false);
        return event;
    }

    // A daily series of three days from 2 March 2026, 10:00 local time.
    WBRKEvent *addSeries(const QString &summary)
    {
        WBRKEvent *source = add(summary, QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
        source->setHasRecurrenceRule(true);
        source->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=3"));
        store()->resetRecurrenceForEvent(source);
        return source;
    }

    static WBRKEvent *occurrenceOn(WBRKEvent *source, int dayOfMonth)
    {
        for (WBRKEvent *occurrence : source->occurences())
            if (occurrence->dtstart().toLocalTime().date().day() == dayOfMonth)
                return occurrence;
        return nullptr;
    }

    void subscribe(WBRKEvent *event)
    {
        auto *info =
            store()->managedObjectContext()->insertNewObject<WBRKSubscribeInfo>(QStringLiteral("SubscribeInfo"));
        store()->managedObjectContext()->assignObjectToPersistentStore(info, store()->primaryStore());
        event->setObjectForKey(info, QStringLiteral("subscribeInfo"));
    }

    QTemporaryDir dir;
    std::unique_ptr<WABEventLocalModel> model;
    std::unique_ptr<WABEventLocalController> pane;
    QStringList alerts;
    QStringList alertTexts; // the informative texts, in the same order
    QStringList alertSuppressions; // the boxes' texts (empty for none), in the same order
    QQueue<platform::AlertAnswer> answers;
};

