#include "WFKHtmlReplacement.h"

#include <gtest/gtest.h>

using namespace WFKHtmlReplacement;

TEST(HtmlReplacementTest, EnrichedText)
{
    EXPECT_EQ(wfkHtmlStringFromMimeEnrichedString(QStringLiteral("Hello <bold>you</bold>\nbye")),
              QStringLiteral("Hello <b>you</b><BR>bye"));
    // Literal "<", markup-looking text and parameters never reach the HTML as markup.
    EXPECT_EQ(wfkHtmlStringFromMimeEnrichedString(QStringLiteral("a <<script> & b")),
              QStringLiteral("a &lt;script&gt; &amp; b"));
    EXPECT_EQ(wfkHtmlStringFromMimeEnrichedString(
                  QStringLiteral("<color><param>red</param>x</color><script>y")),
              QStringLiteral("xy"));
    EXPECT_TRUE(wfkHtmlStringFromMimeEnrichedString(QString()).isNull());
}

TEST(HtmlReplacementTest, PlainTextKeepsWhatLooksLikeMarkup)
{
    EXPECT_EQ(htmlStringFromPlainText(QStringLiteral("Reply to <ann@example.org>\n<bold>a</bold> & \"b\"")),
              QStringLiteral("Reply to &lt;ann@example.org&gt;<BR>&lt;bold&gt;a&lt;/bold&gt; &amp; &quot;b&quot;"));
    EXPECT_TRUE(htmlStringFromPlainText(QString()).isNull());
}

TEST(HtmlReplacementTest, RichText)
{
    EXPECT_EQ(wfkHtmlStringFromMimeRichTextString(QStringLiteral("<italic>a</italic><lt>b<nl>c\nd")),
              QStringLiteral("<i>a</i>&lt;b<BR>c<BR>d"));
}
