#include "WFKDataAdditions.h"
#include "WFKMIMEEncoding.h"
#include "WFKStringAdditions.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <stdexcept>

using namespace WFKStringAdditions;

TEST(StringAdditionsTest, CaseInsensitiveTests)
{
    EXPECT_EQ(rangeOfNoCaseString(QStringLiteral("Hello World"), QStringLiteral("WORLD")), 6);
    EXPECT_EQ(rangeOfNoCaseString(QStringLiteral("Hello"), QStringLiteral("x")), -1);
    EXPECT_TRUE(hasString(QStringLiteral("abcdef"), QStringLiteral("cd")));
    EXPECT_FALSE(hasString(QStringLiteral("abcdef"), QStringLiteral("CD")));
    EXPECT_FALSE(hasString(QString(), QStringLiteral("a")));
    EXPECT_TRUE(caseInsensitiveHasString(QStringLiteral("abcdef"), QStringLiteral("CD")));
    EXPECT_TRUE(hasCaseInsensitivePrefix(QStringLiteral("Hello"), QStringLiteral("hE")));
    EXPECT_FALSE(hasCaseInsensitivePrefix(QStringLiteral("He"), QStringLiteral("hello")));
    EXPECT_TRUE(hasCaseInsensitiveSuffix(QStringLiteral("Hello"), QStringLiteral("LO")));
    EXPECT_FALSE(hasCaseInsensitiveSuffix(QStringLiteral("lo"), QStringLiteral("hello")));
    EXPECT_TRUE(caseInsensitiveIsEqualToString(QStringLiteral("ABC"), QStringLiteral("abc")));
    EXPECT_FALSE(caseInsensitiveIsEqualToString(QStringLiteral("ABC"), QStringLiteral("abcd")));
    EXPECT_FALSE(caseInsensitiveIsEqualToString(QStringLiteral("ABC"), QString()));
    EXPECT_TRUE(caseInsensitiveIsEqualToString(QString(QLatin1String("")), QString(QLatin1String(""))));
}

TEST(StringAdditionsTest, FindFirstWildcardMatch)
{
    EXPECT_EQ(findRegexFirstString(QStringLiteral("date >= $-3_start"), QStringLiteral("$*_start")),
              QStringLiteral("-3"));
    EXPECT_TRUE(findRegexFirstString(QStringLiteral("date >= 3_start"), QStringLiteral("$*_start")).isNull());
    EXPECT_TRUE(findRegexFirstString(QStringLiteral("$-3"), QStringLiteral("$*_start")).isNull());
    EXPECT_TRUE(findRegexFirstString(QStringLiteral("$-3_start"), QStringLiteral("$_start")).isNull());
    EXPECT_TRUE(findRegexFirstString(QString(), QStringLiteral("$*_start")).isNull());
    const QString empty = findRegexFirstString(QStringLiteral("ab"), QStringLiteral("a*b"));
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
}

