#include "WABDavAccountsPreferences.h"

#include "WABDavAccountDialog.h"
#include "WABDavAccountStore.h"
#include "WABDavDiscovery.h"
#include "WABDavSyncController.h"
#include "WABPaneSupport.h"

#include "WPKIconbarPrefItem.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/ui/Alert.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace {

// The collections the "Keep in step:" box shows without scrolling.
constexpr int kCollectionsShown = 6;

QString paneText(const char *key)
{
    return platform::localizedString(key, QStringLiteral("NV4Strings"));
}

std::unique_ptr<WABDavAccountsPreferences> &sharedPane()
{
    static std::unique_ptr<WABDavAccountsPreferences> pane;
    return pane;
}

// A small square of the collection's colour, for its box.
QIcon colourIcon(const QColor &colour)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(colour.isValid() ? colour : QColor(Qt::lightGray));
    return QIcon(pixmap);
}

} // namespace

WABDavAccountsPreferences *WABDavAccountsPreferences::sharedInstance()
{
    std::unique_ptr<WABDavAccountsPreferences> &pane = sharedPane();
    if (!pane) {
        pane.reset(new WABDavAccountsPreferences);
        platform::ClassRegistry::registerClass(QStringLiteral("WABDavAccountsPreferences"),
                                               [] { return sharedPane().get(); });
    }
    return pane.get();
}

void WABDavAccountsPreferences::resetSharedInstance()
{
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABDavAccountsPreferences"));
    sharedPane().reset();
}

WABDavAccountsPreferences::WABDavAccountsPreferences()
    : m_discovery(new WABDavDiscovery(this))
{
    connect(WABDavAccountStore::sharedInstance(), &WABDavAccountStore::accountsChanged, this,
            &WABDavAccountsPreferences::showAccounts);
    connect(WABDavSyncController::sharedInstance(), &WABDavSyncController::statusChanged, this,
            &WABDavAccountsPreferences::showStatus);
    connect(m_discovery, &WABDavDiscovery::finished, this, [this](const WABDavDiscovery::Result &result) {
        m_lookAgain->setEnabled(true);
        if (!result.ok) {
            m_status->setText(result.error);
            platform::AlertRequest request;
            request.messageText = paneText("The server's collections could not be listed.");
            request.informativeText = result.error;
            platform::Alert::show(request, m_view ? m_view->window() : nullptr);
            return;
        }
        WABDavAccountStore::sharedInstance()->updateCollections(m_lookingFor, result.collections);
        showStatus();
    });
}

WABDavAccountsPreferences::~WABDavAccountsPreferences()
{
    delete m_view;
    delete m_item;
}

void WABDavAccountsPreferences::setupPreferences()
{
    if (!m_view)
        buildView();
    if (!m_item)
        m_item = WABPaneSupport::makeIconItem(QStringLiteral("DavAccountsId"), paneText("General"),
                                              paneText("Accounts"),
                                              WABPaneSupport::paneImage(QStringLiteral("@"), QColor(70, 140, 90)));
}

WPKIconbarPrefItem *WABDavAccountsPreferences::iconbarPrefItem()
{
    setupPreferences();
    return m_item;
}

QWidget *WABDavAccountsPreferences::preferencesClientView()
{
    setupPreferences();
    return m_view;
}

