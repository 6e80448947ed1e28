#include "WMEKMessageText.h"

#include "WMEKAttachmentCell_p.h"
#include "WMEKRecipient.h"

#include "WFKHtmlReplacement.h"

#include "platform/foundation/Log.h"
#include "platform/mail/MimeEntity.h"
#include "platform/ui/InertTextDocument.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

#include <cmath>

namespace WMEKMessageText {

namespace {

constexpr int kMaxIconWidth = 250;
// An attachment's cell, in points: its least width, what it adds to its
// picture's height, how far it raises the picture, and its caption line's
// height and rise into the raised frame.
constexpr qreal kCellWidth = 100;
constexpr qreal kCellExtraHeight = 15;
constexpr qreal kIconRise = 7.5;
constexpr qreal kCaptionHeight = 15;
constexpr qreal kCaptionRise = 5;

QTextCharFormat helvetica11()
{
    QTextCharFormat f;
    f.setFontFamilies({ QStringLiteral("Helvetica") });
    f.setFontPointSize(11);
    return f;
}

QImage fileIcon(const QString &name)
{
    QImage image(48, 56, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(140, 140, 140), 1.5));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({ QPointF(6, 2), QPointF(32, 2), QPointF(44, 14), QPointF(44, 54), QPointF(6, 54) }));
    QFont f;
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(90, 90, 140));
    p.drawText(QRectF(6, 30, 38, 14), Qt::AlignCenter, QFileInfo(name).suffix().toUpper().left(4));
    return image;
}

// How an attachment is shown: a file as it came, a file of an AppleDouble
// pair (not scaled, no tool tip), or one the message names but lacks.
enum class AttachmentKind { Downloaded, AppleFile, NotAvailable };

// Appends the picture of an attachment with its caption, then a line feed.
void appendAttachment(QTextCursor &cursor, const QString &rawName, const QByteArray &bytes, bool isImage,
                      AttachmentKind kind = AttachmentKind::Downloaded)
{
    const QString name = safeAttachmentName(rawName);
    QImage icon;
    if (isImage)
        icon.loadFromData(bytes);
    if (icon.isNull())
        icon = fileIcon(name);
    if (kind == AttachmentKind::NotAvailable)
        icon = alertOnImage(icon);
    if (icon.width() > kMaxIconWidth && kind != AttachmentKind::AppleFile)
        icon = icon.scaledToWidth(kMaxIconWidth, Qt::SmoothTransformation);
    static int counter = 0;
    const QUrl resource(QStringLiteral("attachment:%1").arg(++counter));
    cursor.document()->addResource(QTextDocument::ImageResource, resource, icon);
    QTextImageFormat image;
    image.setName(resource.toString());
    image.setWidth(icon.width());
    image.setHeight(icon.height());
    image.setProperty(AttachmentFileName, name);
    image.setProperty(AttachmentSize, qint64(bytes.size()));
    image.setProperty(QTextFormat::ImageAltText, attachmentCaption(name, bytes.size()));
    if (kind == AttachmentKind::Downloaded)
        image.setToolTip(wmekString(QStringLiteral("Filename:%1\nStatus:Downloaded\nSize=%2")).arg(name).arg(bytes.size()));
    else if (kind == AttachmentKind::NotAvailable)
        image.setToolTip(wmekString(QStringLiteral("Filename:%1\nStatus:Not Available\nSize=???")).arg(name));
    cursor.insertImage(image);
    cursor.insertText(QStringLiteral("\n"), QTextCharFormat());
}

using platform::MimeEntity;

void appendTextPart(QTextCursor &cursor, const MimeEntity *part)
{
    // Only a text part holds a string: data of any other kind (an image
    // offered as an alternative) is no text to show.
    if (!part || part->kind != MimeEntity::Kind::Leaf || !part->hasContent || !part->isType("text", "*")) {
        cursor.insertText(QStringLiteral("No text part found."));
        return;
    }
    if (part->isType("text", "html")) {
        cursor.insertFragment(QTextDocumentFragment::fromHtml(part->decodedText(), cursor.document()));
    } else if (part->isType("text", "enriched")) {
        cursor.insertHtml(WFKHtmlReplacement::wfkHtmlStringFromMimeEnrichedString(part->decodedText()));
    } else if (part->isType("text", "rtf")) {
        cursor.insertHtml(htmlFromRtf(part->content));
    } else {
        cursor.insertText(part->decodedText(), helvetica11());
    }
}

