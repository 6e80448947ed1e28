// The sort keys of texts: in the C locale (LANG=C.UTF-8) a key orders its
// text by the root collation, ignoring case: an accented letter sorts with
// its base letter, not after every ASCII one.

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

TEST(WCKCompare, TextSortKeysOfTheCLocaleFollowTheRootCollation)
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
        {"letters in order", QStringLiteral("apple"), QStringLiteral("Banana"), -1},
        {"a diacritic counts", QStringLiteral("Zoë"), QStringLiteral("zoe"), 1},
        {"a prefix first", QStringLiteral("Last1"), QStringLiteral("last10"), -1},
        {"ASCII beside the capitals does not fold", QStringLiteral("x[@"), QStringLiteral("X{`"), -1},
        {"an accented capital sorts with its letter", QStringLiteral("Élodie Moreau"), QStringLiteral("root"), -1},
        {"an accented small letter too", QStringLiteral("émile"), QStringLiteral("Fabien"), -1},
        {"a ligature with its letters", QStringLiteral("Æsir"), QStringLiteral("Beta"), -1},
    };
    // The collator is made once per thread: a thread of its own makes it in
    // the C locale.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    std::thread([&] {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            const WCKTextSortKey a = WCKMakeTextSortKey(c.a), b = WCKMakeTextSortKey(c.b);
            EXPECT_EQ(WCKCompareTextSortKeys(a, b), c.order);
            EXPECT_EQ(WCKCompareTextSortKeys(b, a), -c.order);
        }
    }).join();
    QLocale::setDefault(before);
}
