#include "WFKAttributedStringAdditions.h"

#include <QAtomicInteger>
#include <QFont>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QUrl>

namespace WFKAttributedStringAdditions {

namespace {

// The system font of the interface (Lucida Grande on the original platform).
QFont systemFont(qreal pointSize, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QTextCharFormat withBaselineOffset(QTextCharFormat format, qreal offset, const QFont &defaultFont)
{
    format.setProperty(BaselineOffsetProperty, offset);
    const qreal pointSize = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                                           : defaultFont.pointSizeF();
    if (pointSize > 0)
        format.setBaselineOffset(offset * 100.0 / pointSize);
    return format;
}

QUrl newAttachmentName()
{
    static QAtomicInteger<quint64> counter;
    return QUrl(QStringLiteral("wfk-attachment:%1").arg(++counter));
}

std::unique_ptr<QTextDocument> iconAndText(const QUrl &imageName, const QImage &image, const QString &text,
                                           const QTextCharFormat &attributes, qreal baseline)
{
    auto document = std::make_unique<QTextDocument>();
    document->addResource(QTextDocument::ImageResource, imageName, image);

    QTextCursor cursor(document.get());
    QTextImageFormat icon;
    icon.setName(imageName.toString());
    if (!image.isNull()) {
        icon.setWidth(image.width());
        icon.setHeight(image.height());
    }
    cursor.insertImage(icon);
    cursor.insertText(QStringLiteral(" ") + text,
                      withBaselineOffset(attributes, baseline, document->defaultFont()));
    return document;
}

} // namespace

qreal baselineOffset(const QTextCharFormat &format)
{
    return format.doubleProperty(BaselineOffsetProperty);
}

int replaceString(QTextDocument &document, const QString &target, const QString &replacement,
                  Qt::CaseSensitivity options)
{
    if (target.isEmpty())
        return 0;
    int count = 0;
    int from = 0;
    QTextCursor cursor(&document);
    for (;;) {
        // Positions of the raw text are cursor positions; paragraph breaks
        // appear there as U+2029 and are matched as line feeds.
        QString text = document.toRawText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        const qsizetype found = text.indexOf(target, from, options);
        if (found < 0)
            break;
        cursor.setPosition(int(found) + 1);
        const QTextCharFormat format = cursor.charFormat(); // of the first replaced character
        cursor.setPosition(int(found));
        cursor.setPosition(int(found + target.size()), QTextCursor::KeepAnchor);
        cursor.insertText(replacement, format);
        from = cursor.position();
        ++count;
    }
    return count;
}

std::unique_ptr<QTextDocument> attributedStringWithImagePath(const QString &imagePath, const QString &text,
                                                             const QTextCharFormat &attributes)
{
    return iconAndText(QUrl::fromLocalFile(imagePath), QImage(imagePath), text, attributes, 3.0);
}

std::unique_ptr<QTextDocument> attributedStringWithImage(const QImage &image, const QString &text,
                                                         const QTextCharFormat &attributes, qreal baseline)
{
    return iconAndText(newAttachmentName(), image, text, attributes, baseline);
}

std::unique_ptr<QTextDocument> attributedStringForBoldFontOfSize11WithImagePath(const QString &imagePath,
                                                                                const QString &text)
{
    QTextCharFormat attributes;
    attributes.setFont(systemFont(11, true));
    return attributedStringWithImagePath(imagePath, text, attributes);
}

std::unique_ptr<QTextDocument> attributedStringForFontOfSize11WithImagePath(const QString &imagePath,
                                                                            const QString &text)
{
    QTextCharFormat attributes;
    attributes.setFont(systemFont(11, false));
    return attributedStringWithImagePath(imagePath, text, attributes);
}

std::unique_ptr<QTextDocument> attributedStringForFontOfSize13WithImagePath(const QString &imagePath,
                                                                            const QString &text)
{
    return attributedStringWithImagePath(imagePath, text, QTextCharFormat());
}

} // namespace WFKAttributedStringAdditions