void appendObject(QTextCursor &cursor, const MimeEntity &entity);

void appendAlternative(QTextCursor &cursor, const MimeEntity &multipart)
{
    for (const MimeEntity &sub : multipart.children) {
        if (sub.isType("text", "html")) {
            appendTextPart(cursor, &sub);
            return;
        }
    }
    appendTextPart(cursor, multipart.children.isEmpty() ? nullptr : &multipart.children.first());
}

void appendObject(QTextCursor &cursor, const MimeEntity &entity)
{
    switch (entity.kind) {
    case MimeEntity::Kind::Multipart:
        if (entity.isType("multipart", "alternative")) {
            appendAlternative(cursor, entity);
            return;
        }
        if (entity.isType("multipart", "appledouble")) {
            for (const MimeEntity &child : entity.children) {
                if (child.isType("application", "applefile"))
                    appendAttachment(cursor, child.fileName.value_or(QStringLiteral("Unknown")), child.content, false,
                                     AttachmentKind::AppleFile);
                else
                    appendObject(cursor, child);
            }
            return;
        }
        for (const MimeEntity &child : entity.children)
            appendObject(cursor, child);
        return;
    case MimeEntity::Kind::Message:
        if (entity.isAttachment())
            appendAttachment(cursor, QStringLiteral("message/rfc822 attachment"), entity.content, false);
        return;
    case MimeEntity::Kind::Leaf:
        break;
    }
    const QString fileName = entity.fileName.value_or(QString());
    if (!entity.hasContent) {
        // Only a disposition of exactly "attachment" names a missing file.
        if (entity.disposition == "attachment" && entity.fileName) {
            appendAttachment(cursor, fileName, QByteArray(), false, AttachmentKind::NotAvailable);
        } else {
            platform::log(QStringLiteral("Cannot load thePart\n \n[thePart content]=(null)\n [thePart contentDisposition] = %1\n[thePart filename] = %2\n")
                              .arg(QString::fromUtf8(entity.disposition), fileName));
            cursor.insertText(QStringLiteral("[%1]\n").arg(wmekString(QStringLiteral("This part of the message cannot be read"))),
                              helvetica11());
        }
        return;
    }
    if (entity.isType("text", "*") && !entity.isAttachment()) {
        appendTextPart(cursor, &entity);
        return;
    }
    // A text offered as a file is "Unknown" without a name, other data
    // "unknown"; the text is held as UTF-8, whatever its charset was.
    if (entity.isType("text", "*")) {
        appendAttachment(cursor, entity.fileName ? fileName : QStringLiteral("Unknown"), entity.decodedText().toUtf8(), false);
        return;
    }
    appendAttachment(cursor, entity.fileName ? fileName : QStringLiteral("unknown"), entity.content, entity.isType("image", "*"));
}

} // namespace

QImage alertOnImage(const QImage &image)
{
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(out.rect(), image);
    // The badge: a yellow warning triangle with "!" in the lower-right corner.
    const qreal side = qMax<qreal>(12, qMin(out.width(), out.height()) * 0.45);
    const QRectF badge(out.width() - side, out.height() - side, side, side);
    p.setPen(QPen(QColor(120, 80, 0), 1));
    p.setBrush(QColor(250, 200, 40));
    p.drawPolygon(QPolygonF({ QPointF(badge.center().x(), badge.top() + 1), badge.bottomRight() - QPointF(1, 1),
                              badge.bottomLeft() + QPointF(1, -1) }));
    QFont f;
    f.setBold(true);
    f.setPixelSize(int(side * 0.6));
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(badge.adjusted(0, side * 0.2, 0, 0), Qt::AlignCenter, QStringLiteral("!"));
    return out;
}

QString safeAttachmentName(const QString &name)
{
    QString base = name;
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    base = base.section(QLatin1Char('/'), -1);
    QString out;
    for (const QChar c : base)
        if (c.unicode() >= 32 && c.unicode() != 127)
            out += c;
    out = out.trimmed();
    while (out.startsWith(QLatin1Char('.')))
        out.remove(0, 1);
    return out.isEmpty() ? QStringLiteral("Unknown") : out;
}

QString attachmentCaption(const QString &name, qint64 size)
{
    if (qAbs(size) >= 1024)
        return QStringLiteral("%1 (%2 KB)").arg(name).arg(size / 1024);
    return QStringLiteral("%1 (%2 bytes)").arg(name).arg(size);
}

