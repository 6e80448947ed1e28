#pragma once

#include "WTKActionTextField.h"

#include <QByteArray>
#include <QPointer>
#include <QStringList>

class QCompleter;
class QStringListModel;
class WTKCompletionTextFieldDelegate;

// A text field that, after a short pause in typing, offers the entries of
// its completion list that begin with the typed text, and marks its window
// as edited on every change. It has the action text field's buttons and
// placeholder.
class WTKCompletionTextField : public WTKActionTextField
{
    Q_OBJECT

public:
    explicit WTKCompletionTextField(QWidget *parent = nullptr);
    ~WTKCompletionTextField() override;

    WTKCompletionTextFieldDelegate *completionDelegate() const { return m_delegate; }

    // Replaces the list's contents.
    void setCompletionArray(const QStringList &completions);
    // Appends unless an equal string is in the list already; a null string
    // is ignored.
    void addCompletionElement(const QString &element);
    // Removes it when present; a null string is ignored.
    void removeCompletionElement(const QString &element);
    QStringList completionArray() const { return m_completionArray; }

    // Whether the field holds any text.
    bool hasBeenChanged() const { return !text().isEmpty(); }
    // Whether changes mark the window as edited (default true).
    void setWindowOfEdition(bool inform);

    // The action sent when editing ends: a method of the target called with
    // the field as its QObject * argument when it takes one.
    void setTarget(QObject *target) { m_target = target; }
    void setAction(const QByteArray &action) { m_action = action; }
    void sendActionToTarget();

    // Asks the delegate for completions and shows them under the field.
    void complete();
    // What the last completion request offered.
    QStringList offeredCompletions() const { return m_offered; }
    QCompleter *completer() const { return m_completer; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QStringList m_completionArray;
    QStringList m_offered;
    WTKCompletionTextFieldDelegate *m_delegate = nullptr;
    QCompleter *m_completer = nullptr;
    QStringListModel *m_completionModel = nullptr;
    QPointer<QObject> m_target;
    QByteArray m_action;
};