void WABDavAccountsPreferences::buildView()
{
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("WABDavAccountsPreferences"));
    auto *layout = new QVBoxLayout(m_view);
    auto *intro = new QLabel(paneText("Keep calendars, task lists and address books in step with a CalDAV or "
                                      "CardDAV server, such as your own or your company's."));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_accounts = new QListWidget;
    m_accounts->setObjectName(QStringLiteral("DavAccountList"));
    m_accounts->setMaximumHeight(110);
    layout->addWidget(m_accounts);
    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(paneText("Add Account…"));
    m_remove = new QPushButton(paneText("Remove Account"));
    m_lookAgain = new QPushButton(paneText("Look for New Collections"));
    m_password = new QPushButton(paneText("Change Password…"));
    buttons->addWidget(add);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    buttons->addWidget(m_password);
    buttons->addWidget(m_lookAgain);
    layout->addLayout(buttons);

    m_collectionsBox = new QGroupBox(paneText("Keep in step:"));
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget;
    m_collections = new QVBoxLayout(list);
    scroll->setWidget(list);
    // Room for an account's usual collections (calendars, a task list, an
    // address book or two) shown whole from the start: the window takes the
    // pane's height when it shows it, before an account added later brings
    // its collections. More than that scroll.
    const QCheckBox row(QStringLiteral("Calendar"), list);
    const QMargins margins = m_collections->contentsMargins();
    scroll->setMinimumHeight(kCollectionsShown * row.sizeHint().height()
                             + (kCollectionsShown - 1) * m_collections->spacing() + margins.top() + margins.bottom());
    auto *boxLayout = new QVBoxLayout(m_collectionsBox);
    boxLayout->addWidget(scroll);
    layout->addWidget(m_collectionsBox, 1);

    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("DavAccountStatus"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    connect(add, &QPushButton::clicked, this, &WABDavAccountsPreferences::addAccount);
    connect(m_remove, &QPushButton::clicked, this, &WABDavAccountsPreferences::removeAccount);
    connect(m_lookAgain, &QPushButton::clicked, this, &WABDavAccountsPreferences::lookForCollections);
    connect(m_password, &QPushButton::clicked, this, &WABDavAccountsPreferences::changePassword);
    connect(m_accounts, &QListWidget::currentRowChanged, this, [this] {
        showCollections();
        showStatus();
    });
    showAccounts();
}

