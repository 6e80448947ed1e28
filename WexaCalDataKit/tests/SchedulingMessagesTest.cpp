#include "CalDataTestSupport.h"
#include "WBRKPriorityScale.h"
#include "WBRKSchedulingMessages.h"

#include <gtest/gtest.h>

namespace {

using namespace WBRKSchedulingMessages;

// The content lines of a message, unfolded, without the CRLFs.
QStringList linesOf(icalcomponent *component)
{
    QString text = icsStringRepresentation(component);
    text.replace(QStringLiteral("\r\n "), QString());
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

WBRKIcalComponentPtr vevent(const char *uid, const QString &extra = QString())
{
    return eventWith(QStringLiteral("SUMMARY:%1\n").arg(QLatin1String(uid)) + extra
                     + QStringLiteral("DTSTART:20080101T100000Z"));
}

std::vector<WBRKIcalComponentPtr> components(std::initializer_list<const char *> uids)
{
    std::vector<WBRKIcalComponentPtr> list;
    for (const char *uid : uids)
        list.push_back(uid ? vevent(uid) : nullptr);
    return list;
}

QStringList summaries(const QStringList &lines)
{
    return lines.filter(QStringLiteral("SUMMARY:"));
}

TEST(SchedulingMessages, publishHeaderAndComponentsInOrder)
{
    const WBRKIcalComponentPtr message =
        publishComponent(components({"one", nullptr, "two"}), QStringLiteral("-//Pelmora//EN"));
    ASSERT_TRUE(message);
    const QStringList lines = linesOf(message.get());
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines.mid(0, 4), QStringList({QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0"),
                                            QStringLiteral("PRODID:-//Pelmora//EN"),
                                            QStringLiteral("METHOD:PUBLISH")}));
    // LAST-MODIFIED is a UTC date-time, as RFC 5545 requires.
    EXPECT_TRUE(lines.at(4).startsWith(QStringLiteral("LAST-MODIFIED:")));
    EXPECT_TRUE(lines.at(4).endsWith(QLatin1Char('Z')));
    EXPECT_EQ(summaries(lines), QStringList({QStringLiteral("SUMMARY:one"), QStringLiteral("SUMMARY:two")}));

    const WBRKIcalComponentPtr empty = publishComponent({}, QStringLiteral("p"));
    EXPECT_EQ(icalcomponent_count_components(empty.get(), ICAL_ANY_COMPONENT), 0);
    EXPECT_FALSE(publishComponent(components({"one"}), QString()));
}

TEST(SchedulingMessages, requestCarriesTheUserAsOrganizer)
{
    const struct {
        const char *email;
        const char *name;
        const char *organizer;
    } cases[] = {
        {"me@example.org", "Ann Smith", "ORGANIZER;CN=Ann Smith;ROLE=CHAIR:mailto:me@example.org"},
        {"me@example.org", "", "ORGANIZER;ROLE=CHAIR:mailto:me@example.org"},
        {"", "Ann Smith", "ORGANIZER;ROLE=CHAIR:invalid:noemail"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.organizer);
        // The source's own organizer gives way to the user.
        const WBRKIcalComponentPtr message = requestComponent(
            vevent("source", QStringLiteral("ORGANIZER:mailto:old@example.org\n")), components({"detached"}),
            QString::fromLatin1(c.email), QString::fromLatin1(c.name), QStringLiteral("p"));
        const QStringList lines = linesOf(message.get());
        EXPECT_TRUE(lines.contains(QStringLiteral("METHOD:REQUEST")));
        EXPECT_EQ(lines.filter(QStringLiteral("ORGANIZER")), QStringList(QString::fromLatin1(c.organizer)));
        EXPECT_EQ(summaries(lines),
                  QStringList({QStringLiteral("SUMMARY:source"), QStringLiteral("SUMMARY:detached")}));
    }
    const WBRKIcalComponentPtr headerOnly =
        requestComponent(nullptr, components({"detached"}), QString(), QString(), QStringLiteral("p"));
    ASSERT_TRUE(headerOnly);
    EXPECT_EQ(icalcomponent_count_components(headerOnly.get(), ICAL_ANY_COMPONENT), 0);
    EXPECT_FALSE(requestComponent(vevent("s"), {}, QString(), QString(), QString()));
}

TEST(SchedulingMessages, replyCarriesTheSourceThenItsDetachedOccurrences)
{
    const WBRKIcalComponentPtr message = replyComponent(
        vevent("source", QStringLiteral("SEQUENCE:3\nATTENDEE;PARTSTAT=ACCEPTED:mailto:me@example.org\n")),
        components({"d1", "d2"}), QStringLiteral("p"));
    const QStringList lines = linesOf(message.get());
    EXPECT_TRUE(lines.contains(QStringLiteral("METHOD:REPLY")));
    EXPECT_EQ(lines.filter(QStringLiteral("ATTENDEE")).size(), 1);
    EXPECT_TRUE(lines.contains(QStringLiteral("SEQUENCE:3")));
    EXPECT_EQ(summaries(lines), QStringList({QStringLiteral("SUMMARY:source"), QStringLiteral("SUMMARY:d1"),
                                             QStringLiteral("SUMMARY:d2")}));
    EXPECT_TRUE(lines.filter(QStringLiteral("ORGANIZER")).isEmpty());
}

TEST(SchedulingMessages, textOfNoComponentIsLogged)
{
    LogCapture log;
    EXPECT_TRUE(icsStringRepresentation(nullptr, QStringLiteral("WBRKEvent"), QStringLiteral("icsString"))
                    .isNull());
    EXPECT_TRUE(log.contains(QStringLiteral("WBRKEvent,icsString can't get a valid icalcomponent!")));
}

TEST(SchedulingMessages, updatesGoOnlyToAttendeesWithARole)
{
    using Roles = QList<std::optional<int>>;
    EXPECT_FALSE(checkSendUpdate(Roles()));
    EXPECT_FALSE(checkSendUpdate(Roles{20044}));
    EXPECT_FALSE(checkSendUpdate(Roles({20044, 20044})));
    EXPECT_TRUE(checkSendUpdate(Roles({20044, 20041})));
    EXPECT_TRUE(checkSendUpdate(Roles({std::nullopt})));
}

// A received message is read only as a VCALENDAR; its method is answered
// as written, empty when there is none.
TEST(SchedulingMessages, receivedMessageAndItsMethod)
{
    struct Case {
        const char *name;
        QString text;
        bool calendar;
        QString method;
    };
    const QString event = QStringLiteral("BEGIN:VEVENT\r\nUID:m-1\r\nDTSTAMP:20240105T100000Z\r\n"
                                         "DTSTART:20240110T090000Z\r\nSUMMARY:Review\r\nEND:VEVENT\r\n");
    const QString header = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n");
    const QList<Case> cases = {
        {"request", header + QStringLiteral("METHOD:REQUEST\r\n") + event + QStringLiteral("END:VCALENDAR\r\n"),
         true, QStringLiteral("REQUEST")},
        {"reply", header + QStringLiteral("METHOD:REPLY\r\n") + event + QStringLiteral("END:VCALENDAR\r\n"), true,
         QStringLiteral("REPLY")},
        {"no method", header + event + QStringLiteral("END:VCALENDAR\r\n"), true, QString()},
        {"bare event", event, false, QString()},
        {"blank", QStringLiteral("  \r\n"), false, QString()},
        {"not iCalendar", QStringLiteral("hello"), false, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const WBRKIcalComponentPtr calendar = WBRKSchedulingMessages::parseMessage(c.text);
        EXPECT_EQ(calendar != nullptr, c.calendar);
        EXPECT_EQ(WBRKSchedulingMessages::methodOf(calendar.get()), c.method);
    }
}

TEST(PriorityScale, bothScalesAndTheirLabels)
{
    const struct {
        int priority;
        int stars;
        const char *label;
    } cases[] = {
        {0, 0, "None"}, {1, 5, "Highest Priority"}, {2, 0, "None"}, {3, 4, "High Priority"},
        {4, 0, "None"}, {5, 3, "Normal Priority"},  {6, 0, "None"}, {7, 2, "Low Priority"},
        {8, 0, "None"}, {9, 1, "Lowest Priority"},  {10, 0, "None"}, {-1, 0, "None"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.priority);
        EXPECT_EQ(WBRKPriorityScale::number2stars(c.priority), c.stars);
        EXPECT_EQ(WBRKPriorityScale::number2priority(c.priority), QString::fromLatin1(c.label));
        const bool labelled = c.stars != 0;
        EXPECT_EQ(WBRKPriorityScale::priority2number(WBRKPriorityScale::number2priority(c.priority)),
                  labelled ? c.priority : 0);
        if (labelled) {
            EXPECT_EQ(WBRKPriorityScale::stars2number(c.stars), c.priority);
        }
    }
    EXPECT_EQ(WBRKPriorityScale::stars2number(0), 0);
    EXPECT_EQ(WBRKPriorityScale::stars2number(6), 0);
    EXPECT_EQ(WBRKPriorityScale::priority2number(QStringLiteral("Very high")), 0);
}

} // namespace
