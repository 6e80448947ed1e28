// Received mail as text: parts, attachments, quotes, markers and links.

#include "WMEKMessageText.h"

#include <QBuffer>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QUrl>
#include <QtMath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

namespace {

QByteArray eml(const char *text)
{
    return QByteArray(text).replace("\n", "\r\n");
}

// The attachment pictures of a document: file name and what `of` reads of
// the picture's format.
template<typename Of>
auto attachmentsWith(const QTextDocument &d, Of of)
{
    QList<std::pair<QString, decltype(of(QTextImageFormat()))>> out;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat() && f.hasProperty(WMEKMessageText::AttachmentFileName))
                out << std::pair{ f.stringProperty(WMEKMessageText::AttachmentFileName), of(f.toImageFormat()) };
        }
    return out;
}

// File name and caption.
QList<std::pair<QString, QString>> captions(const QTextDocument &d)
{
    return attachmentsWith(d, [](const QTextImageFormat &f) { return f.stringProperty(QTextFormat::ImageAltText); });
}

// File name and width.
QList<std::pair<QString, int>> attachments(const QTextDocument &d)
{
    return attachmentsWith(d, [](const QTextImageFormat &f) { return int(f.width()); });
}

QTextCharFormat formatAt(QTextDocument &d, int position)
{
    QTextCursor c(&d);
    c.setPosition(std::min(position + 1, d.characterCount() - 1));
    return c.charFormat();
}

const char *kAlternative = R"(From: a@example.org
To: b@example.org
Subject: alt
MIME-Version: 1.0
Content-Type: multipart/alternative; boundary="B"

--B
Content-Type: text/plain; charset=utf-8

plain version
--B
Content-Type: text/html; charset=utf-8

<p>the <b>html</b> version<script>alert(1)</script><img src="http://tracker.example/x.png"></p>
--B--
)";

const char *kMixed = R"(From: a@example.org
To: b@example.org
Subject: mixed
MIME-Version: 1.0
Content-Type: multipart/mixed; boundary="M"

--M
Content-Type: text/plain; charset=iso-8859-1
Content-Transfer-Encoding: quoted-printable

Caf=E9, see <<report.pdf>> here.
--M
Content-Type: application/pdf; name="../../etc/report.pdf"
Content-Disposition: attachment; filename="../../etc/report.pdf"
Content-Transfer-Encoding: base64

JVBERi0xLjQKJcfs
--M
Content-Type: message/rfc822
Content-Disposition: attachment

From: c@example.org
Subject: inner

inner body
--M
Content-Type: message/rfc822

From: d@example.org
Subject: inline, not shown

hidden
--M
Content-Type: application/x-unknown
Content-Disposition: inline

--M--
)";

TEST(MessageText, AlternativeShowsItsHtmlWithoutScriptOrRemoteImages)
{
    auto d = WMEKMessageText::documentFromMessage(eml(kAlternative));
    const QString text = d->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("the html version"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("plain version")));
    EXPECT_FALSE(text.contains(QStringLiteral("alert(1)")));
    EXPECT_TRUE(d->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("http://tracker.example/x.png"))).isNull());
}

// An alternative without an HTML part shows its first part as text: plain
// text in Helvetica 11, but an image there is no text at all.
TEST(MessageText, AlternativeWithoutHtmlShowsItsFirstPartAsText)
{
    struct Case { const char *what; const char *first; const char *shown; };
    const Case cases[] = {
        { "plain text first", "Content-Type: text/plain; charset=utf-8\n\nonly plain", "only plain" },
        { "an image first", "Content-Type: image/png\nContent-Transfer-Encoding: base64\n\niVBORw0KGgo=",
          "No text part found." },
    };
    for (const Case &c : cases) {
        const QByteArray message = QByteArray("From: a@example.org\nTo: b@example.org\nSubject: alt\nMIME-Version: 1.0\n"
                                              "Content-Type: multipart/alternative; boundary=\"B\"\n\n--B\n")
            + c.first + "\n--B\nContent-Type: text/plain\n\nsecond\n--B--\n";
        auto d = WMEKMessageText::documentFromMessage(eml(message.constData()));
        EXPECT_EQ(d->toPlainText().trimmed(), QString::fromUtf8(c.shown)) << c.what;
        if (QByteArray(c.first).contains("text/plain")) {
            const QTextCharFormat f = formatAt(*d, 1);
            EXPECT_EQ(f.fontFamilies().toStringList().value(0), QStringLiteral("Helvetica")) << c.what;
            EXPECT_EQ(f.fontPointSize(), 11) << c.what;
        }
    }
}

