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

TEST(HtmlReplacementTest, RichText)
{
    EXPECT_EQ(wfkHtmlStringFromMimeRichTextString(QStringLiteral("<italic>a</italic><lt>b<nl>c\nd")),
              QStringLiteral("<i>a</i>&lt;b<BR>c<BR>d"));
}
