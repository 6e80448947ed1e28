#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace platform {

// One node of a message's MIME tree as plain values, with each leaf's
// content decoded: what a reader needs to show a message part by part.
struct MimeEntity
{
    enum class Kind {
        Leaf,      // a part with content (or none, when it cannot be read)
        Multipart, // children in order
        Message,   // an enclosed message (message/rfc822)
    };
    Kind kind = Kind::Leaf;
    QByteArray type;        // main type in lower case, "text"
    QByteArray subtype;     // in lower case, "html"
    QByteArray disposition; // as the message gives it; empty without one
    std::optional<QString> fileName;
    // Leaf: false when the part has no content to read. Message: false when
    // the enclosed message could not be parsed.
    bool hasContent = false;
    // Leaf: the content with its transfer encoding undone. Message: the
    // enclosed message as RFC 5322 text.
    QByteArray content;
    // Leaf: the content as text, converted from its charset parameter. Set
    // for text parts and parts naming a charset; null for others.
    QString text;
    QList<MimeEntity> children;

    // Case-insensitive; a subtype of "*" matches any.
    bool isType(const char *mainType, const char *subType) const;
    bool isAttachment() const { return disposition.compare("attachment", Qt::CaseInsensitive) == 0; }
    // text, else the content read as UTF-8.
    QString decodedText() const { return text.isNull() ? QString::fromUtf8(content) : text; }

    // The tree of raw RFC 5322 bytes. Nothing with *error set when the bytes
    // hold no message or GMime cannot be loaded.
    static std::optional<MimeEntity> parse(const QByteArray &raw, QString *error = nullptr);
};

} // namespace platform