TEST(MessageText, AttachmentsEmbeddedMessagesAndMarkers)
{
    auto d = WMEKMessageText::documentFromMessage(eml(kMixed));
    const QString text = d->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Café"))) << "the part's charset is honoured";
    const auto found = attachments(*d);
    ASSERT_EQ(found.size(), 3) << text.toStdString();
    EXPECT_EQ(found[0].first, QStringLiteral("report.pdf")) << "only the base name of a name from mail";
    EXPECT_EQ(found[1].first, QStringLiteral("rfc822 attachment")) << "the fixed name loses its folder part too";
    EXPECT_EQ(found[2].first, QStringLiteral("unknown")) << "data of unknown kind is offered as a file";
    EXPECT_FALSE(text.contains(QStringLiteral("hidden"))) << "an inline embedded message adds nothing";

    // The picture moves into its marker.
    WMEKMessageText::format(*d);
    const QString after = d->toPlainText();
    EXPECT_FALSE(after.contains(QStringLiteral("<<report.pdf>>")));
    const qsizetype marker = after.indexOf(QStringLiteral("see ")) + 4;
    EXPECT_EQ(after.at(marker), QChar::ObjectReplacementCharacter);
    EXPECT_TRUE(formatAt(*d, int(marker)).isImageFormat());
}

// Two files, each named by a marker in the body: each picture goes to its
// own marker with its caption under it, and the end of the message keeps
// neither; a file no marker names stays at the end.
TEST(MessageText, EachAttachmentMovesWithItsCaptionIntoItsMarker)
{
    const char *message = R"(From: a@example.org
To: b@example.org
Subject: two files
MIME-Version: 1.0
Content-Type: multipart/mixed; boundary="M"

--M
Content-Type: text/plain; charset=utf-8

First <<a.pdf>> then <b.pdf> end.
--M
Content-Type: application/pdf; name="a.pdf"
Content-Disposition: attachment; filename="a.pdf"
Content-Transfer-Encoding: base64

JVBERi0xLjQKJcfs
--M
Content-Type: application/pdf; name="b.pdf"
Content-Disposition: attachment; filename="b.pdf"
Content-Transfer-Encoding: base64

JVBERi0x
--M
Content-Type: application/pdf; name="c.pdf"
Content-Disposition: attachment; filename="c.pdf"
Content-Transfer-Encoding: base64

JVBE
--M--
)";
    auto d = WMEKMessageText::documentFromMessage(eml(message));
    WMEKMessageText::format(*d);
    const QString obj(QChar::ObjectReplacementCharacter);
    const QString text = d->toRawText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("First ") + obj + QStringLiteral(" then ") + obj + QStringLiteral(" end.")))
        << text.toStdString();
    EXPECT_EQ(text.count(obj), 3);
    EXPECT_TRUE(d->toPlainText().trimmed().endsWith(obj)) << "no marker: it stays";
    // Each picture carries its own caption wherever it went.
    const QList<std::pair<QString, QString>> expected{ { QStringLiteral("a.pdf"), QStringLiteral("a.pdf (12 bytes)") },
                                                       { QStringLiteral("b.pdf"), QStringLiteral("b.pdf (6 bytes)") },
                                                       { QStringLiteral("c.pdf"), QStringLiteral("c.pdf (3 bytes)") } };
    EXPECT_EQ(captions(*d), expected);
}

