#pragma once

#include <QString>

class QWidget;

// A pane with a title that containers pass their own title calls to.
class WABTitledPane
{
public:
    virtual ~WABTitledPane() = default;
    virtual QString title() const = 0;
    virtual void setTitle(const QString &title) = 0;
};

namespace WABPaneContent {
// Puts content into the pane. A list, table, outline or text view scrolls by
// itself: it gets its vertical scroller and counts as wrapped (true).
// Any other view is added as it is (false).
bool adopt(QWidget *content, QWidget *pane);
} // namespace WABPaneContent
