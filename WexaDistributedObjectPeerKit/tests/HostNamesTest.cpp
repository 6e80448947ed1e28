// The host names that name peers which publish no name of their own.

#include "WDOPKHostNames.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(WDOPKHostNamesTest, AnAddressIsNamedByItsHostOnceLookedUpAndByItselfUntilThen)
{
    const struct
    {
        const char *name;
        QString asked;
        QString named; // once the lookup ended
        bool looksUp;
    } cases[] = {
        {"the loopback address", QStringLiteral("127.0.0.1"), QStringLiteral("localhost"), true},
        {"an address with no host name", QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.2"), true},
        {"a name, not an address", QStringLiteral("owner.example"), QStringLiteral("owner.example"), false},
        {"nothing", QString(), QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WDOPKHostNames names;
        QSignalSpy resolved(&names, &WDOPKHostNames::hostNameResolved);
        // Asked again while the lookup runs: the address, and no second lookup.
        for (int ask = 0; ask < 3; ++ask)
            EXPECT_EQ(names.hostNameForAddressData(c.asked), c.asked);
        if (!c.looksUp) {
            // No answer within the wait.
            QTest::qWait(100);
            EXPECT_EQ(resolved.count(), 0);
            EXPECT_FALSE(names.isResolved(c.asked));
            continue;
        }
        ASSERT_TRUE(resolved.wait(10000));
        // No second answer within the wait.
        QTest::qWait(100);
        ASSERT_EQ(resolved.count(), 1);
        EXPECT_EQ(resolved.first().at(0).toString(), c.asked);
        EXPECT_EQ(resolved.first().at(1).toString(), c.named);
        // Known from now on, without another lookup.
        EXPECT_TRUE(names.isResolved(c.asked));
        EXPECT_EQ(names.hostNameForAddressData(c.asked), c.named);
        // No second answer within the wait.
        QTest::qWait(50);
        EXPECT_EQ(resolved.count(), 1);
    }
}