TEST(MessageText, ImagesAreScaledAndCaptionsCounted)
{
    QImage wide(600, 100, QImage::Format_RGB32);
    wide.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    wide.save(&buffer, "PNG");
    const QByteArray message = eml("From: a@example.org\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"I\"\n\n--I\n"
                                   "Content-Type: image/png\nContent-Disposition: attachment; filename=\"wide.png\"\n"
                                   "Content-Transfer-Encoding: base64\n\n")
        + png.toBase64() + "\r\n--I--\r\n";
    auto d = WMEKMessageText::documentFromMessage(message);
    const auto found = attachments(*d);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].second, 250);

    struct Case { qint64 size; const char *caption; };
    for (const Case c : { Case{ 2048, "f (2 KB)" }, Case{ 1023, "f (1023 bytes)" }, Case{ 1500, "f (1 KB)" } })
        EXPECT_EQ(WMEKMessageText::attachmentCaption(QStringLiteral("f"), c.size), QString::fromUtf8(c.caption));
    EXPECT_EQ(WMEKMessageText::safeAttachmentName(QStringLiteral("..\\..\\x\n.txt")), QStringLiteral("x.txt"));
    EXPECT_EQ(WMEKMessageText::safeAttachmentName(QStringLiteral("/")), QStringLiteral("Unknown"));
    // The caption is the picture's own, not a line of the text.
    EXPECT_EQ(captions(*d).value(0).second, WMEKMessageText::attachmentCaption(QStringLiteral("wide.png"), png.size()));
    EXPECT_FALSE(d->toPlainText().contains(QStringLiteral("wide.png")));
}

// A long file name is cut in the middle to the caption's 100 points; the
// picture still moves with its whole caption into its marker, and its tool
// tip names the whole file.
TEST(MessageText, LongNamesAreCutInTheMiddleOfTheirCaption)
{
    const QString longName = QStringLiteral("quarterly-figures-for-the-northern-region-final-version.pdf");
    QFont ten;
    ten.setPointSize(10);
    // 100 points, in the pixels the font's points take.
    const QFontInfo info(ten);
    const qreal width = qRound(100 * info.pixelSize() / info.pointSizeF());
    const QFontMetricsF metrics(ten);
    const QString shown
        = WMEKMessageText::attachmentCaptionLine(WMEKMessageText::attachmentCaption(longName, 2048), metrics, width);
    EXPECT_LE(QFontMetrics(ten).horizontalAdvance(shown), width) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("quarter"))) << shown.toStdString();
    EXPECT_EQ(WMEKMessageText::attachmentCaptionLine(WMEKMessageText::attachmentCaption(QStringLiteral("a.pdf"), 12),
                                                     metrics, width),
              QStringLiteral("a.pdf (12 bytes)"));

    const QByteArray message = eml(QStringLiteral("From: a@example.org\nMIME-Version: 1.0\n"
                                                  "Content-Type: multipart/mixed; boundary=\"M\"\n\n--M\n"
                                                  "Content-Type: text/plain\n\nSee <<%1>> here.\n--M\n"
                                                  "Content-Type: application/pdf\n"
                                                  "Content-Disposition: attachment; filename=\"%1\"\n"
                                                  "Content-Transfer-Encoding: base64\n\nJVBERi0xLjQKJcfs\n--M--\n")
                                       .arg(longName)
                                       .toUtf8()
                                       .constData());
    auto d = WMEKMessageText::documentFromMessage(message);
    WMEKMessageText::format(*d);
    const QString obj(QChar::ObjectReplacementCharacter);
    const QString text = d->toRawText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("See ") + obj + QStringLiteral(" here."))) << text.toStdString();
    EXPECT_EQ(text.count(obj), 1);
    EXPECT_EQ(captions(*d).value(0).second, WMEKMessageText::attachmentCaption(longName, 12)) << "held whole, cut when drawn";
    QTextCursor picture(d.get());
    picture.setPosition(int(text.indexOf(obj)) + 1);
    EXPECT_TRUE(picture.charFormat().toolTip().contains(longName)) << picture.charFormat().toolTip().toStdString();
}

