#pragma once

#include <QSyntaxHighlighter>

namespace platform {

// Colours every tag of HTML source, from "<" to the next ">", in blue; a tag
// may run over several lines.
class HtmlTagHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString &text) override;
};

} // namespace platform
