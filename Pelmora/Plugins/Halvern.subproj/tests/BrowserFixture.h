#pragma once

// The owner shares five events (two of them in categories) and the client
// shows them in its shared events browser.

#include "SharingFixture.h"

#include "WABHalvernBrowserController.h"

#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QTimeZone>

inline void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(1);
    }
}

inline QStringList summaries(const QList<WBRKEvent *> &events)
{
    QStringList list;
    for (WBRKEvent *event : events)
        list << event->summary();
    list.sort();
    return list;
}

// Answers every question with the button at `index` and records the titles.
struct AlertAnswers
{
    int index = 0;
    QStringList asked;
    AlertAnswers()
    {
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            asked << request.messageText;
            platform::AlertAnswer answer;
            answer.button = index;
            return answer;
        });
    }
    ~AlertAnswers() { platform::Alert::setResponder({}); }
};

// The owner shares five events; the client shows them in its browser.
class HalvernBrowserTest : public SharingFixture
{
protected:
    void SetUp() override
    {
        SharingFixture::SetUp();
        testDefaults().setInteger(0, WABHalvernDefaults::periodIndex); // every event
        testDefaults().setInteger(0, WABHalvernDefaults::statusFilterIndex);
        testDefaults().setInteger(0, WABHalvernDefaults::searchSyntaxTag);
        testDefaults().setBool(false, WABHalvernDefaults::searchIsCaseSensitive);
        const QStringList events{
            QStringLiteral("UID:e1\nSUMMARY:Team meeting\nDTSTART:20300506T090000Z\nDTEND:20300506T100000Z\nSTATUS:CONFIRMED\nX-CATEGORYID:c1"),
            QStringLiteral("UID:e2\nSUMMARY:Lunch\nLOCATION:Team room\nDTSTART:20300507T110000Z\nDTEND:20300507T120000Z\nSTATUS:TENTATIVE\nX-CATEGORYID:c2"),
            QStringLiteral("UID:e3\nSUMMARY:Meeting with the board\nDTSTART:20300508T090000Z\nDTEND:20300508T100000Z\nSTATUS:CANCELLED"),
            QStringLiteral("UID:e4\nSUMMARY:Say \"hi\" to Ann\nDTSTART:20300509T090000Z\nDTEND:20300509T100000Z"),
            QStringLiteral("UID:e5\nSUMMARY:Copy C:\\\\temp\\\\notes\nURL:http://example.com/meeting\nDTSTART:20300510T090000Z\nDTEND:20300510T100000Z"),
        };
        for (const QString &lines : events + moreEvents())
            ASSERT_TRUE(insertEvent(ownerStore, lines)) << lines.toStdString();
        ASSERT_TRUE(ownerStore.saveToArchive());
        owner->controller->exchange().sources().eventCategories = [] {
            return QList<WABHalvernExchange::Category>{{QStringLiteral("c1"), QStringLiteral("Work"), QStringLiteral("#D02020")},
                                                       {QStringLiteral("c2"), QStringLiteral("Home"), QStringLiteral("#2040D0")}};
        };
    }

    // Connects, loads the owner's events at the client, selects its node and
    // waits for the browser to show them.
    ::testing::AssertionResult showOwner()
    {
        if (::testing::AssertionResult connected = connect(); !connected)
            return connected;
        if (!loadOwnerCalendar())
            return ::testing::AssertionFailure() << "the owner's events did not arrive";
        const WFKNodePtr node = ownerAtClient()->pluginEventNode();
        bool invoked = QMetaObject::invokeMethod(client->controller.get(), "pluginEventNodeSelectionDidChange",
                                                 Qt::DirectConnection, Q_ARG(WFKNodePtr, node));
        if (!invoked)
            return ::testing::AssertionFailure() << "the node selection is not invokable";
        if (!QTest::qWaitFor([&] { return browser()->arrangedEvents().size() >= 5 + moreEvents().size(); }, kSharingWaitMs))
            return ::testing::AssertionFailure() << "the browser shows " << browser()->arrangedEvents().size() << " events";
        return ::testing::AssertionSuccess();
    }

