#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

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

    static WABAttachmentPreview forAttachment(const QString &attachment);
    // "Modified: …", or "Created: …\nModified: …"; "--" for a missing date.
    static QString modifiedTitle(const QDateTime &modified);
    static QString datesTitle(const QDateTime &created, const QDateTime &modified);
};
