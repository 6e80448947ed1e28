#include "WABTitledPane.h"

#include <QAbstractItemView>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace WABPaneContent {

bool adopt(QWidget *content, QWidget *pane)
{
    if (!content)
        return false;
    content->setParent(pane);
    content->show();
    auto *scrolling = qobject_cast<QAbstractScrollArea *>(content);
    const bool listOrText = qobject_cast<QAbstractItemView *>(content) || qobject_cast<QTextEdit *>(content)
        || qobject_cast<QPlainTextEdit *>(content);
    if (scrolling && listOrText) {
        scrolling->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return true;
    }
    return false;
}

} // namespace WABPaneContent