    WABHalvernBrowserController *browser() const { return client->controller->browser(); }
    // Events a test adds to the five (VEVENT property lines).
    virtual QStringList moreEvents() const { return {}; }
    WBRKEvent *clientEvent(const QString &uniqueId) const
    {
        for (WBRKEvent *event : browser()->arrangedEvents())
            if (event->uniqueId() == uniqueId)
                return event;
        return nullptr;
    }
    WBRKEvent *ownerEvent(const QString &uniqueId) { return ownerStore.findSourceEventWithUniqueId(uniqueId); }

    // The owner stops sharing and the client drops its record of it, with
    // the peer's model and store unless the test holds the record.
    void ownerGoesAway()
    {
        owner->controller->stopSharingServer();
        // The record leaves the peer's table first, then the controller
        // hears of it and takes the owner's node away.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ownerAtClient() && !client->controller->pluginNode(); }, kSharingWaitMs));
        settle();
    }
    // The owner shares again, the client connects anew and, once its
    // controller lists the owner's node, selects it and waits for the events.
    void ownerComesBack()
    {
        owner->controller->startSharingServer();
        ASSERT_TRUE(owner->peer()->isStarted());
        if (!ownerAtClient()) {
            ASSERT_TRUE(client->peer()->connectToPeerAtAddress(owner->address, owner->port, QString()));
        }
        // The peer's table holds the record before the controller hears of
        // the connection; the node names its peer only from then on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return clientListsOwner() && clientAtOwner(); }, kSharingWaitMs));
        bool invoked = QMetaObject::invokeMethod(client->controller.get(), "pluginEventNodeSelectionDidChange",
                                                 Qt::DirectConnection, Q_ARG(WFKNodePtr, ownerAtClient()->pluginEventNode()));
        ASSERT_TRUE(invoked);
        ASSERT_TRUE(QTest::qWaitFor([&] { return clientCopy() && clientCopy()->isValid(); }, kSharingWaitMs));
    }
    // The client's controller has listed the owner's node.
    bool clientListsOwner() const
    {
        const WABHalvernPeerMetadataPtr record = ownerAtClient();
        return record && record->pluginEventNode()->nodeData().toMap().value(QStringLiteral("UID")) == owner->id();
    }

    // Waits until the owner's copy of an event satisfies `check`.
    bool ownerSees(const QString &uniqueId, const std::function<bool(WBRKEvent *)> &check)
    {
        return QTest::qWaitFor([&] {
            WBRKEvent *event = ownerEvent(uniqueId);
            return event && check(event);
        }, kSharingWaitMs);
    }
};

// A weekly series of four Mondays from 2030-05-06 ("w1") beside the five
// events, whose occurrences are made on both sides for May and June 2030.
class HalvernSeriesTest : public HalvernBrowserTest
{
protected:
    void SetUp() override
    {
        HalvernBrowserTest::SetUp();
        const QDateTime from(QDate(2030, 5, 1), QTime(0, 0), QTimeZone::utc());
        const auto windows = [from] { return WBRKDayWindows::between({{from, from.addDays(60)}}); };
        client->controller->exchange().sources().filterWindows = windows;
        owner->controller->exchange().sources().localFilterWindows = windows;
    }

    QStringList moreEvents() const override
    {
        return {QStringLiteral("UID:w1\nSUMMARY:Weekly\nDTSTART:20300506T080000Z\nDTEND:20300506T090000Z\nRRULE:FREQ=WEEKLY;COUNT=4")};
    }

    // The client's occurrence of the series on that day.
    WBRKEvent *clientOccurrence(const QDate &day) const
    {
        WBRKEvent *series = clientCopy() ? clientCopy()->findSourceEventWithUniqueId(QStringLiteral("w1")) : nullptr;
        if (!series)
            return nullptr;
        for (WBRKEvent *occurrence : series->occurences())
            if (occurrence->dtstart().toUTC().date() == day)
                return occurrence;
        return nullptr;
    }

    // The owner's occurrences (generated and detached) by UTC day.
    QHash<QDate, WBRKEvent *> ownerOccurrences()
    {
        QHash<QDate, WBRKEvent *> days;
        if (WBRKEvent *series = ownerEvent(QStringLiteral("w1"))) {
            for (WBRKEvent *occurrence : series->occurences())
                days.insert(occurrence->dtstart().toUTC().date(), occurrence);
            for (WBRKEvent *detached : series->recurevents())
                days.insert(detached->dtstart().toUTC().date(), detached);
        }
        return days;
    }
};