TEST(MessageText, AppleDoubleFilesAndMissingFiles)
{
    const char *message = R"(From: a@example.org
Subject: pair
MIME-Version: 1.0
Content-Type: multipart/appledouble; boundary="A"

--A
Content-Type: application/applefile
Content-Transfer-Encoding: base64

AAUWBwACAAA=
--A
Content-Type: text/plain

the data fork text
--A--
)";
    auto d = WMEKMessageText::documentFromMessage(eml(message));
    EXPECT_TRUE(d->toPlainText().contains(QStringLiteral("the data fork text")));
    const auto found = attachments(*d);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].first, QStringLiteral("Unknown"));
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                EXPECT_TRUE(it.fragment().charFormat().toolTip().isEmpty()) << "the resource fork has no tool tip";

    // A file the message names but lacks carries the alert badge at its lower right.
    QImage icon(40, 40, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::white);
    const QImage badged = WMEKMessageText::alertOnImage(icon);
    ASSERT_EQ(badged.size(), icon.size());
    EXPECT_EQ(badged.pixelColor(3, 3), QColor(Qt::white));
    const QColor corner = badged.pixelColor(32, 36);
    EXPECT_GT(corner.red(), 200);
    EXPECT_LT(corner.blue(), 120) << "yellow, not the icon's white";
}

// A text offered as a file is held as UTF-8 whatever its charset, so its
// caption counts the UTF-8 bytes; without a name it is "Unknown".
TEST(MessageText, TextFilesAreHeldAsUtf8)
{
    const char *message = R"(From: a@example.org
Subject: notes
MIME-Version: 1.0
Content-Type: multipart/mixed; boundary="T"

--T
Content-Type: text/plain; charset=iso-8859-1
Content-Disposition: attachment; filename="notes.txt"
Content-Transfer-Encoding: quoted-printable

Caf=E9
--T
Content-Type: text/plain; charset=utf-8
Content-Disposition: attachment

x
--T--
)";
    auto d = WMEKMessageText::documentFromMessage(eml(message));
    const auto files = attachmentsWith(*d, [](const QTextImageFormat &f) {
        return f.property(WMEKMessageText::AttachmentSize).toLongLong();
    });
    const QList<std::pair<QString, qint64>> expected{ { QStringLiteral("notes.txt"), 5 }, { QStringLiteral("Unknown"), 1 } };
    EXPECT_EQ(files, expected);
    EXPECT_EQ(captions(*d).value(0).second, QStringLiteral("notes.txt (5 bytes)"));
}

