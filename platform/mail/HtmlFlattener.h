#pragma once

#include <QString>

namespace platform {

// Internal: the text of an HTML body for the message's plain-text view. Tags
// are dropped (script and style with their content), block ends become line
// breaks, character references are decoded and runs of blanks collapse.
class HtmlFlattener
{
public:
    static QString toPlainText(const QString &html);
};

} // namespace platform