TEST(StringAdditionsTest, FindAllWildcardMatches)
{
    const auto casts = findRegexString(QStringLiteral("CAST(1) CAST(2) CAST("), QStringLiteral("CAST(*)"));
    ASSERT_TRUE(casts.has_value());
    EXPECT_EQ(*casts, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

    const auto noStar = findRegexString(QStringLiteral("CAST(1)"), QStringLiteral("CAST("));
    ASSERT_TRUE(noStar.has_value());
    EXPECT_TRUE(noStar->isEmpty());

    EXPECT_FALSE(findRegexString(QStringLiteral("CAST(1)"), QStringLiteral("X(*)")).has_value());
    EXPECT_FALSE(findRegexString(QString(), QStringLiteral("a*b")).has_value());

    // A prefix with no suffix after it ends the search without a match.
    const auto open = findRegexString(QStringLiteral("<a> <b"), QStringLiteral("<*>"));
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(*open, QStringList{QStringLiteral("a")});

    // Labels as the mail-merge code collects them.
    const auto labels = findRegexString(QStringLiteral("${p.email.label[work]} ${p.email.label[home]}!"),
                                        QStringLiteral(".email.label[*]}"));
    ASSERT_TRUE(labels.has_value());
    EXPECT_EQ(*labels, (QStringList{QStringLiteral("work"), QStringLiteral("home")}));

    const auto ranged = findRegexString(QStringLiteral("<a><b><c>"), QStringLiteral("<*>"), 3, 6);
    ASSERT_TRUE(ranged.has_value());
    EXPECT_EQ(*ranged, (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
}

TEST(StringAdditionsTest, WildcardReplacement)
{
    struct Case {
        const char *text;
        const char *pattern;
        const char *replacement;
        const char *expected;
    } cases[] = {
        {"<a><b>", "<*>", "[*]", "[a][b]"},
        {"x<a>y<a>z", "<*>", "[*]", "x[a]y[a]z"},
        {"no match here", "<*>", "[*]", "no match here"},
        {"", "<*>", "[*]", ""},
        // A prefix that no suffix follows leaves the text alone.
        {"<a", "<*>", "[*]", "<a"},
        {"<a> and <b", "<*>", "[*]", "[a] and <b"},
        {"a-b-c", "-", "+", "a+b+c"},
        {"AALARM:20240101T090000\nX:1\n", "AALARM:*\n",
         "BEGIN:VALARM\nACTION:AUDIO\nTRIGGER;TZID=Europe/Paris:*\nEND:VALARM\n",
         "BEGIN:VALARM\nACTION:AUDIO\nTRIGGER;TZID=Europe/Paris:20240101T090000\nEND:VALARM\nX:1\n"},
    };
    for (const auto &c : cases) {
        QString text = QString::fromUtf8(c.text);
        replaceRegexString(text, QString::fromUtf8(c.pattern), QString::fromUtf8(c.replacement));
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.text;
    }
}

TEST(StringAdditionsTest, LiteralReplacementCountsAndAddressLines)
{
    QString s = QStringLiteral("a.b.c");
    EXPECT_EQ(replaceString(s, QStringLiteral("."), QStringLiteral("::")), 2);
    EXPECT_EQ(s, QStringLiteral("a::b::c"));
    EXPECT_EQ(replaceString(s, QStringLiteral("x"), QStringLiteral("y")), 0);
    EXPECT_EQ(replaceString(s, QString(), QStringLiteral("y")), 0);
    QString t = QStringLiteral("Abc abc");
    EXPECT_EQ(replaceString(t, QStringLiteral("ABC"), QStringLiteral("x"), Qt::CaseInsensitive), 2);
    EXPECT_EQ(t, QStringLiteral("x x"));

    // The count is of the replacements made: occurrences that overlap an
    // earlier one are not replaced and not counted.
    struct Case {
        const char *text;
        const char *target;
        Qt::CaseSensitivity cs;
        qsizetype count;
        const char *expected;
    } overlapping[] = {
        {"aaa", "aa", Qt::CaseSensitive, 1, "-a"},
        {"aaaa", "aa", Qt::CaseSensitive, 2, "--"},
        {"aAa", "AA", Qt::CaseInsensitive, 1, "-a"},
        {"abab-abab", "abab", Qt::CaseSensitive, 2, "---"},
    };
    for (const auto &c : overlapping) {
        QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(replaceString(text, QString::fromLatin1(c.target), QStringLiteral("-"), c.cs), c.count) << c.text;
        EXPECT_EQ(text, QString::fromLatin1(c.expected)) << c.text;
    }

    QString spaces = QStringLiteral("a     b  c");
    removeMultipleSpaceInString(spaces);
    EXPECT_EQ(spaces, QStringLiteral("a b c"));
    QString city = QStringLiteral("New York");
    replaceSpaceByPlus(city);
    EXPECT_EQ(city, QStringLiteral("New+York"));
}

TEST(StringAdditionsTest, QuotedPrintableUsesBodyRules)
{
    struct Case {
        const char *in;
        const char *expected;
    } cases[] = {
        {"caf=C3=A9 au lait", "caf\xC3\xA9 au lait"},
        {"caf=c3=a9", "caf\xC3\xA9"},
        {"snake_case_name", "snake_case_name"},   // "_" is not a space in a body
        {"long=\nline", "longline"},              // soft break, LF
        {"long=\r\nline", "longline"},            // soft break, CR LF
        {"trailing=", "trailing="},
        {"x=4", "x=4"},
        {"a=ZZb", "a=ZZb"},                        // not hexadecimal: kept
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeQuotedPrintableString(QString::fromUtf8(c.in)), QString::fromUtf8(c.expected)) << c.in;

    EXPECT_EQ(decodeQuotedPrintableString(QStringLiteral("caf=E9"), "ISO-8859-1"), QStringLiteral("caf\u00e9"));
    EXPECT_TRUE(decodeQuotedPrintableString(QStringLiteral("caf=E9")).isNull()); // invalid UTF-8
    EXPECT_EQ(decodeQuotedPrintableString(QStringLiteral("caf\u00e9")), QString());
}

TEST(StringAdditionsTest, FlattenHtmlAndEmailAddress)
{
    EXPECT_EQ(flattenHTML(QStringLiteral("<p>Hello</p>"), true), QStringLiteral("Hello"));
    EXPECT_EQ(flattenHTML(QStringLiteral("<p>Hello</p>"), false), QStringLiteral(" Hello "));
    EXPECT_EQ(flattenHTML(QStringLiteral("a<br>b<br>c &amp; d"), true), QStringLiteral("a b c &amp; d"));
    EXPECT_EQ(flattenHTML(QStringLiteral("<b>x</b> < y"), true), QStringLiteral("x  < y"));

    EXPECT_EQ(stringByDeletingPersonalInEmailAddress(QStringLiteral("Jane Doe <jane@example.org>")),
              QStringLiteral("jane@example.org"));
    EXPECT_EQ(stringByDeletingPersonalInEmailAddress(QStringLiteral("jane@example.org")),
              QStringLiteral("jane@example.org"));
    EXPECT_EQ(stringByDeletingPersonalInEmailAddress(QStringLiteral("Jane <jane@exa")), QStringLiteral("jane@exa"));
}

TEST(StringAdditionsTest, UniqueStringsAreUpperCaseUuids)
{
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    const QString a = uniqueString();
    const QString b = newUniqueString();
    EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
    EXPECT_TRUE(form.match(b).hasMatch()) << b.toStdString();
    EXPECT_NE(a, b);
    EXPECT_TRUE(unicodeStringWithString(QString()).isNull());
    EXPECT_EQ(unicodeStringWithString(QStringLiteral("\u00e9t\u00e9")), QStringLiteral("\u00e9t\u00e9"));
}

TEST(StringAdditionsTest, HexForms)
{
    EXPECT_EQ(WFKDataAdditions::hexStringRepresentation(QByteArray("\x00\xab", 2)), QStringLiteral("00ab"));
    EXPECT_EQ(WFKDataAdditions::dataWithHexString(QStringLiteral("00ab")), QByteArray("\x00\xab", 2));
    EXPECT_EQ(WFKDataAdditions::hexStringRepresentation(QByteArray()), QString());
    EXPECT_THROW(WFKDataAdditions::dataWithHexString(QStringLiteral("\u00e9")), std::invalid_argument);

    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        EXPECT_EQ(hexStringRepresentation(QStringLiteral("A")), QStringLiteral("fffe4100"));
    }
    const QString text = QStringLiteral("h\u00e9llo \U0001F600");
    EXPECT_EQ(stringWithHexString(hexStringRepresentation(text)), text);

    EXPECT_EQ(WFKDataAdditions::UTF8StringRepresentation("caf\xC3\xA9"), QStringLiteral("caf\u00e9"));
    EXPECT_TRUE(WFKDataAdditions::UTF8StringRepresentation("caf\xE9").isNull());
}

TEST(StringAdditionsTest, MimeCharsets)
{
    using namespace WFKMIMEEncoding;
    struct Case {
        const char16_t *text;
        const char *charset;
    } cases[] = {
        {u"plain ascii", "US-ASCII"},
        {u"caf\u00e9", "ISO-8859-1"},
        {u"\u03b1\u03b2\u03b3 abc", "ISO-8859-7"},
        {u"\u0105\u0107", "ISO-8859-2"},
        {u"\u20ac and \u0153", "ISO-8859-15"},
        // One text for each of the other character sets, each held by no
        // earlier one: every set of the list must be known to the converter.
        {u"\u0127", "ISO-8859-3"},
        {u"\u0138", "ISO-8859-4"},
        {u"\u0434", "ISO-8859-5"},
        {u"\u0628", "ISO-8859-6"},
        {u"\u05d0", "ISO-8859-8"},
        {u"\u0131\u00e3", "ISO-8859-9"},
        {u"\u00f0\u0138", "ISO-8859-10"},
        {u"\u0e20\u0e32", "ISO-8859-11"},
        {u"\u015b\u00f5", "ISO-8859-13"},
        {u"\u0175", "ISO-8859-14"},
        {u"\u65e5\u672c", "UTF-8"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(recommendedMIMEEncoding(QString::fromUtf16(c.text)), QLatin1String(c.charset)) << c.charset;

    EXPECT_TRUE(stringEncodingForMIMEEncoding(QString()).isEmpty());
    EXPECT_TRUE(stringEncodingForMIMEEncoding(QStringLiteral("no-such-charset")).isEmpty());
    const QByteArray latin1 = stringEncodingForMIMEEncoding(QStringLiteral("iso-8859-1"));
    ASSERT_FALSE(latin1.isEmpty());
    EXPECT_EQ(MIMEEncodingForStringEncoding(latin1).toUpper(), QStringLiteral("ISO-8859-1"));
    // Every name the recommendation gives reads back as an encoding whose
    // own name is that IANA name, not a converter's internal table name.
    for (const auto &c : cases) {
        const QByteArray encoding = stringEncodingForMIMEEncoding(QString::fromLatin1(c.charset));
        ASSERT_FALSE(encoding.isEmpty()) << c.charset;
        EXPECT_EQ(MIMEEncodingForStringEncoding(encoding).toUpper(), QLatin1String(c.charset)) << c.charset;
    }
}
