#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QFontMetricsF;
class QTextDocument;

// Received mail shown as text: a parsed message (every part, nested ones
// included) turned into a document for reading, then prepared for display.
// Nothing the mail names is loaded, and no file name from the mail is used
// as it stands.
namespace WMEKMessageText {

// Properties of an attachment's picture in the document. Its caption
// ("name (n KB)") is the picture's alternative text
// (QTextFormat::ImageAltText), which its cell draws under it.
enum Property { AttachmentFileName = 0x100100, AttachmentSize };

// The document of a raw message (RFC 5322 bytes). Alternatives show their
// HTML part, attachments a cell of their picture with the red caption
// "name (n KB)" under it; a part that cannot be read shows a bracketed line
// saying so. The document's layout draws the cells (showAttachmentCells).
std::unique_ptr<QTextDocument> documentFromMessage(const QByteArray &raw);
// Has the document's layout draw each attachment picture as its cell: the
// picture with its caption under it. Other pictures draw as before.
void showAttachmentCells(QTextDocument &document);

// Where an attachment's cell puts its parts, in the pixels of its view.
struct AttachmentCellGeometry {
    QRectF iconFrame; // the cell's frame raised 7.5 points
    QRectF icon; // the picture, centred in that frame
    QRectF caption; // 15 points high, 5 points above the raised frame's foot
};
// The cell of a picture: 100 points wide (as wide as a wider picture) and
// 15 points higher than the picture.
QSizeF attachmentCellSize(const QSizeF &picture, qreal pixelsPerPoint);
// The parts of the cell drawn in frame: the caption starts at the frame's
// left edge, moved right by the whole part of half the room the cell has
// beyond a caption captionWidth wide.
AttachmentCellGeometry attachmentCellGeometry(const QRectF &frame, const QSizeF &picture, qreal captionWidth,
                                              qreal pixelsPerPoint);

// The safe form of a file name from mail: its base name, without path
// separators or control characters; "Unknown" when nothing is left.
QString safeAttachmentName(const QString &name);
// A picture with the alert badge in its lower-right corner: a file the
// message names but does not hold.
QImage alertOnImage(const QImage &image);
// "%@ (%d KB)" from 1024 bytes on, else "%@ (%d bytes)".
QString attachmentCaption(const QString &name, qint64 size);
// The caption as its cell draws it under the picture: cut in the middle to
// the width it has there, measured with the metrics of the caption's font
// on the device drawn on.
QString attachmentCaptionLine(const QString &caption, const QFontMetricsF &metrics, qreal width);
// Rich text of an RTF body, as HTML: text, paragraphs, bold, italic and
// underline; every other control word and group is dropped.
QString htmlFromRtf(const QByteArray &rtf);

// The size a text takes unwrapped, when the rectangle is wider than that
// text; an empty size when it is not.
QSizeF sizeInRect(const QTextDocument &text, const QRectF &rect);

// Quote levels: blue, red, dark green, purple, then blue again.
QColor colorForLevel(int level);
// Colours each line by the number of ">" it starts with (spaces skipped).
void quote(QTextDocument &document);
// Moves each attachment picture to the last "<<name>>"
// (else "<name>") the text holds.
void format(QTextDocument &document);
// Makes links of "www.", "http://", "https://" and "mailto:" texts; other
// schemes named in mail (file, webdav, ftp, ...) stay plain text.
void highlightAndActivateURL(QTextDocument &document);

} // namespace WMEKMessageText
