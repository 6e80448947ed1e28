#include "WFKAttributedStringAdditions.h"

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextImageFormat>

#include <gtest/gtest.h>

using namespace WFKAttributedStringAdditions;

namespace {

const QChar kIcon = QChar::ObjectReplacementCharacter;

// The format of the character at a position of the document.
QTextCharFormat formatAt(QTextDocument &document, int position)
{
    QTextCursor cursor(&document);
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    return cursor.charFormat();
}

TEST(AttributedStringAdditions, ReplacesEveryOccurrenceWithoutSearchingInsertedText)
{
    const struct {
        const char *text, *target, *replacement;
        Qt::CaseSensitivity options;
        const char *expected;
        int count;
    } cases[] = {
        {"aXbXc", "X", "YY", Qt::CaseSensitive, "aYYbYYc", 2},
        {"aaa", "a", "aa", Qt::CaseSensitive, "aaaaaa", 3},
        {"abab", "ab", "b", Qt::CaseSensitive, "bb", 2},
        {"ABC", "b", "z", Qt::CaseSensitive, "ABC", 0},
        {"ABC", "b", "z", Qt::CaseInsensitive, "AzC", 1},
        {"a--b--", "--", "", Qt::CaseSensitive, "ab", 2},
        {"abc", "", "z", Qt::CaseSensitive, "abc", 0},
        {"one\ntwo", "\n", " ", Qt::CaseSensitive, "one two", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        QTextDocument document(QString::fromLatin1(c.text));
        EXPECT_EQ(replaceString(document, QString::fromLatin1(c.target), QString::fromLatin1(c.replacement),
                                c.options),
                  c.count);
        EXPECT_EQ(document.toPlainText(), QString::fromLatin1(c.expected));
    }
}

TEST(AttributedStringAdditions, ReplacementTakesTheFormatOfTheFirstReplacedCharacter)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("foo"), bold);
    cursor.insertText(QStringLiteral("bar"), QTextCharFormat());

    EXPECT_EQ(replaceString(document, QStringLiteral("ob"), QStringLiteral("QQ")), 1);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("foQQar"));
    EXPECT_EQ(formatAt(document, 2).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(document, 3).fontWeight(), QFont::Bold);
    EXPECT_NE(formatAt(document, 4).fontWeight(), QFont::Bold);

    // At the very start of the text too.
    EXPECT_EQ(replaceString(document, QStringLiteral("fo"), QStringLiteral("x")), 1);
    EXPECT_EQ(formatAt(document, 0).fontWeight(), QFont::Bold);
}

TEST(AttributedStringAdditions, IconBuildersPutThePictureBeforeASpaceAndTheText)
{
    QTextCharFormat attributes;
    attributes.setForeground(Qt::red);
    attributes.setProperty(BaselineOffsetProperty, 7.0); // replaced by the builder

    const QImage picture(6, 4, QImage::Format_ARGB32_Premultiplied);
    const struct {
        const char *name;
        QString text;
        QString expected;
    } cases[] = {
        {"text", QStringLiteral("Inbox"), QString(kIcon) + QStringLiteral(" Inbox")},
        {"null text", QString(), QString(kIcon) + QLatin1Char(' ')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = attributedStringWithImage(picture, c.text, attributes);
        EXPECT_EQ(document->toRawText(), c.expected);

        const QTextCharFormat icon = formatAt(*document, 0);
        ASSERT_TRUE(icon.isImageFormat());
        EXPECT_FALSE(icon.hasProperty(BaselineOffsetProperty));
        EXPECT_FALSE(icon.hasProperty(QTextFormat::ForegroundBrush));
        const QVariant resource = document->resource(QTextDocument::ImageResource,
                                                     QUrl(icon.toImageFormat().name()));
        EXPECT_EQ(resource.value<QImage>().size(), picture.size());

        for (int position = 1; position < document->characterCount() - 1; ++position) {
            const QTextCharFormat text = formatAt(*document, position);
            EXPECT_EQ(baselineOffset(text), 3.0) << position;
            EXPECT_EQ(text.foreground().color(), QColor(Qt::red)) << position;
        }
    }
    const auto raised = attributedStringWithImage(picture, QStringLiteral("x"), attributes, 5);
    EXPECT_EQ(baselineOffset(formatAt(*raised, 2)), 5.0);
}

TEST(AttributedStringAdditions, PathBuildersLoadTheFileAndSetTheirFont)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("flag.png"));
    QImage flag(5, 3, QImage::Format_ARGB32_Premultiplied);
    flag.fill(Qt::red);
    ASSERT_TRUE(flag.save(path));

    const auto bold = attributedStringForBoldFontOfSize11WithImagePath(path, QStringLiteral("Work"));
    const QTextCharFormat icon = formatAt(*bold, 0);
    ASSERT_TRUE(icon.isImageFormat());
    EXPECT_EQ(bold->resource(QTextDocument::ImageResource, QUrl(icon.toImageFormat().name())).value<QImage>().size(),
              QSize(5, 3));
    const QTextCharFormat boldText = formatAt(*bold, 2);
    EXPECT_EQ(boldText.fontWeight(), QFont::Bold);
    EXPECT_EQ(boldText.fontPointSize(), 11);
    EXPECT_EQ(baselineOffset(boldText), 3.0);

    const auto plain = attributedStringForFontOfSize11WithImagePath(path, QStringLiteral("Work"));
    EXPECT_EQ(formatAt(*plain, 2).fontPointSize(), 11);
    EXPECT_NE(formatAt(*plain, 2).fontWeight(), QFont::Bold);

    // The "size 13" builder sets no font: the text keeps the document's default.
    const auto byDefault = attributedStringForFontOfSize13WithImagePath(path, QStringLiteral("Work"));
    EXPECT_FALSE(formatAt(*byDefault, 2).hasProperty(QTextFormat::FontPointSize));
    EXPECT_EQ(baselineOffset(formatAt(*byDefault, 2)), 3.0);

    const auto missing = attributedStringWithImagePath(dir.filePath(QStringLiteral("none.png")), QString(), {});
    EXPECT_EQ(missing->toRawText(), QString(kIcon) + QLatin1Char(' '));
}

} // namespace
