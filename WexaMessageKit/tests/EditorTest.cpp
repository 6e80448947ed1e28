// The editing pane: plainness of the rich body, links, the source colouring.

#include "WMEKBodyTextEdit.h"
#include "WMEKHtmlPreview.h"
#include "WMEKHtmlPreviewPane.h"
#include "WMEKMessageEditorController.h"

#include "WCMKConstants.h"
#include "WCMKEmail.h"

#include "platform/ui/FileActions.h"
#include "platform/ui/HtmlTagHighlighter.h"

#include <QDialog>
#include <QLineEdit>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextLayout>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(BodyEditor, PlainOnlyWithoutFormattingLinksOrImages)
{
    struct Case { const char *html; bool plain; };
    const Case cases[] = {
        { "Hello<br>there", true },
        { "<p>Hello</p><p>there</p>", true },
        { "Hello <b>there</b>", false },
        { "Hello <i>there</i>", false },
        { "<a href='https://example.org'>link</a>", false },
        { "<img src='x.png'>", false },
        { "<p align='center'>middle</p>", false },
        { "<ul><li>one</li></ul>", false },
        { "<span style='color:red'>red</span>", false },
    };
    for (const Case &c : cases) {
        WMEKBodyTextEdit edit;
        edit.setHtml(QString::fromUtf8(c.html));
        EXPECT_EQ(edit.isPlain(), c.plain) << c.html;
    }
}

TEST(BodyEditor, FilesAreNotDroppedTextIs)
{
    WMEKBodyTextEdit edit;
    QMimeData file;
    file.setUrls({ QUrl::fromLocalFile(QStringLiteral("/etc/passwd")) });
    edit.insertFromMimeData(&file);
    EXPECT_TRUE(edit.toPlainText().isEmpty());
    QMimeData text;
    text.setText(QStringLiteral("${contact.firstName}"));
    edit.insertFromMimeData(&text);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("${contact.firstName}"));

    // Over the body a file drag is offered no operation at all, entering or
    // moving; a text drag is taken as usual.
    const auto offered = [&edit](const QMimeData &data) {
        const QPoint at = edit.viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit.viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit.viewport(), &move);
        return std::pair(enter.isAccepted(), move.isAccepted());
    };
    EXPECT_EQ(offered(file), std::pair(false, false));
    EXPECT_EQ(offered(text), std::pair(true, true));
}

TEST(MessageEditor, FillsTheMessageByMode)
{
    WMEKMessageEditorController editor;
    editor.setTemplateSubject(QStringLiteral("A \"quoted\" subject"));
    editor.setIsHtml(true);
    editor.setTemplateHtmlBody(QStringLiteral("<p>h</p>"));
    editor.setTemplateTextBody(QStringLiteral("t"));
    editor.updateViews();
    WCMKEmail html;
    editor.fillEmail(html);
    EXPECT_EQ(html.valueForProperty(kWCMKEmailTitleProperty).toString(), QStringLiteral("A \"quoted\" subject"));
    EXPECT_EQ(html.valueForProperty(kWCMKEmailEditionTextModeProperty).toString(), QStringLiteral("2"));
    EXPECT_EQ(html.valueForProperty(kWCMKEmailHtmlBodyProperty).toString(), QStringLiteral("<p>h</p>"));
    EXPECT_EQ(html.valueForProperty(kWCMKEmailTextBodyProperty).toString(), QStringLiteral("t"));

    // Switching back to rich text loads nothing by itself; a plain body is sent as text.
    editor.setIsHtml(false);
    editor.setTemplateHtmlBody(QString());
    editor.setTemplateTextBody(QStringLiteral("just text"));
    editor.setTemplateSubject(QString(QLatin1String("")));
    editor.updateViews();
    WCMKEmail plain;
    editor.fillEmail(plain);
    EXPECT_EQ(plain.valueForProperty(kWCMKEmailEditionTextModeProperty).toString(), QStringLiteral("0"));
    EXPECT_FALSE(plain.valueForProperty(kWCMKEmailHtmlBodyProperty).isValid());
    EXPECT_FALSE(plain.valueForProperty(kWCMKEmailTitleProperty).isValid()) << "an empty stored subject sets none";
}

