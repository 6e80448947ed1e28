#pragma once

// Checks that wait for a condition while the event loop runs, and report to
// gtest. Qt's QTRY_ macros report to a QTest run, which these suites are
// not: a failing QTRY_ would return from the test and leave it passed.

#include <QTest>

#include <gtest/gtest.h>

// The condition becomes true within the time (ms), or the test fails.
#define EXPECT_EVENTUALLY_WITH_TIMEOUT(condition, timeoutMs)                                           \
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, (timeoutMs))) << "never became true: " #condition
#define EXPECT_EVENTUALLY(condition) EXPECT_EVENTUALLY_WITH_TIMEOUT(condition, 5000)

// The two values become equal within the time (ms); else gtest shows both.
#define EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(actual, expected, timeoutMs)                                 \
    do {                                                                                                \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, (timeoutMs));                    \
        EXPECT_EQ(actual, expected);                                                                    \
    } while (false)
#define EXPECT_EVENTUALLY_EQ(actual, expected) EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(actual, expected, 5000)
