#include "../../WexaComKit/tests/ComFixture.h"

#include "WABComCenterCommands.h"

#include "WCMKCoreCall.h"

#include "platform/objectstore/FetchRequest.h"
#include "platform/ui/Alert.h"

namespace C = WABComCenterCommands;

TEST(ComCenterCommands, ANewEventStartsAnHourFromNowWithoutSeconds)
{
    const struct { QDateTime now; QDateTime start; QDateTime end; } cases[] = {
        {QDateTime(QDate(2026, 3, 10), QTime(23, 40, 30)), QDateTime(QDate(2026, 3, 11), QTime(0, 40)),
         QDateTime(QDate(2026, 3, 11), QTime(1, 40))},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), QDateTime(QDate(2027, 1, 1), QTime(0, 59)),
         QDateTime(QDate(2027, 1, 1), QTime(1, 59))},
        {QDateTime(QDate(2026, 3, 10), QTime(10, 15, 42)), QDateTime(QDate(2026, 3, 10), QTime(11, 15)),
         QDateTime(QDate(2026, 3, 10), QTime(12, 15))},
    };
    for (const auto &c : cases) {
        const C::EventTimes times = C::newEventTimes(c.now);
        EXPECT_EQ(times.start, c.start) << c.now.toString().toStdString();
        EXPECT_EQ(times.end, c.end) << c.now.toString().toStdString();
    }
}

TEST(ComCenterCommands, TitlesByKindAndCount)
{
    EXPECT_EQ(C::newEventTitle(QStringLiteral("calls"), 1), QStringLiteral("New appointment from phone call communication"));
    EXPECT_EQ(C::newEventTitle(QStringLiteral("emails"), 2), QStringLiteral("New appointment from email communications"));
    EXPECT_EQ(C::newEventTitle(QStringLiteral("sms"), 0), QStringLiteral("New appointment from SMS communication"));
    // A smart filter has no binding key: the generic title.
    EXPECT_EQ(C::newEventTitle(QString(), 3), QStringLiteral("New appointment from communications"));
    EXPECT_EQ(C::newTaskTitle(QStringLiteral("documents"), 1), QStringLiteral("New task from mailing communication"));
    EXPECT_EQ(C::newTaskTitle(QStringLiteral("records"), 1), QStringLiteral("New task from communication"));
}

TEST(ComCenterCommands, CommandsAreOnForTheSelectionsThatAllowThem)
{
    using C = WABComCenterCommands::Command;
    using S = WABComCenterCommands::Selection;
    const S none{};
    const S oneCall{1, false, true, true, false};
    const S oneEmail{1, true, false, false, true};
    const S twoCalls{2, false, true, false, false};
    const struct { C command; bool none, oneCall, oneEmail, twoCalls; } cases[] = {
        {C::AddCall, true, true, true, true},
        {C::Open, false, false, true, false},
        {C::Edit, false, true, false, true},
        {C::Delete, false, true, false, true},
        {C::QuickEdit, false, true, false, false},
        {C::QuickLook, false, false, true, false},
        {C::OpenInSeparateWindow, false, true, true, true},
        {C::CreateEvent, false, true, true, true},
        {C::Print, false, true, true, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WABComCenterCommands::isCommandEnabled(c.command, none), c.none) << int(c.command);
        EXPECT_EQ(WABComCenterCommands::isCommandEnabled(c.command, oneCall), c.oneCall) << int(c.command);
        EXPECT_EQ(WABComCenterCommands::isCommandEnabled(c.command, oneEmail), c.oneEmail) << int(c.command);
        EXPECT_EQ(WABComCenterCommands::isCommandEnabled(c.command, twoCalls), c.twoCalls) << int(c.command);
    }
    EXPECT_EQ(WABComCenterCommands::entityToAdd(C::AddMailing), QStringLiteral("Document"));
    EXPECT_TRUE(WABComCenterCommands::entityToAdd(C::Print).isEmpty());
}

using ComCenterDelete = ComFixture;

TEST_F(ComCenterDelete, DeletingAsksFirst)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    ASSERT_TRUE(context()->save());
    int asked = 0;
    int answer = 1; // Cancel
    platform::Alert::setResponder([&](const platform::AlertRequest &) {
        ++asked;
        return platform::AlertAnswer{answer, false};
    });
    EXPECT_FALSE(C::deleteRecords({}, nullptr));
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(C::deleteRecords({call}, nullptr));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(call->isDeleted());
    answer = 0; // Delete
    EXPECT_TRUE(C::deleteRecords({call}, nullptr));
    EXPECT_EQ(asked, 2);
    platform::FetchRequest request(QStringLiteral("Call"));
    EXPECT_TRUE(context()->executeFetchRequest(request).isEmpty());
    platform::Alert::setResponder({});
}
