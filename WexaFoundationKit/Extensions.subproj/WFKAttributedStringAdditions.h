#pragma once

#include <QImage>
#include <QString>
#include <QTextCharFormat>
#include <QTextDocument>

#include <memory>

// Rich-text helpers: in-place replacement that keeps character formats, and
// builders for a small icon in front of a text (list rows, menu items).
//
// An attributed string is a QTextDocument; the icon is an image character
// (QChar::ObjectReplacementCharacter with a QTextImageFormat) whose picture
// is a resource of the document.
namespace WFKAttributedStringAdditions {

// Character property holding a baseline offset in points (positive raises
// the text). It is also applied to Qt's own baseline offset, which Qt
// measures as a percentage of the font's size.
inline constexpr int BaselineOffsetProperty = QTextFormat::UserProperty + 0x115;

// The offset in points carried by a format (0 when none).
qreal baselineOffset(const QTextCharFormat &format);

// Replaces every occurrence of target, searching on just after each inserted
// replacement (inserted text is never searched again). Each replacement takes
// the format of the first character it replaces. An empty target changes
// nothing. Answers the number of replacements.
int replaceString(QTextDocument &document, const QString &target, const QString &replacement,
                  Qt::CaseSensitivity options = Qt::CaseSensitive);

// The picture of the file, then one space and the text (the space alone
// when the text is null or empty). The space and the text carry the
// attributes with the baseline offset set to 3; the picture character
// carries only the picture.
std::unique_ptr<QTextDocument> attributedStringWithImagePath(const QString &imagePath, const QString &text,
                                                             const QTextCharFormat &attributes);
// The same from an image, with the given baseline offset (3 by default).
std::unique_ptr<QTextDocument> attributedStringWithImage(const QImage &image, const QString &text,
                                                         const QTextCharFormat &attributes,
                                                         qreal baseline = 3.0);

// The image-path builder with the bold system font of size 11, the system
// font of size 11, and no font (the document's default font).
std::unique_ptr<QTextDocument> attributedStringForBoldFontOfSize11WithImagePath(const QString &imagePath,
                                                                                const QString &text);
std::unique_ptr<QTextDocument> attributedStringForFontOfSize11WithImagePath(const QString &imagePath,
                                                                            const QString &text);
std::unique_ptr<QTextDocument> attributedStringForFontOfSize13WithImagePath(const QString &imagePath,
                                                                            const QString &text);

} // namespace WFKAttributedStringAdditions
