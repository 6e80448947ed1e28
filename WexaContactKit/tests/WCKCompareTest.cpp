// The sort keys of texts: in the C locale a key orders its text as the
// collator does, ignoring case, also past the Basic Multilingual Plane.

#include "WCKCompare.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <thread>

namespace {

QString utf16(std::initializer_list<char16_t> units)
{
    QString text;
    for (const char16_t unit : units)
        text += QChar(unit);
    return text;
}

} // namespace

TEST(WCKCompare, TextSortKeysOfTheCLocaleIgnoreCase)
{
    struct Case
    {
        const char *what;
        QString a, b;
        int order;
    };
    const QString deseretCapital = utf16({0xD801, 0xDC00}); // U+10400, folds to U+10428
    const QString deseretSmall = utf16({0xD801, 0xDC28});
    const Case cases[] = {
        {"accented capitals", QStringLiteral("ÉCOLE"), QStringLiteral("école"), 0},
        {"a title-case letter", QStringLiteral("ǅungla"), QStringLiteral("ǆungla"), 0},
        {"a surrogate pair folds", deseretCapital + QStringLiteral("x"), deseretSmall + QStringLiteral("X"), 0},
        {"a pair stays one character", deseretSmall, utf16({0xFFFD}), -1},
        {"a lone surrogate reads as U+FFFD", utf16({0xDC00}) + QStringLiteral("a"), utf16({0xFFFD}) + QStringLiteral("A"), 0},
        {"a lone high surrogate at the end", QStringLiteral("b") + utf16({0xD801}), QStringLiteral("B") + utf16({0xFFFD}), 0},
        {"letters in order", QStringLiteral("apple"), QStringLiteral("Banana"), -1},
        {"a diacritic counts", QStringLiteral("Zoë"), QStringLiteral("zoe"), 1},
        {"a prefix first", QStringLiteral("Last1"), QStringLiteral("last10"), -1},
        {"ASCII beside the capitals does not fold", QStringLiteral("x[@"), QStringLiteral("X{`"), -1},
    };
    // The collator is made once per thread: a thread of its own makes it in
    // the C locale.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    std::thread([&] {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            const WCKTextSortKey a = WCKMakeTextSortKey(c.a), b = WCKMakeTextSortKey(c.b);
            EXPECT_FALSE(a.collation.has_value());
            EXPECT_EQ(WCKCompareTextSortKeys(a, b), c.order);
            EXPECT_EQ(WCKCompareTextSortKeys(b, a), -c.order);
        }
    }).join();
    QLocale::setDefault(before);
}
