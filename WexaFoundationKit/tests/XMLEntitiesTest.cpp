#include "WFKXMLEntities.h"

#include <gtest/gtest.h>

using namespace WFKXMLEntities;

TEST(XMLEntitiesTest, Decoding)
{
    struct Case {
        const char16_t *in;
        const char16_t *expected;
    } cases[] = {
        {u"Fish &amp; Chips", u"Fish & Chips"},
        {u"&lt;b&gt;", u"<b>"},
        {u"&nbsp;", u"\u00a0"},
        {u"&euro;&hellip;&thetasym;&diams;", u"\u20ac\u2026\u03d1\u2666"},
        {u"&Eacute;&eacute;", u"\u00c9\u00e9"},
        {u"it&apos;s", u"it's"},
        {u"&#233;|&#233|&#xe9;|&#xe9", u"\u00e9|\u00e9|\u00e9|\u00e9"},
        {u"&#XE9;", u"&#XE9;"},          // upper-case X is no hexadecimal reference
        {u"&#abc;", u"&#abc;"},
        {u"&foo;", u"&foo;"},
        {u"&AMP;", u"&AMP;"},
        {u"&amp", u"&amp"},               // named references need their ";"
        {u"AT&T", u"AT&T"},
        {u"a & b", u"a & b"},
        {u"&", u"&"},
        {u"&#", u"&#"},
        // Above U+FFFF: one character as a surrogate pair, not cut to 16 bits.
        {u"&#128512;&#x1F600;", u"\U0001F600\U0001F600"},
        // No character of text (NUL, a lone surrogate, negative or past
        // U+10FFFF): the replacement character.
        {u"&#-5;&#xD800;&#x110000;&#99999999999;&#0;", u"\ufffd\ufffd\ufffd\ufffd\ufffd"},
        // A character above U+FFFF escaped as its two UTF-16 units: one
        // character when the low unit's reference follows the high one's at
        // once, in either base, with or without ";".
        {u"&#xD842;&#xDFB7;&#x91CE;", u"\U00020BB7\u91ce"},
        {u"&#55357;&#56832|&#xd83d&#xde00", u"\U0001F600|\U0001F600"},
        {u"&#xD83D;&#xD83D;&#xDE00;&#xDE00;", u"\ufffd\U0001F600\ufffd"},
        // Apart, or in the wrong order, each unit is a lone surrogate.
        {u"&#xD83D; &#xDE00;|&#xD83D;;&#xDE00;|&#xD83D;&amp;&#xDE00;|&#xDE00;&#xD83D;",
         u"\ufffd \ufffd|\ufffd;\ufffd|\ufffd&\ufffd|\ufffd\ufffd"},
        {u"no ampersand", u"no ampersand"},
    };
    for (const auto &c : cases) {
        const QString in = QString::fromUtf16(c.in);
        EXPECT_EQ(stringByDecodingXMLEntities(in), QString::fromUtf16(c.expected)) << in.toStdString();
    }
}

TEST(XMLEntitiesTest, EncodingRoundTrips)
{
    EXPECT_EQ(stringByEncodingXMLEntities(QStringLiteral("a<b & 'c'")),
              QStringLiteral("a&lt;b &amp; &apos;c&apos;"));
    EXPECT_EQ(stringByEncodingXMLEntities(QStringLiteral("\"x\" > \u00e9")),
              QStringLiteral("&quot;x&quot; &gt; \u00e9"));
    for (const QString &text : {QStringLiteral("Fish & Chips <b>'q'\"</b> &amp; \U0001F600"),
                                QStringLiteral("&#233; &foo;"), QString()}) {
        EXPECT_EQ(stringByDecodingXMLEntities(stringByEncodingXMLEntities(text)), text);
    }
}
