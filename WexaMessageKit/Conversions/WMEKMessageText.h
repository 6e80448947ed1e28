#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QTextDocument;

// Received mail shown as text: a parsed message (every part, nested ones
// included) turned into a document for reading, then prepared for display.
// Nothing the mail names is loaded, and no file name from the mail is used
// as it stands.
namespace WMEKMessageText {

// Properties of an attachment's picture in the document.
enum Property { AttachmentFileName = 0x100100, AttachmentSize };

// The document of a raw message (RFC 5322 bytes). Alternatives show their
// HTML part, attachments a picture with "name (n KB)" under it; a part that
// cannot be read shows a bracketed line saying so.
std::unique_ptr<QTextDocument> documentFromMessage(const QByteArray &raw);

// The safe form of a file name from mail: its base name, without path
// separators or control characters; "Unknown" when nothing is left.
QString safeAttachmentName(const QString &name);
// A picture with the alert badge in its lower-right corner: a file the
// message names but does not hold.
QImage alertOnImage(const QImage &image);
// "%@ (%d KB)" from 1024 bytes on, else "%@ (%d bytes)".
QString attachmentCaption(const QString &name, qint64 size);
// The caption as it is written under the picture: in the system font at 10
// points, cut in the middle to the 100 points it has there.
QString attachmentCaptionLine(const QString &name, qint64 size);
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
// Moves each attachment picture, with its caption, to the last "<<name>>"
// (else "<name>") the text holds.
void format(QTextDocument &document);
// Makes links of "www.", "http://", "https://" and "mailto:" texts; other
// schemes named in mail (file, webdav, ftp, ...) stay plain text.
void highlightAndActivateURL(QTextDocument &document);

} // namespace WMEKMessageText
