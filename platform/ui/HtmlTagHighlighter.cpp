#include "HtmlTagHighlighter.h"

#include <QTextBlock>
#include <QTextDocument>

namespace platform {

namespace {
// Block states: a tag is still open at the end of the block, or not.
constexpr int kNothingOpen = 0;
constexpr int kTagOpen = 1;

// Whether the text after `block` closes an open tag: a ">" comes before any "<".
bool closedLater(QTextBlock block)
{
    for (block = block.next(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const qsizetype close = text.indexOf(QLatin1Char('>'));
        const qsizetype open = text.indexOf(QLatin1Char('<'));
        if (close >= 0 && (open < 0 || close < open))
            return true;
        if (open >= 0)
            return false;
    }
    return false;
}
} // namespace

HtmlTagHighlighter::HtmlTagHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
    // Closing a tag on a later line colours the lines it opened on: they are
    // not redrawn by the highlighter itself, which moves forward only.
    connect(document, &QTextDocument::contentsChange, this,
            [this](int position, int, int) { recolourOpenLinesBefore(position); });
}

void HtmlTagHighlighter::recolourOpenLinesBefore(int position)
{
    QTextBlock block = document()->findBlock(position).previous();
    while (block.isValid() && block.userState() == kTagOpen) {
        rehighlightBlock(block);
        if (block.text().contains(QLatin1Char('<')))
            break; // the tag opened on this line
        block = block.previous();
    }
}

void HtmlTagHighlighter::highlightBlock(const QString &text)
{
    // A tag opened on an earlier line is still open at the start.
    qsizetype start = previousBlockState() == kTagOpen ? 0 : -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('<')) {
            start = i;
        } else if (text.at(i) == QLatin1Char('>') && start >= 0) {
            setFormat(int(start), int(i - start + 1), QColor(Qt::blue));
            start = -1;
        }
    }
    if (start >= 0 && closedLater(currentBlock()))
        setFormat(int(start), int(text.size() - start), QColor(Qt::blue));
    setCurrentBlockState(start >= 0 ? kTagOpen : kNothingOpen);
}

} // namespace platform
