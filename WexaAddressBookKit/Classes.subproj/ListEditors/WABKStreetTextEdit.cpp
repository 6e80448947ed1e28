#include "WABKStreetTextEdit.h"

#include <QScopedValueRollback>

WABKStreetTextEdit::WABKStreetTextEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(2);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_settingText)
            Q_EMIT textEdited(toPlainText());
    });
}

void WABKStreetTextEdit::setText(const QString &text)
{
    if (text == toPlainText())
        return;
    const QScopedValueRollback guard(m_settingText, true);
    setPlainText(text);
    moveCursor(QTextCursor::End);
}

void WABKStreetTextEdit::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    Q_EMIT editingFinished();
}
