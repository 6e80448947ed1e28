#pragma once

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// What the attachment pane's preview shows for one attachment. Nothing is
// fetched: an address shows its picture and text only, and local HTML is
// drawn as an inert document that loads nothing it names.
struct WABAttachmentPreview
{
    enum class Kind { Address, RenderedText, Picture, Icon };

    Kind kind = Kind::Icon;
    QImage image;
    QString title;

    // Text files up to this size are drawn; larger ones show their icon.
    static constexpr qint64 kMaxRenderedTextBytes = 999999;

    // RTF, RTFD and Word (.docx) documents show their first page at this
    // size, read from at most the first kMaxReadDocumentBytes of their text.
    static constexpr QSize kPageSize{480, 640};
    static constexpr qint64 kMaxReadDocumentBytes = 4 * 1024 * 1024;

    static WABAttachmentPreview forAttachment(const QString &attachment);
    // The text of an RTF file, or of an RTFD bundle's "TXT.rtf", as HTML;
    // nothing when it is not RTF.
    static std::optional<QString> htmlFromRtfFile(const QString &path);
    // The paragraphs of a Word document's body part as HTML; nothing when
    // the part has no body.
    static std::optional<QString> htmlFromWordXml(const QByteArray &xml);
    // The line under a binary Word document's icon.
    static QString noWordReaderLine();
    // "Modified: …", or "Created: …\nModified: …"; "--" for a missing date.
    static QString modifiedTitle(const QDateTime &modified);
    static QString datesTitle(const QDateTime &created, const QDateTime &modified);
};