QString attachmentCaptionLine(const QString &caption, const QFontMetricsF &metrics, qreal width)
{
    return metrics.elidedText(caption, Qt::ElideMiddle, width);
}

QString htmlFromRtf(const QByteArray &rtf)
{
    QString html;
    int depth = 0;
    QList<int> skipped; // depths of groups whose text is not shown
    bool bold = false, italic = false, underline = false;
    const auto open = [&] {
        html += QStringLiteral("<span style=\"font-weight:%1;font-style:%2;text-decoration:%3\">")
                    .arg(bold ? QStringLiteral("bold") : QStringLiteral("normal"), italic ? QStringLiteral("italic") : QStringLiteral("normal"),
                         underline ? QStringLiteral("underline") : QStringLiteral("none"));
    };
    open();
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf.at(i);
        const bool hidden = !skipped.isEmpty();
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (!skipped.isEmpty() && skipped.last() == depth)
                skipped.removeLast();
            --depth;
        } else if (c == '\\' && i + 1 < rtf.size()) {
            const char n = rtf.at(i + 1);
            if (n == '\\' || n == '{' || n == '}') {
                if (!hidden)
                    html += QString(QLatin1Char(n)).toHtmlEscaped();
                ++i;
            } else if (n == '\'' && i + 3 < rtf.size()) {
                if (!hidden)
                    html += QString(QChar(QByteArray(rtf.mid(i + 2, 2)).toInt(nullptr, 16))).toHtmlEscaped();
                i += 3;
            } else if (n == '*') {
                skipped << depth;
                ++i;
            } else {
                qsizetype j = i + 1;
                while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf.at(j))))
                    ++j;
                const QByteArray word = rtf.mid(i + 1, j - i - 1);
                qsizetype k = j;
                if (k < rtf.size() && (rtf.at(k) == '-' || std::isdigit(static_cast<unsigned char>(rtf.at(k)))))
                    ++k;
                while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf.at(k))))
                    ++k;
                const bool off = rtf.mid(j, k - j) == "0";
                if (k < rtf.size() && rtf.at(k) == ' ')
                    ++k;
                i = k - 1;
                if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" || word == "pict") {
                    skipped << depth;
                } else if (!hidden && (word == "par" || word == "line")) {
                    html += QStringLiteral("<br>");
                } else if (!hidden && word == "tab") {
                    html += QLatin1Char('\t');
                } else if (word == "b" || word == "i" || word == "ul" || word == "ulnone" || word == "plain") {
                    if (word == "b")
                        bold = !off;
                    else if (word == "i")
                        italic = !off;
                    else if (word == "ul")
                        underline = !off;
                    else if (word == "ulnone")
                        underline = false;
                    else
                        bold = italic = underline = false;
                    html += QStringLiteral("</span>");
                    open();
                }
            }
        } else if (c != '\r' && c != '\n' && !hidden && depth >= 1) {
            html += QString(QLatin1Char(c)).toHtmlEscaped();
        }
    }
    return html + QStringLiteral("</span>");
}

std::unique_ptr<QTextDocument> documentFromMessage(const QByteArray &raw)
{
    auto document = std::make_unique<platform::InertTextDocument>();
    QTextCursor cursor(document.get());
    QString error;
    if (const std::optional<MimeEntity> top = MimeEntity::parse(raw, &error)) {
        appendObject(cursor, *top);
    } else {
        platform::log(QStringLiteral("Cannot read the message: %1").arg(error));
        cursor.insertText(QStringLiteral("No text part found."));
    }
    showAttachmentCells(*document);
    return document;
}

void showAttachmentCells(QTextDocument &document)
{
    WMEKAttachmentCell::install(document);
}

QSizeF attachmentCellSize(const QSizeF &picture, qreal pixelsPerPoint)
{
    // A picture wider than the cell widens it rather than spill over the
    // text beside it.
    return QSizeF(qMax(kCellWidth * pixelsPerPoint, picture.width()), picture.height() + kCellExtraHeight * pixelsPerPoint);
}

AttachmentCellGeometry attachmentCellGeometry(const QRectF &frame, const QSizeF &picture, qreal captionWidth,
                                              qreal pixelsPerPoint)
{
    AttachmentCellGeometry g;
    g.iconFrame = frame.translated(0, -kIconRise * pixelsPerPoint);
    g.icon = QRectF(QPointF(), picture);
    g.icon.moveCenter(g.iconFrame.center());
    const qreal room = frame.width() - captionWidth;
    const qreal left = frame.left() + (room > 0 ? std::trunc(room / 2) : 0);
    g.caption = QRectF(left, g.iconFrame.top() + g.iconFrame.height() - kCaptionRise * pixelsPerPoint, frame.width(),
                       kCaptionHeight * pixelsPerPoint);
    return g;
}

