#pragma once

#include <QSyntaxHighlighter>

namespace platform {

// Colours every tag of HTML source, from "<" to the next ">", in blue; a tag
// may run over several lines. A "<" not yet closed by a ">" stays uncoloured
// (a later "<" starts the tag afresh), so a tag turns blue as its closing
// bracket is typed.
class HtmlTagHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit HtmlTagHighlighter(QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;

private:
    void recolourOpenLinesBefore(int position);
};

} // namespace platform
