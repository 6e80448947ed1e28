#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

// The sheet that asks for the sharing password of a peer that refused a
// call, on the main window when one is given: the application's image, the peer's name and address, a password field that never shows what
// is typed, and "Remember password". The password is handed to the caller
// only; it is neither logged nor kept here after the sheet closes.
class WABSHPasswordSheet : public QDialog
{
    Q_OBJECT

public:
    explicit WABSHPasswordSheet(const QString &message, const QString &stringsContext, QWidget *parent = nullptr);

    QString password() const;
    bool remember() const;
    QLineEdit *passwordField() const { return m_password; }
    QCheckBox *rememberCheckBox() const { return m_remember; }
    QLabel *messageLabel() const { return m_message; }
    QLabel *imageLabel() const { return m_image; }

private:
    QLabel *m_image = nullptr;
    QLabel *m_message = nullptr;
    QLineEdit *m_password = nullptr;
    QCheckBox *m_remember = nullptr;
};