// A part without content whose disposition is exactly "attachment" and
// which names its file shows that file as missing: the badged picture with
// a caption of 0 bytes and the Not Available tool tip. Any other such part
// is a bracketed line saying it cannot be read.
TEST(MessageText, MissingFilesAndUnreadableParts)
{
    const char *message = R"(From: a@example.org
Subject: missing
MIME-Version: 1.0
Content-Type: multipart/mixed; boundary="T"

--T
Content-Type: text/plain

body
--T
Content-Type: application/pdf; name="gone.pdf"
Content-Disposition: attachment; filename="gone.pdf"
--T
Content-Type: application/pdf; name="other.pdf"
Content-Disposition: Attachment; filename="other.pdf"
--T--
)";
    auto d = WMEKMessageText::documentFromMessage(eml(message));
    const QString text = d->toPlainText();
    const auto found = attachments(*d);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    EXPECT_EQ(found[0].first, QStringLiteral("gone.pdf"));
    EXPECT_EQ(captions(*d).value(0).second, QStringLiteral("gone.pdf (0 bytes)"));
    const qsizetype picture = text.indexOf(QChar::ObjectReplacementCharacter);
    ASSERT_GE(picture, 0);
    EXPECT_EQ(formatAt(*d, int(picture)).toolTip(), QStringLiteral("Filename:gone.pdf\nStatus:Not Available\nSize=???"));
    EXPECT_FALSE(text.contains(QStringLiteral("other.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("[This part of the message cannot be read]")));
}

TEST(MessageText, QuoteLevels)
{
    struct Case { const char *line; int level; };
    const Case cases[] = { { "> one", 1 }, { "> > two", 2 }, { "  >> two", 2 }, { "a > not", 0 }, { ">>>>> five", 5 }, { "", 0 } };
    for (const Case &c : cases) {
        QTextDocument d;
        d.setPlainText(QString::fromUtf8(c.line));
        WMEKMessageText::quote(d);
        const QColor colour = formatAt(d, 0).foreground().color();
        if (c.level == 0)
            EXPECT_FALSE(formatAt(d, 0).hasProperty(QTextFormat::ForegroundBrush)) << c.line;
        else
            EXPECT_EQ(colour, WMEKMessageText::colorForLevel(c.level)) << c.line;
    }
    EXPECT_EQ(WMEKMessageText::colorForLevel(5), WMEKMessageText::colorForLevel(1));
    EXPECT_EQ(WMEKMessageText::colorForLevel(3), QColor::fromRgbF(0, 0.4f, 0));
}

TEST(MessageText, LinksOnlyForWebAndMail)
{
    struct Case { const char *text; int at; const char *href; };
    const Case cases[] = {
        { "See www.example.org.", 4, "http://www.example.org" },
        { "mailto:ann@example.org\nnext", 0, "mailto:ann@example.org" },
        { "Go http://www.example.org/a?b", 3, "http://www.example.org/a?b" },
        { "Open file:///etc/passwd now", 5, "" },
        { "Open webdav://host/share now", 5, "" },
        // The one character is left out even after a bare prefix.
        { "www.", 0, "http://www" },
    };
    for (const Case &c : cases) {
        QTextDocument d;
        d.setPlainText(QString::fromUtf8(c.text));
        WMEKMessageText::highlightAndActivateURL(d);
        EXPECT_EQ(formatAt(d, c.at).anchorHref(), QString::fromUtf8(c.href)) << c.text;
    }
    QTextDocument dot;
    dot.setPlainText(QStringLiteral("See www.example.org."));
    WMEKMessageText::highlightAndActivateURL(dot);
    EXPECT_FALSE(formatAt(dot, 19).isAnchor()) << "the full stop stays out of the link";
    QTextDocument empty;
    WMEKMessageText::quote(empty);
    WMEKMessageText::format(empty);
    WMEKMessageText::highlightAndActivateURL(empty);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(MessageText, RtfBecomesText)
{
    const QByteArray rtf = R"({\rtf1\ansi{\fonttbl{\f0 Helvetica;}}{\*\generator x;}Hello {\b bold} caf\'e9\par next line})";
    QTextDocument d;
    d.setHtml(WMEKMessageText::htmlFromRtf(rtf));
    EXPECT_EQ(d.toPlainText(), QStringLiteral("Hello bold café\nnext line"));
    QTextCursor c(&d);
    c.setPosition(8);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
}

// A text measures its unwrapped size only in a rectangle wider than it;
// in one as wide or narrower it measures nothing, and a long line is not
// wrapped to fit.
TEST(MessageText, ATextMeasuresItsSizeOnlyInAWiderRectangle)
{
    QTextDocument d;
    d.setPlainText(QStringLiteral("a line long enough to be measured\nand a second"));
    const QSizeF whole = WMEKMessageText::sizeInRect(d, QRectF(0, 0, 10000, 10));
    ASSERT_GT(whole.width(), 0);
    EXPECT_GT(whole.height(), QFontMetricsF(d.defaultFont()).height()) << "both lines";
    struct Case { qreal width; bool measured; };
    for (const Case c : { Case{ whole.width() + 1, true }, Case{ whole.width(), false }, Case{ whole.width() / 2, false } }) {
        const QSizeF size = WMEKMessageText::sizeInRect(d, QRectF(5, 5, c.width, 1));
        EXPECT_EQ(size, c.measured ? whole : QSizeF()) << c.width;
    }
    EXPECT_EQ(d.textWidth(), -1) << "the text itself is left as it was";
}

} // namespace

// The cell of an attachment: 100 points wide unless its picture is wider,
// 15 points higher than the picture; the picture raised 7.5 points in it,
// the caption's 15-point line 5 points above the raised frame's foot, moved
// right by the whole part of half the room left beside the caption.
TEST(MessageText, AnAttachmentCellPlacesItsPictureAndCaption)
{
    struct Case {
        const char *what;
        QSizeF picture;
        qreal pixelsPerPoint;
        qreal captionWidth;
        QSizeF cell;
        QRectF icon;
        QRectF caption;
    };
    const Case cases[] = {
        { "a file's icon", { 48, 56 }, 1, 61, { 100, 71 }, { 26, -7.5 + 7.5, 48, 56 }, { 19, 58.5, 100, 15 } },
        { "an odd room rounds towards the left", { 48, 56 }, 1, 60.5, { 100, 71 }, { 26, 0, 48, 56 }, { 19, 58.5, 100, 15 } },
        { "a caption wider than the cell starts at its edge", { 48, 56 }, 1, 140, { 100, 71 }, { 26, 0, 48, 56 }, { 0, 58.5, 100, 15 } },
        { "a caption as wide as the cell", { 48, 56 }, 1, 100, { 100, 71 }, { 26, 0, 48, 56 }, { 0, 58.5, 100, 15 } },
        { "a wide picture widens the cell", { 250, 40 }, 1, 50, { 250, 55 }, { 0, 0, 250, 40 }, { 100, 42.5, 250, 15 } },
        { "points on a 96-dot screen", { 48, 56 }, 4.0 / 3, 60, { 400.0 / 3, 76 }, { 200.0 / 3 - 24, 0, 48, 56 },
          { 36, 56 - 10 + 20 - 20.0 / 3, 400.0 / 3, 20 } },
    };
    for (const Case &c : cases) {
        const QSizeF cell = WMEKMessageText::attachmentCellSize(c.picture, c.pixelsPerPoint);
        EXPECT_NEAR(cell.width(), c.cell.width(), 1e-9) << c.what;
        EXPECT_NEAR(cell.height(), c.cell.height(), 1e-9) << c.what;
        // Drawn where the layout put it: the same parts, moved with it.
        for (const QPointF at : { QPointF(0, 0), QPointF(30, 200) }) {
            const auto g = WMEKMessageText::attachmentCellGeometry(QRectF(at, cell), c.picture, c.captionWidth, c.pixelsPerPoint);
            EXPECT_EQ(g.iconFrame, QRectF(at, cell).translated(0, -7.5 * c.pixelsPerPoint)) << c.what;
            const QRectF icon = c.icon.translated(at), caption = c.caption.translated(at);
            for (const auto &[got, want] : { std::pair{ g.icon, icon }, std::pair{ g.caption, caption } }) {
                EXPECT_NEAR(got.left(), want.left(), 1e-9) << c.what;
                EXPECT_NEAR(got.top(), want.top(), 1e-9) << c.what;
                EXPECT_NEAR(got.width(), want.width(), 1e-9) << c.what;
                EXPECT_NEAR(got.height(), want.height(), 1e-9) << c.what;
            }
        }
    }
}

namespace {

// The box of the pixels a test picks out of an image.
template<typename Pick>
QRect inkBox(const QImage &image, Pick pick)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (pick(image.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage drawn(QTextDocument &d)
{
    d.setTextWidth(400);
    QImage image(400, int(d.size().height()) + 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    d.drawContents(&p);
    return image;
}

bool isRed(const QColor &c)
{
    return c.red() > 180 && c.green() < 90 && c.blue() < 90;
}

// The file icon's grey outline and letters (a red caption's soft edges are
// no part of it).
bool isIconInk(const QColor &c)
{
    return c.red() - c.green() < 40 && c.lightness() < 230;
}

} // namespace

// In the message's document each attachment draws as its cell: the picture
// with its red caption under it, centred in the cell, the long one cut to
// the cell's width; the caption is no text of the document, yet a copy of
// the text keeps the picture with its file and caption.
TEST(MessageText, AnAttachmentDrawsAsItsCellWithTheCaptionUnderThePicture)
{
    const auto message = [](const QString &name) {
        return eml(QStringLiteral("From: a@example.org\nMIME-Version: 1.0\n"
                                  "Content-Type: multipart/mixed; boundary=\"M\"\n\n--M\n"
                                  "Content-Type: application/pdf\n"
                                  "Content-Disposition: attachment; filename=\"%1\"\n"
                                  "Content-Transfer-Encoding: base64\n\nJVBERi0xLjQKJcfs\n--M--\n")
                       .arg(name)
                       .toUtf8()
                       .constData());
    };
    const qreal pointPixels = [] {
        QFont ten;
        ten.setPointSize(10);
        const QFontInfo info(ten);
        return info.pixelSize() / info.pointSizeF();
    }();
    // A short caption is centred under the picture; a long one, cut to the
    // cell's width, starts at the cell's left edge.
    struct Case { const char *name; bool centred; };
    for (const Case c : { Case{ "a.pdf", true }, Case{ "quarterly-figures-for-the-northern-region-final-version.pdf", false } }) {
        const QString name = QString::fromUtf8(c.name);
        auto d = WMEKMessageText::documentFromMessage(message(name));
        const QImage image = drawn(*d);
        const QRect icon = inkBox(image, isIconInk);
        const QRect caption = inkBox(image, isRed);
        ASSERT_FALSE(icon.isEmpty()) << name.toStdString();
        ASSERT_FALSE(caption.isEmpty()) << name.toStdString();
        EXPECT_GE(caption.top(), icon.bottom() - 1) << "under the picture: " << name.toStdString();
        EXPECT_LE(caption.top() - icon.bottom(), qRound(12 * pointPixels)) << name.toStdString();
        EXPECT_LE(caption.width(), qCeil(100 * pointPixels) + 1) << "within the cell: " << name.toStdString();
        const qreal cellLeft = icon.center().x() - 50 * pointPixels;
        if (c.centred)
            EXPECT_NEAR(caption.center().x(), icon.center().x(), 3 + pointPixels) << name.toStdString();
        else
            EXPECT_NEAR(caption.left(), cellLeft, 3 + pointPixels) << name.toStdString();
        // The cell is as high as the picture and 15 points.
        EXPECT_GE(d->size().height(), 56 + 15 * pointPixels) << name.toStdString();
    }

    auto d = WMEKMessageText::documentFromMessage(message(QStringLiteral("a.pdf")));
    EXPECT_FALSE(d->toPlainText().contains(QStringLiteral("a.pdf")));
    QTextCursor all(d.get());
    all.select(QTextCursor::Document);
    const QTextDocumentFragment copied = all.selection();
    EXPECT_TRUE(copied.toHtml().contains(QStringLiteral("alt=\"a.pdf (12 bytes)\""))) << copied.toHtml().toStdString();
    QTextDocument pasted;
    QTextCursor(&pasted).insertFragment(copied);
    const QList<std::pair<QString, QString>> expected{ { QStringLiteral("a.pdf"), QStringLiteral("a.pdf (12 bytes)") } };
    EXPECT_EQ(captions(pasted), expected);
}

// A picture of the message's own HTML is no attachment: it draws as the
// picture alone, at its size, with no caption.
TEST(MessageText, APictureThatIsNoAttachmentDrawsAlone)
{
    auto d = WMEKMessageText::documentFromMessage(eml("From: a@example.org\nMIME-Version: 1.0\n"
                                                      "Content-Type: text/html\n\n<p>x</p>"));
    QImage blue(30, 20, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    d->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic")), blue);
    QTextCursor end(d.get());
    end.movePosition(QTextCursor::End);
    QTextImageFormat picture;
    picture.setName(QStringLiteral("pic"));
    end.insertImage(picture);
    const QImage image = drawn(*d);
    const QRect box = inkBox(image, [](const QColor &c) { return c.blue() > 200 && c.red() < 60; });
    EXPECT_EQ(box.size(), QSize(30, 20));
    EXPECT_TRUE(inkBox(image, isRed).isEmpty());
}
