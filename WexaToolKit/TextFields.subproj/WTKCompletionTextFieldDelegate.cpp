#include "WTKCompletionTextFieldDelegate.h"

#include "WTKCompletionTextField.h"
#include "platform/ui/WindowEdited.h"

#include <QApplication>

QStringList wtkCompletionsForText(const QStringList &completionList, const QString &text)
{
    QStringList offered;
    for (const QString &entry : completionList)
        if (entry.startsWith(text, Qt::CaseSensitive))
            offered << entry;
    return offered;
}

WTKCompletionTextFieldDelegate::WTKCompletionTextFieldDelegate(WTKCompletionTextField *field)
    : QObject(field), m_field(field)
{
    m_completionTimer.setSingleShot(true);
    m_completionTimer.setInterval(kCompletionDelayMilliseconds);
    connect(&m_completionTimer, &QTimer::timeout, this, &WTKCompletionTextFieldDelegate::doCompletion);
}

WTKCompletionTextFieldDelegate::~WTKCompletionTextFieldDelegate() = default;

bool WTKCompletionTextFieldDelegate::doCommandBySelector(const QByteArray &selector)
{
    m_textChangedDueToDelete = selector == "deleteBackward:" && !m_field->text().isEmpty();
    return false;
}

void WTKCompletionTextFieldDelegate::controlTextDidChange()
{
    if (m_informMainWindow)
        platform::markEditedWhereShown(m_field);
    const QString text = m_field->text();
    if (text == m_lastCompletedString) {
        stopCompletionTimer();
        return;
    }
    m_lastCompletedString = text;
    if (text.size() < 2)
        stopCompletionTimer();
    else
        startCompletionTimer();
}

void WTKCompletionTextFieldDelegate::startCompletionTimer()
{
    m_completionTimer.start();
}

void WTKCompletionTextFieldDelegate::stopCompletionTimer()
{
    m_completionTimer.stop();
}

void WTKCompletionTextFieldDelegate::doCompletion()
{
    stopCompletionTimer();
    // A pause that ends while another window of the program is in front
    // offers nothing (a list of the field's own is no such window).
    const QWidget *front = QApplication::activeWindow();
    if (front && front != m_field->window() && front->windowType() != Qt::Popup)
        return;
    m_field->complete();
}

QStringList WTKCompletionTextFieldDelegate::completions()
{
    if (m_textChangedDueToDelete) {
        m_textChangedDueToDelete = false;
        return {};
    }
    return wtkCompletionsForText(m_field->completionArray(), m_field->text());
}

void WTKCompletionTextFieldDelegate::controlTextDidEndEditing()
{
    stopCompletionTimer();
    m_field->sendActionToTarget();
}
