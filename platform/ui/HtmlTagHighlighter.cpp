#include "HtmlTagHighlighter.h"

namespace platform {

void HtmlTagHighlighter::highlightBlock(const QString &text)
{
    // State 1: a tag opened on an earlier line is still open.
    int start = previousBlockState() == 1 ? 0 : -1;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('<') && start < 0) {
            start = i;
        } else if (text.at(i) == QLatin1Char('>') && start >= 0) {
            setFormat(start, i - start + 1, QColor(Qt::blue));
            start = -1;
        }
    }
    if (start >= 0)
        setFormat(start, text.size() - start, QColor(Qt::blue));
    setCurrentBlockState(start >= 0 ? 1 : 0);
}

} // namespace platform
