#pragma once

#include "WPKPreferenceClient.h"

#include <QPointer>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class WABDavDiscovery;

// The "Accounts" pane of the preferences window: the CalDAV and CardDAV
// server accounts, one ticked box per collection of the chosen account (a
// ticked one is kept in step), how its last sync went, and the commands to
// add an account, remove one and look for new collections on its server.
class WABDavAccountsPreferences : public WPKPreferenceClient
{
    Q_OBJECT
public:
    static WABDavAccountsPreferences *sharedInstance();
    static void resetSharedInstance();
    ~WABDavAccountsPreferences() override;

    Q_INVOKABLE void setupPreferences();
    WPKIconbarPrefItem *iconbarPrefItem() override;
    QWidget *preferencesClientView() override;
    // Nothing to restore: accounts are not defaults.
    void defaultsActivated(QObject *) override { }
    // Every change is kept as it is made.
    void savePreferences() override { }

    // The commands of its buttons.
    void addAccount();
    void removeAccount();
    void lookForCollections();
    void changePassword();

private:
    WABDavAccountsPreferences();
    void buildView();
    void showAccounts();
    void showCollections();
    void showStatus();
    QString selectedAccount() const;

    QPointer<WPKIconbarPrefItem> m_item;
    QPointer<QWidget> m_view;
    QListWidget *m_accounts = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_lookAgain = nullptr;
    QPushButton *m_password = nullptr;
    QGroupBox *m_collectionsBox = nullptr;
    QVBoxLayout *m_collections = nullptr;
    QLabel *m_status = nullptr;
    WABDavDiscovery *m_discovery = nullptr;
    // The account whose collections are being looked for.
    QString m_lookingFor;
};
