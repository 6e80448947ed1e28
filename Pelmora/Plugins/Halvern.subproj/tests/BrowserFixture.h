#pragma once

// The owner shares five events (two of them in categories) and the client
// shows them in its shared events browser.

#include "SharingFixture.h"

#include "WABHalvernBrowserController.h"

#include <QCoreApplication>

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
};

