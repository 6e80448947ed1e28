#include "platform/foundation/Log.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
QStringList g_lines;
void collect(const QString &line) { g_lines << line; }
} // namespace

TEST(Log, WritesProgramPidAndText)
{
    g_lines.clear();
    platform::setLogSink(collect);
    platform::log(QStringLiteral("hello %1").arg(42));
    platform::setLogSink(nullptr);
    ASSERT_EQ(g_lines.size(), 1);
    EXPECT_TRUE(g_lines.first().endsWith(QStringLiteral("] hello 42")));
    EXPECT_TRUE(g_lines.first().contains(QStringLiteral("PelmoraTests[")));
}
