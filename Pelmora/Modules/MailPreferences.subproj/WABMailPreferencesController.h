#pragma once

#include "WPKPreferenceClient.h"

#include <QList>
#include <QPointer>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

// The "Emails" pane of the preferences window: the communication kit's
// mailbox tabs, a template tab, and the sending tab (the mail program or an
// SMTP server, with an optional login whose password lives in the keychain).
// While authentication is on, SSL is on and cannot be turned off: a login
// and password never travel in the clear.
class WABMailPreferencesController : public WPKPreferenceClient
{
    Q_OBJECT
public:
    static WABMailPreferencesController *sharedInstance();
    // Forgets the controller (tests).
    static void resetSharedInstance();
    ~WABMailPreferencesController() override;

    // Builds the pane with the communication kit's mailbox tabs first.
    Q_INVOKABLE void setupPreferences();
    // The same with the given tabs in place of the kit's (each a widget
    // whose objectName is its identifier).
    void setupPreferencesWithTabs(const QList<QWidget *> &kitTabs);

    WPKIconbarPrefItem *iconbarPrefItem() override;
    QWidget *preferencesClientView() override;
    void defaultsActivated(QObject *sender) override;
    void savePreferences() override;
    Q_INVOKABLE void loadPreferences();
    Q_INVOKABLE void applicationIsTerminating() { }

    Q_INVOKABLE void displayPreferencesTab(int index);
    // Selects the template tab.
    Q_INVOKABLE void showTemplateTabViewItem();

    // Enabling after the sender or the authentication box changed.
    void outgoingMatrixActivated();
    void smtpWithLoginPwdButtonActivated();

    // The controls (tests and the first-run assistant's look).
    QTabWidget *mailTabView() const { return m_tabs; }
    QRadioButton *outgoingRow(int row) const;
    QLineEdit *smtpTextField() const { return m_server; }
    QCheckBox *smtpWithLoginPwdButton() const { return m_auth; }
    QLineEdit *smtpLoginTextField() const { return m_login; }
    QLineEdit *smtpPwdTextField() const { return m_password; }
    QCheckBox *smtpEnableSSL() const { return m_ssl; }

Q_SIGNALS:
    // The keychain answered a save (ok: every call worked).
    void keychainSaved(bool ok);
    // The keychain answered the password read of loadPreferences.
    void passwordLoaded(bool found);

private:
    WABMailPreferencesController();
    void buildView();
    int selectedRow() const;

    QPointer<WPKIconbarPrefItem> m_item;
    QPointer<QWidget> m_view;
    QTabWidget *m_tabs = nullptr;
    QButtonGroup *m_outgoing = nullptr;
    QLineEdit *m_server = nullptr;
    QCheckBox *m_auth = nullptr;
    QLineEdit *m_login = nullptr;
    QLineEdit *m_password = nullptr;
    QCheckBox *m_ssl = nullptr;
    // The SSL choice made with authentication off, restored when it is off again.
    bool m_sslWithoutAuth = false;
    // The password field holds the login's password (read, typed or cleared
    // by the user), not an empty field still waiting for the keychain.
    bool m_passwordKnown = true;
};
