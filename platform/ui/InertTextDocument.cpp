#include "platform/ui/InertTextDocument.h"

#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>

namespace platform {

QVariant InertTextDocument::loadResource(int, const QUrl &)
{
    // Resources added with addResource are answered by QTextDocument::resource
    // before this is asked; everything else is refused.
    return {};
}

bool isPlainTextDocument(const QTextDocument &document)
{
    if (!document.rootFrame()->childFrames().isEmpty())
        return false; // tables
    const QTextCharFormat plainChar = QTextCharFormat();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        if (block.textList() || (bf.hasProperty(QTextFormat::BlockAlignment) && bf.alignment() != Qt::AlignLeft
                                 && bf.alignment() != (Qt::AlignLeft | Qt::AlignAbsolute)))
            return false;
        if (bf.hasProperty(QTextFormat::HeadingLevel) && bf.headingLevel() > 0)
            return false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat cf = it.fragment().charFormat();
            if (cf.isImageFormat() || cf.isAnchor() || !cf.anchorHref().isEmpty())
                return false;
            if (cf.hasProperty(QTextFormat::FontWeight) && cf.fontWeight() != QFont::Normal)
                return false;
            if (cf.fontItalic() || cf.fontUnderline() || cf.fontStrikeOut()
                || cf.hasProperty(QTextFormat::ForegroundBrush) || cf.hasProperty(QTextFormat::BackgroundBrush)
                || cf.hasProperty(QTextFormat::FontPointSize) || cf.hasProperty(QTextFormat::FontPixelSize)
                || cf.hasProperty(QTextFormat::FontFamilies) || cf.verticalAlignment() != QTextCharFormat::AlignNormal)
                return false;
        }
    }
    return true;
}

} // namespace platform
