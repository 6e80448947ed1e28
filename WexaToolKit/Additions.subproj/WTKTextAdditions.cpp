#include "WTKTextAdditions.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace WTKTextAdditions {

void appendTextString(QTextEdit *text, const QString &string)
{
    if (!text || string.isEmpty())
        return;
    QTextCursor cursor(text->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(string);
}

void setTextFromString(QTextEdit *text, const QString &string)
{
    if (text)
        text->setPlainText(string.isNull() ? QString() : string);
}

void setupLabelTextField(QLineEdit *field)
{
    if (!field)
        return;
    field->setFrame(false);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(palette);
    field->setAutoFillBackground(false);
}

void setupLabelTextField(QLabel *label)
{
    if (!label)
        return;
    label->setFrameShape(QFrame::NoFrame);
    label->setAutoFillBackground(false);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
}

} // namespace WTKTextAdditions
