#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class WABDavDiscovery;

// "Add Account": the server (or an e-mail address), the user name and the
// password. Sign In looks for the server and its collections; the account is
// kept (its password in the secret store) only when that worked.
class WABDavAccountDialog : public QDialog
{
    Q_OBJECT
public:
    explicit WABDavAccountDialog(QWidget *parent = nullptr);
    ~WABDavAccountDialog() override;

    // The identifier of the account added, once accepted.
    QString accountIdentifier() const { return m_accountIdentifier; }

    QLineEdit *serverField() const { return m_server; }
    QLineEdit *userField() const { return m_user; }
    QLineEdit *passwordField() const { return m_password; }

private:
    void signIn();
    void refuse(const QString &message);
    void setBusy(bool busy);

    QLineEdit *m_server = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_signIn = nullptr;
    WABDavDiscovery *m_discovery = nullptr;
    QString m_accountIdentifier;
};
