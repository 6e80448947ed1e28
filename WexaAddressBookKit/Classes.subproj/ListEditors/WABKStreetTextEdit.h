#pragma once

#include <QPlainTextEdit>

// The street field of the address sheet: a street may hold several lines,
// so Return starts a new line here, while Tab and Shift-Tab move between the
// sheet's fields as in the one-line fields. textEdited() is emitted for the
// user's changes only, as QLineEdit does, so that completion follows typing
// and not setText().
class WABKStreetTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit WABKStreetTextEdit(QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString &text);

Q_SIGNALS:
    void textEdited(const QString &text);
    void editingFinished();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_settingText = false;
};