// A body with formatting goes with its HTML and its text; the mode buttons
// show the other panes without carrying the body over; a merge key put into
// the subject is the subject.
TEST(MessageEditor, ARichBodyGoesWithItsHtmlAndTheModeButtonsLoadNothing)
{
    struct Delegate : WMEKMessageEditorDelegate
    {
        int subjects = 0;
        void setIsDocumentEdited(bool) override {}
        QString displayName() const override { return QStringLiteral("title"); }
        void updateHasTemplateButton() override { ++subjects; }
    } delegate;
    WMEKMessageEditorController editor;
    editor.setDelegate(&delegate);
    editor.subjectTextField()->insert(QStringLiteral("${contact.firstName}"));
    EXPECT_EQ(editor.templateSubject(), QStringLiteral("${contact.firstName}"));
    EXPECT_EQ(delegate.subjects, 1);

    editor.bodyTextView()->insertPlainText(QStringLiteral("strong"));
    QTextCursor all(editor.bodyTextView()->document());
    all.select(QTextCursor::Document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    all.mergeCharFormat(bold);
    WCMKEmail email;
    editor.fillEmail(email);
    EXPECT_EQ(email.valueForProperty(kWCMKEmailEditionTextModeProperty).toString(), QStringLiteral("2"));
    EXPECT_EQ(email.valueForProperty(kWCMKEmailTextBodyProperty).toString(), QStringLiteral("strong"));
    EXPECT_EQ(email.valueForProperty(kWCMKEmailTextFormatProperty).toInt(), 4);
    EXPECT_EQ(email.valueForProperty(kWCMKEmailHtmlFormatProperty).toInt(), 4);
    const QString html = email.valueForProperty(kWCMKEmailHtmlBodyProperty).toString();
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight")) && html.contains(QStringLiteral("strong"))) << html.toStdString();
    EXPECT_EQ(editor.templateHtmlBody(), html) << "the edit is kept as the HTML body";

    editor.mainView()->show();
    QTest::mouseClick(editor.button(QStringLiteral("modeHtmlButton")), Qt::LeftButton);
    EXPECT_TRUE(editor.isHtml());
    EXPECT_TRUE(editor.bodyHtmlCodeTextView()->isVisible());
    EXPECT_TRUE(editor.bodyHtmlCodeTextView()->toPlainText().isEmpty()) << "only updateViews loads the source";
    EXPECT_FALSE(editor.button(QStringLiteral("boldButton"))->isVisible());
    QTest::mouseClick(editor.button(QStringLiteral("modeNormalButton")), Qt::LeftButton);
    EXPECT_FALSE(editor.isHtml());
    EXPECT_TRUE(editor.bodyTextView()->isVisible());
    EXPECT_EQ(editor.bodyTextView()->toPlainText(), QStringLiteral("strong"));
    editor.mainView()->hide();
}

// The subject goes into the record from the field unless the stored
// subject is empty: nothing stored still takes the field, even empty.
TEST(MessageEditor, TheSubjectFollowsTheFieldUnlessStoredEmpty)
{
    struct Case { QString stored; QString field; bool set; };
    const Case cases[] = {
        { QString(QLatin1String("")), QStringLiteral("typed"), false },
        { QString(), QStringLiteral("typed"), true },
        { QString(), QString(), true },
        { QStringLiteral("kept"), QStringLiteral("say \"hi\""), true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        WMEKMessageEditorController editor;
        editor.setTemplateSubject(c.stored);
        editor.subjectTextField()->setText(c.field);
        WCMKEmail email;
        editor.fillEmail(email);
        ASSERT_EQ(email.valueForProperty(kWCMKEmailTitleProperty).isValid(), c.set);
        if (c.set)
            EXPECT_EQ(email.valueForProperty(kWCMKEmailTitleProperty).toString(), c.field);
    }
}

TEST(MessageEditor, EditsAreKeptAndReported)
{
    struct Delegate : WMEKMessageEditorDelegate
    {
        int edits = 0, subjects = 0;
        void setIsDocumentEdited(bool) override { ++edits; }
        QString displayName() const override { return QStringLiteral("title"); }
        void updateHasTemplateButton() override { ++subjects; }
    } delegate;
    WMEKMessageEditorController editor;
    editor.setDelegate(&delegate);
    QTest::keyClicks(editor.subjectTextField(), QStringLiteral("Hi"));
    EXPECT_EQ(editor.templateSubject(), QStringLiteral("Hi"));
    EXPECT_EQ(delegate.subjects, 2);
    editor.modeEmailingButtonActivated();
    editor.bodyHtmlCodeTextView()->setPlainText(QStringLiteral("<b>x</b>"));
    EXPECT_EQ(editor.templateHtmlBody(), QStringLiteral("<b>x</b>"));
    editor.bodyHtmlTextView()->setPlainText(QStringLiteral("x"));
    EXPECT_EQ(editor.templateTextBody(), QStringLiteral("x"));
    EXPECT_GE(delegate.edits, 4);

    // Typing an address in the link sheet is an edit; the sheet emptying
    // its field as it opens again is none.
    editor.hyperlinkActivated();
    const int before = delegate.edits;
    QTest::keyClicks(editor.linkTextField(), QStringLiteral("a"));
    EXPECT_EQ(delegate.edits, before + 1);
    editor.closeLinkPanelActivated();
    editor.hyperlinkActivated();
    EXPECT_TRUE(editor.linkTextField()->text().isEmpty());
    EXPECT_FALSE(editor.addLinkButton()->isEnabled());
    EXPECT_EQ(delegate.edits, before + 1);
    editor.closeLinkPanelActivated();
}

TEST(MessageEditor, LinksOnlyForWebAndMail)
{
    struct Case { const char *text; bool made; const char *url; };
    const Case cases[] = {
        { "example.org/page", true, "http://example.org/page" },
        { "https://example.org", true, "https://example.org" },
        { "mailto:ann@example.org", true, "mailto:ann@example.org" },
        { "file:///etc/passwd", false, "" },
        { "javascript://alert(1)", false, "" },
        { "", false, "" },
    };
    for (const Case &c : cases) {
        WMEKMessageEditorController editor;
        EXPECT_EQ(editor.addLink(QString::fromUtf8(c.text)), c.made) << c.text;
        if (c.made) {
            EXPECT_TRUE(editor.bodyTextView()->toHtml().contains(QString::fromUtf8(c.url))) << c.text;
        }
    }
    EXPECT_EQ(wmekLinkUrl(QStringLiteral("example.org")), QUrl(QStringLiteral("http://example.org")));
    EXPECT_FALSE(wmekIsOpenableLink(QUrl(QStringLiteral("webdav://x/y"))));
}

// A click on a link of the body being edited opens it on the desktop (with
// "http://" put before an address without "://") and leaves the body as it
// was; a drag across the link selects text and opens nothing.
TEST(MessageEditor, AClickedLinkOpensOnTheDesktopAndTheBodyStays)
{
    QList<QUrl> opened;
    platform::FileActions::setUrlOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    const auto restore = qScopeGuard([] { platform::FileActions::setUrlOpener({}); });
    WMEKMessageEditorController editor;
    editor.setTemplateHtmlBody(QStringLiteral("<p><a href=\"example.org/offer\">our offer</a> today</p>"));
    editor.updateViews();
    editor.mainView()->resize(600, 400);
    editor.mainView()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.mainView()));
    WMEKBodyTextEdit *body = editor.bodyTextView();
    ASSERT_FALSE(body->isReadOnly());
    const QString before = body->toHtml();
    QTextCursor inLink(body->document());
    inLink.setPosition(3);
    const QPoint onLink = body->cursorRect(inLink).center();
    ASSERT_FALSE(body->anchorAt(onLink).isEmpty());
    QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, onLink);
    EXPECT_EQ(opened, QList<QUrl>{ QUrl(QStringLiteral("http://example.org/offer")) });
    EXPECT_EQ(body->toHtml(), before);

    opened.clear();
    inLink.setPosition(1);
    const QPoint start = body->cursorRect(inLink).center();
    QTest::mousePress(body->viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(body->viewport(), onLink);
    QTest::mouseRelease(body->viewport(), Qt::LeftButton, {}, onLink);
    EXPECT_TRUE(opened.isEmpty()) << "a selection dragged across the link";
    editor.mainView()->hide();
}