QString WABDavAccountsPreferences::selectedAccount() const
{
    const QListWidgetItem *item = m_accounts ? m_accounts->currentItem() : nullptr;
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void WABDavAccountsPreferences::showAccounts()
{
    if (!m_view)
        return;
    const QString selected = selectedAccount();
    const QSignalBlocker blocker(m_accounts);
    m_accounts->clear();
    for (const WABDavAccount &account : WABDavAccountStore::sharedInstance()->accounts()) {
        auto *item = new QListWidgetItem(account.title(), m_accounts);
        item->setData(Qt::UserRole, account.identifier);
        if (account.identifier == selected)
            m_accounts->setCurrentItem(item);
    }
    if (!m_accounts->currentItem() && m_accounts->count() > 0)
        m_accounts->setCurrentRow(0);
    showCollections();
    showStatus();
}

void WABDavAccountsPreferences::showCollections()
{
    while (QLayoutItem *item = m_collections->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QString identifier = selectedAccount();
    const WABDavAccount account = WABDavAccountStore::sharedInstance()->account(identifier);
    m_remove->setEnabled(!identifier.isEmpty());
    m_password->setEnabled(!identifier.isEmpty());
    m_lookAgain->setEnabled(!identifier.isEmpty() && !m_discovery->isRunning());
    m_collectionsBox->setEnabled(!identifier.isEmpty());
    if (!identifier.isEmpty() && account.collections.isEmpty())
        m_collections->addWidget(new QLabel(paneText("The server offers no calendar, task list or address book.")));
    for (const WABDavAccountCollection &entry : account.collections) {
        auto *box = new QCheckBox(QStringLiteral("%1 (%2)").arg(entry.collection.displayName,
                                                               WABDavAccountCollection::kindTitle(entry.collection.kind)));
        box->setIcon(colourIcon(entry.collection.color));
        box->setChecked(entry.synced);
        connect(box, &QCheckBox::toggled, this, [identifier, entry](bool on) {
            // The store's change rebuilds these boxes: after this signal.
            QMetaObject::invokeMethod(
                WABDavAccountStore::sharedInstance(),
                [identifier, entry, on] { WABDavAccountStore::sharedInstance()->setSynced(identifier, entry, on); },
                Qt::QueuedConnection);
        });
        // As wide as its text: a click right of the text does not tick it.
        m_collections->addWidget(box, 0, Qt::AlignLeft);
    }
    m_collections->addStretch();
}

void WABDavAccountsPreferences::showStatus()
{
    if (!m_view)
        return;
    const QString identifier = selectedAccount();
    if (identifier.isEmpty()) {
        m_status->setText(paneText("Add an account to keep its calendars, task lists and address books in step."));
        return;
    }
    const QString status = WABDavSyncController::sharedInstance()->statusText(identifier);
    m_status->setText(status.isEmpty() ? paneText("Not synced yet.") : status);
}

void WABDavAccountsPreferences::addAccount()
{
    auto *dialog = new WABDavAccountDialog(m_view ? m_view->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const QString added = dialog->accountIdentifier();
        for (int row = 0; m_accounts && row < m_accounts->count(); ++row)
            if (m_accounts->item(row)->data(Qt::UserRole).toString() == added)
                m_accounts->setCurrentRow(row);
    });
    dialog->open();
}

void WABDavAccountsPreferences::removeAccount()
{
    const QString identifier = selectedAccount();
    if (identifier.isEmpty())
        return;
    const WABDavAccount account = WABDavAccountStore::sharedInstance()->account(identifier);
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Warning;
    request.messageText = paneText("Remove the account “%1”?").arg(account.title());
    request.informativeText = paneText("Its calendars, task lists and address books are no longer kept in step. What "
                                       "was synced stays in Pelmora; the password is removed from the secret store.");
    request.buttons = {paneText("Remove"), paneText("Cancel")};
    platform::Alert::show(request, m_view ? m_view->window() : nullptr, [identifier](const platform::AlertAnswer &answer) {
        if (answer.button == 0)
            WABDavAccountStore::sharedInstance()->removeAccount(identifier);
    });
}

void WABDavAccountsPreferences::lookForCollections()
{
    const WABDavAccount account = WABDavAccountStore::sharedInstance()->account(selectedAccount());
    if (account.identifier.isEmpty() || m_discovery->isRunning())
        return;
    m_lookAgain->setEnabled(false);
    m_lookingFor = account.identifier;
    m_status->setText(paneText("Looking for the server's collections…"));
    QPointer<WABDavAccountsPreferences> self(this);
    WABDavAccountStore::sharedInstance()->readPassword(account, [self, account](const QString &password,
                                                                                const QString &error) {
        if (!self)
            return;
        if (!error.isEmpty()) {
            self->m_lookAgain->setEnabled(true);
            self->m_status->setText(paneText("The account's password could not be read from the secret store (%1).")
                                        .arg(error));
            return;
        }
        self->m_discovery->start(account.serverUrl.toString(), account.username, password);
    });
}

void WABDavAccountsPreferences::changePassword()
{
    const WABDavAccount account = WABDavAccountStore::sharedInstance()->account(selectedAccount());
    if (account.identifier.isEmpty())
        return;
    auto *dialog = new QInputDialog(m_view ? m_view->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(paneText("Change Password"));
    dialog->setLabelText(paneText("The password of %1:").arg(account.title()));
    dialog->setTextEchoMode(QLineEdit::Password);
    connect(dialog, &QInputDialog::textValueSelected, this, [this, account](const QString &password) {
        QPointer<WABDavAccountsPreferences> self(this);
        WABDavAccountStore::sharedInstance()->setPassword(account, password, [self](const QString &error) {
            if (!self)
                return;
            if (!error.isEmpty()) {
                self->m_status->setText(paneText("The password could not be kept in the secret store (%1).").arg(error));
                return;
            }
            // Tried at once: a refused password is said while the pane is open.
            WABDavSyncController::sharedInstance()->syncNow();
        });
    });
    dialog->open();
}
