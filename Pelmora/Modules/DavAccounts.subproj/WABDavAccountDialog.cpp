#include "WABDavAccountDialog.h"

#include "WABDavAccountStore.h"
#include "WABDavDiscovery.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/ui/Alert.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString dialogText(const char *key)
{
    return platform::localizedString(key, QStringLiteral("NV4Strings"));
}

} // namespace

WABDavAccountDialog::WABDavAccountDialog(QWidget *parent)
    : QDialog(parent)
    , m_discovery(new WABDavDiscovery(this))
{
    setWindowTitle(dialogText("Add Account"));
    setObjectName(QStringLiteral("WABDavAccountDialog"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(dialogText("Calendars, task lists and address books on a CalDAV or CardDAV server. "
                                        "Type the server's address, or your e-mail address to look the server up."));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto *form = new QFormLayout;
    m_server = new QLineEdit;
    m_server->setPlaceholderText(QStringLiteral("dav.example.org"));
    m_user = new QLineEdit;
    m_password = new QLineEdit;
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(dialogText("Server or e-mail:"), m_server);
    form->addRow(dialogText("User name:"), m_user);
    form->addRow(dialogText("Password:"), m_password);
    layout->addLayout(form);
    m_status = new QLabel;
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    m_signIn = buttons->addButton(dialogText("Sign In"), QDialogButtonBox::AcceptRole);
    m_signIn->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &WABDavAccountDialog::signIn);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_discovery, &WABDavDiscovery::finished, this, [this](const WABDavDiscovery::Result &result) {
        if (!result.ok) {
            refuse(result.error);
            return;
        }
        WABDavAccountStore *store = WABDavAccountStore::sharedInstance();
        WABDavAccount account;
        account.serverUrl = result.serverUrl;
        account.username = m_user->text().trimmed();
        if (account.username.isEmpty()) // an e-mail address signs in as itself
            account.username = WABDavDiscovery::parseInput(m_server->text()).email;
        account.collections = result.collections;
        if (store->contains(account.serverUrl, account.username)) {
            refuse(dialogText("This account is set up already."));
            return;
        }
        m_status->setText(dialogText("Keeping the password in the secret store…"));
        QPointer<WABDavAccountDialog> self(this);
        store->addAccount(account, m_password->text(), [self, store](const QString &error) {
            if (!self)
                return;
            if (!error.isEmpty()) {
                self->refuse(dialogText("The password could not be kept in the secret store (%1), so the account "
                                        "was not added.")
                                 .arg(error));
                return;
            }
            self->m_accountIdentifier = store->accounts().constLast().identifier;
            self->setBusy(false);
            self->accept();
        });
    });
    setMinimumWidth(420);
}

WABDavAccountDialog::~WABDavAccountDialog() = default;

void WABDavAccountDialog::signIn()
{
    if (m_discovery->isRunning())
        return;
    setBusy(true);
    m_status->setText(dialogText("Looking for the server…"));
    m_discovery->start(m_server->text(), m_user->text().trimmed(), m_password->text());
}

void WABDavAccountDialog::refuse(const QString &message)
{
    setBusy(false);
    m_status->setText(message);
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Warning;
    request.messageText = dialogText("The account could not be added.");
    request.informativeText = message;
    platform::Alert::show(request, this);
}

void WABDavAccountDialog::setBusy(bool busy)
{
    m_signIn->setEnabled(!busy);
    m_server->setEnabled(!busy);
    m_user->setEnabled(!busy);
    m_password->setEnabled(!busy);
}