TEST(MessageEditor, FormattingButtonsLinkSheetAndDetachablePreview)
{
    WMEKMessageEditorController editor;
    struct Case
    {
        const char *button;
        const char *tip;
    };
    for (const Case &c : { Case{ "colorButton", "Colors" }, Case{ "fontButton", "Fonts" }, Case{ "hyperlinkButton", "Add a link" },
                           Case{ "boldButton", "Bold" }, Case{ "leftAlignButton", "Align left" },
                           Case{ "centerAlignButton", "Center" }, Case{ "rightAlignButton", "Align right" },
                           Case{ "justifiedAlignButton", "Justify" } }) {
        SCOPED_TRACE(c.button);
        QPushButton *b = editor.button(QLatin1String(c.button));
        ASSERT_TRUE(b);
        EXPECT_EQ(b->toolTip(), QLatin1String(c.tip));
    }

    // An alignment applies to the paragraph, and the buttons show the paragraph's.
    WMEKBodyTextEdit *body = editor.bodyTextView();
    body->setPlainText(QStringLiteral("first\nsecond"));
    QTest::mouseClick(editor.button(QStringLiteral("centerAlignButton")), Qt::LeftButton);
    EXPECT_EQ(body->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const auto lit = [&editor] {
        QStringList on;
        for (const char *name : { "leftAlignButton", "centerAlignButton", "rightAlignButton", "justifiedAlignButton" })
            if (editor.button(QLatin1String(name))->isChecked())
                on << QLatin1String(name);
        return on;
    };
    EXPECT_EQ(lit(), QStringList{ "centerAlignButton" });
    QTextCursor other(body->document());
    other.movePosition(QTextCursor::End);
    body->setTextCursor(other);
    EXPECT_EQ(lit(), QStringList{ "leftAlignButton" }) << "the other paragraph is still left-aligned";

    // The link sheet: Add Link waits for an address, then links the selection.
    QTextCursor word(body->document());
    word.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    body->setTextCursor(word);
    editor.mainView()->show();
    QTest::mouseClick(editor.button(QStringLiteral("hyperlinkButton")), Qt::LeftButton);
    ASSERT_TRUE(editor.linkPanel()->isVisible());
    EXPECT_EQ(editor.linkTextField()->placeholderText(), QStringLiteral("Enter the URL"));
    EXPECT_FALSE(editor.addLinkButton()->isEnabled());
    QTest::keyClicks(editor.linkTextField(), QStringLiteral("example.org/news"));
    EXPECT_TRUE(editor.addLinkButton()->isEnabled());
    QTest::mouseClick(editor.addLinkButton(), Qt::LeftButton);
    EXPECT_FALSE(editor.linkPanel()->isVisible());
    EXPECT_TRUE(body->toHtml().contains(QStringLiteral("href=\"http://example.org/news\"")));
    // Opened again, it starts empty.
    editor.hyperlinkActivated();
    EXPECT_TRUE(editor.linkTextField()->text().isEmpty());
    editor.closeLinkPanelActivated();

    // The HTML preview follows the source and detaches into its panel.
    editor.modeEmailingButtonActivated();
    WMEKHtmlPreviewPane *pane = editor.htmlPreviewPane();
    editor.bodyHtmlCodeTextView()->setPlainText(QStringLiteral("<p>live</p>"));
    auto *page = qobject_cast<QTextBrowser *>(editor.htmlWebPreview()->widget());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->toPlainText(), QStringLiteral("live"));
    pane->attachPreviewButtonActivated();
    EXPECT_EQ(pane->previewButton()->text(), QStringLiteral("Attach Preview"));
    EXPECT_TRUE(pane->htmlPanel()->isVisible());
    pane->attachPreviewButtonActivated();
    EXPECT_EQ(pane->previewButton()->text(), QStringLiteral("Detach"));
    EXPECT_EQ(page->toPlainText(), QStringLiteral("live"));
    editor.mainView()->hide();
}

TEST(MessageEditor, SourceTagsAreBlue)
{
    QPlainTextEdit source;
    new platform::HtmlTagHighlighter(source.document());
    source.setPlainText(QStringLiteral("a<b>c<i\nclass='x'>d"));
    const auto blueAt = [&source](int blockNumber, int position) {
        const QTextBlock block = source.document()->findBlockByNumber(blockNumber);
        for (const QTextLayout::FormatRange &r : block.layout()->formats())
            if (position >= r.start && position < r.start + r.length)
                return r.format.foreground().color() == QColor(Qt::blue);
        return false;
    };
    EXPECT_FALSE(blueAt(0, 0));
    EXPECT_TRUE(blueAt(0, 1));
    EXPECT_TRUE(blueAt(0, 3));
    EXPECT_FALSE(blueAt(0, 4));
    EXPECT_TRUE(blueAt(0, 5)) << "an open tag runs to the next line";
    EXPECT_TRUE(blueAt(1, 0));
    EXPECT_TRUE(blueAt(1, 9));
    EXPECT_FALSE(blueAt(1, 10));
}

} // namespace