QSizeF sizeInRect(const QTextDocument &text, const QRectF &rect)
{
    std::unique_ptr<QTextDocument> unwrapped(text.clone());
    unwrapped->setTextWidth(-1);
    unwrapped->setDocumentMargin(0);
    const QSizeF size = unwrapped->size();
    return rect.width() > size.width() ? size : QSizeF();
}

QColor colorForLevel(int level)
{
    switch ((level - 1) % 4) {
    case 0: return QColor(Qt::blue);
    case 1: return QColor(Qt::red);
    case 2: return QColor::fromRgbF(0, 0.4f, 0);
    default: return QColor(128, 0, 128);
    }
}

void quote(QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        int level = 0;
        for (const QChar c : line) {
            if (c == QLatin1Char('>'))
                ++level;
            else if (c.unicode() > 32)
                break;
        }
        if (level < 1)
            continue;
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat colour;
        colour.setForeground(colorForLevel(level));
        cursor.mergeCharFormat(colour);
    }
}

void format(QTextDocument &document)
{
    // Each attachment's picture, held by a cursor that follows the
    // document's edits, so that moving one never shifts the place of another.
    struct Found { QTextCursor piece; QString name; };
    QList<Found> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            if (!f.isImageFormat() || !f.hasProperty(AttachmentFileName))
                continue;
            const QString name = f.stringProperty(AttachmentFileName);
            for (int i = 0; i < fragment.length(); ++i) {
                const int at = fragment.position() + i;
                QTextCursor piece(&document);
                piece.setPosition(at);
                piece.setPosition(at + 1, QTextCursor::KeepAnchor);
                found << Found{ piece, name };
            }
        }
    for (qsizetype n = found.size() - 1; n >= 0; --n) {
        Found &a = found[n];
        QString marker = QStringLiteral("<<%1>>").arg(a.name);
        if (!document.toPlainText().contains(marker))
            marker = QStringLiteral("<%1>").arg(a.name);
        if (!document.toPlainText().contains(marker))
            continue;
        const QTextDocumentFragment piece = a.piece.selection();
        a.piece.removeSelectedText();
        const qsizetype at = document.toPlainText().lastIndexOf(marker);
        if (at < 0) {
            a.piece.insertFragment(piece); // the marker was the attachment's own text
            continue;
        }
        QTextCursor cursor(&document);
        cursor.setPosition(int(at));
        cursor.setPosition(int(at + marker.size()), QTextCursor::KeepAnchor);
        cursor.insertFragment(piece);
    }
}

void highlightAndActivateURL(QTextDocument &document)
{
    static const QStringList prefixes = { QStringLiteral("www."), QStringLiteral("http://"), QStringLiteral("https://"),
                                          QStringLiteral("mailto:") };
    const QString text = document.toPlainText();
    for (const QString &prefix : prefixes) {
        for (qsizetype at = text.indexOf(prefix); at >= 0; at = text.indexOf(prefix, at + prefix.size())) {
            qsizetype end = at + prefix.size();
            while (end < text.size() && text.at(end) != QLatin1Char(' ') && text.at(end) != QLatin1Char('\t')
                   && text.at(end) != QLatin1Char('\n') && text.at(end) != QChar::ParagraphSeparator)
                ++end;
            if (QStringLiteral("!,.>?").contains(text.at(end - 1)))
                --end;
            const QString link = text.mid(at, end - at);
            const QUrl url(prefix == QLatin1String("www.") ? QStringLiteral("http://") + link : link, QUrl::StrictMode);
            if (!url.isValid() || url.host().isEmpty() == (url.scheme() != QLatin1String("mailto")))
                continue;
            QTextCursor cursor(&document);
            cursor.setPosition(int(at));
            cursor.setPosition(int(end), QTextCursor::KeepAnchor);
            QTextCharFormat f;
            f.setAnchor(true);
            f.setAnchorHref(url.toString());
            f.setFontUnderline(true);
            f.setForeground(Qt::blue);
            cursor.mergeCharFormat(f);
        }
    }
}

} // namespace WMEKMessageText
