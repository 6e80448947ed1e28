#pragma once

#include <QSyntaxHighlighter>

// Colours every tag of HTML source, from "<" to the next ">", in blue; a tag
// may run over several lines.
class WMEKHtmlHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString &text) override;
};
