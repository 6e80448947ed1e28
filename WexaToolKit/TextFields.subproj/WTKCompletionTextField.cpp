#include "WTKCompletionTextField.h"

#include "WTKCompletionTextFieldDelegate.h"
#include "WTKTargetAction.h"
#include "platform/ui/ModifierKey.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QStringListModel>

WTKCompletionTextField::WTKCompletionTextField(QWidget *parent) : WTKActionTextField(parent)
{
    m_delegate = new WTKCompletionTextFieldDelegate(this);
    m_completionModel = new QStringListModel(this);
    m_completer = new QCompleter(m_completionModel, this);
    m_completer->setCaseSensitivity(Qt::CaseSensitive);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setWidget(this);
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), this, [this](const QString &chosen) {
        setText(chosen);
        m_delegate->controlTextDidChange();
    });
    connect(this, &QLineEdit::textEdited, m_delegate, &WTKCompletionTextFieldDelegate::controlTextDidChange);
}

WTKCompletionTextField::~WTKCompletionTextField() = default;

void WTKCompletionTextField::setCompletionArray(const QStringList &completions)
{
    m_completionArray = completions;
}

void WTKCompletionTextField::addCompletionElement(const QString &element)
{
    if (!element.isNull() && !m_completionArray.contains(element))
        m_completionArray.append(element);
}

void WTKCompletionTextField::removeCompletionElement(const QString &element)
{
    // A null string is ignored (it would compare equal to an empty entry).
    if (!element.isNull())
        m_completionArray.removeAll(element);
}

void WTKCompletionTextField::setWindowOfEdition(bool inform)
{
    m_delegate->setInformMainWindow(inform);
}

void WTKCompletionTextField::sendActionToTarget()
{
    if (m_target && !m_action.isEmpty())
        wtkSendAction(m_target, m_action, this);
}

void WTKCompletionTextField::complete()
{
    m_offered = m_delegate->completions();
    m_completionModel->setStringList(m_offered);
    if (m_offered.isEmpty()) {
        if (m_completer->popup())
            m_completer->popup()->hide();
        return;
    }
    m_completer->complete();
    // The list opens with its first entry proposed: Return takes it.
    m_completer->popup()->setCurrentIndex(m_completer->completionModel()->index(0, 0));
}

void WTKCompletionTextField::keyPressEvent(QKeyEvent *event)
{
    // Typed characters are insertions, every other key a command; a
    // modifier pressed alone is neither, so Shift before a capital keeps a
    // backspace's mark.
    const bool typing = !event->text().isEmpty() && event->text().at(0).isPrint();
    if (!typing && !platform::isModifierKey(event->key()))
        m_delegate->doCommandBySelector(event->key() == Qt::Key_Backspace ? QByteArray("deleteBackward:") : QByteArray());
    WTKActionTextField::keyPressEvent(event);
}

void WTKCompletionTextField::focusOutEvent(QFocusEvent *event)
{
    WTKActionTextField::focusOutEvent(event);
    // The completion list taking the focus does not end editing, nor does
    // a button click handing the focus back, nor another window coming to
    // the front (editing goes on when the field's window is back).
    if (event->reason() != Qt::ActiveWindowFocusReason && !isRestoringFocus()
        && (!m_completer->popup() || !m_completer->popup()->isVisible()))
        m_delegate->controlTextDidEndEditing();
}
