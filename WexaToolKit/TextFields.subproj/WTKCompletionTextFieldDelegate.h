#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class WTKCompletionTextField;

// The entries of a completion list that begin with the typed text (case
// matters), in list order.
QStringList wtkCompletionsForText(const QStringList &completionList, const QString &text);

// The editing delegate of a completion text field: after a pause of half a
// second in typing (two characters or more) it asks the field to show its
// completions; a change marks the field's window as edited unless told not
// to. After a backspace the next request offers nothing.
class WTKCompletionTextFieldDelegate : public QObject
{
    Q_OBJECT

public:
    static constexpr int kCompletionDelayMilliseconds = 500;

    explicit WTKCompletionTextFieldDelegate(WTKCompletionTextField *field);
    ~WTKCompletionTextFieldDelegate() override;

    bool informMainWindow() const { return m_informMainWindow; }
    void setInformMainWindow(bool inform) { m_informMainWindow = inform; }

    // Records whether the command is a backspace on a non-empty text;
    // answers false so the field performs it.
    bool doCommandBySelector(const QByteArray &selector);
    void controlTextDidChange();
    void controlTextDidEndEditing();
    // The completions for the text now; empty (once) after a backspace.
    QStringList completions();

    bool isCompletionPending() const { return m_completionTimer.isActive(); }

private:
    void startCompletionTimer();
    void stopCompletionTimer();
    void doCompletion();

    WTKCompletionTextField *m_field;
    QTimer m_completionTimer;
    QString m_lastCompletedString;
    bool m_textChangedDueToDelete = false;
    bool m_informMainWindow = true;
};
