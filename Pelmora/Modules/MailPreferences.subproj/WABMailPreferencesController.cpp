#include "WABMailPreferencesController.h"

#include "WABMailSettings.h"
#include "WABTemplateMenuIcons.h"

#include "WCMKEmailManager.h"
#include "WCMKRecordManager.h"
#include "WPKIconbarPrefItem.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/keychain/Keychain.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

using namespace platform;

namespace {

std::unique_ptr<WABMailPreferencesController> &sharedController()
{
    static std::unique_ptr<WABMailPreferencesController> controller;
    return controller;
}

QString nv4(const QString &key)
{
    return localizedString(key, QStringLiteral("NV4Strings"));
}

WCMKEmailManager *emailManager()
{
    return dynamic_cast<WCMKEmailManager *>(WCMKRecordManager::managerForSource(QStringLiteral("WCMKCoreEmail")));
}

} // namespace

WABMailPreferencesController *WABMailPreferencesController::sharedInstance()
{
    std::unique_ptr<WABMailPreferencesController> &controller = sharedController();
    if (!controller) {
        controller.reset(new WABMailPreferencesController);
        ClassRegistry::registerClass(QStringLiteral("WABMailPreferencesController"),
                                     [] { return sharedController().get(); });
    }
    return controller.get();
}

void WABMailPreferencesController::resetSharedInstance()
{
    ClassRegistry::unregisterClass(QStringLiteral("WABMailPreferencesController"));
    sharedController().reset();
}

WABMailPreferencesController::WABMailPreferencesController()
{
    // The controller is a static and outlives the application object: its
    // widgets must go while the application still runs (a widget destroyed
    // after it crashes the quit).
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            delete m_view;
            delete m_item;
        });
}

WABMailPreferencesController::~WABMailPreferencesController()
{
    delete m_view;
    delete m_item;
}

void WABMailPreferencesController::setupPreferences()
{
    QList<QWidget *> tabs;
    if (WCMKEmailManager *manager = emailManager()) {
        manager->setupPreferences();
        for (QObject *o : manager->prefTabViewItems())
            if (auto *w = qobject_cast<QWidget *>(o)) {
                if (w->objectName().isEmpty())
                    w->setObjectName(QStringLiteral("Mailboxes"));
                tabs << w;
            }
    }
    setupPreferencesWithTabs(tabs);
}

void WABMailPreferencesController::setupPreferencesWithTabs(const QList<QWidget *> &kitTabs)
{
    if (!m_view)
        buildView();
    if (!m_item) {
        m_item = new WPKIconbarPrefItem(QStringLiteral("ComMailsId"));
        m_item->setCategoryName(nv4(QStringLiteral("Communications")));
        m_item->setTitle(nv4(QStringLiteral("Emails")));
        m_item->setImage(WABTemplateMenuIcons::pixmap(QStringLiteral("MailRich16"), 2.0).toImage());
    }
    // Each kit tab goes in front: they end up first, in reverse order.
    for (QWidget *tab : kitTabs) {
        const QString title = tab->windowTitle().isEmpty() ? nv4(QStringLiteral("Mailboxes")) : tab->windowTitle();
        m_tabs->insertTab(0, tab, title);
    }
    m_tabs->setCurrentIndex(0);
    loadPreferences();
}

void WABMailPreferencesController::buildView()
{
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("WABMailPreferences"));
    auto *layout = new QVBoxLayout(m_view);
    m_tabs = new QTabWidget(m_view);
    layout->addWidget(m_tabs);

    // The template tab.
    auto *templates = new QWidget;
    templates->setObjectName(QStringLiteral("EmailTemplates"));
    auto *templatesLayout = new QVBoxLayout(templates);
    auto *explanation = new QLabel(nv4(QStringLiteral(
        "Templates give messages and mass mailings their subject, text and layout. "
        "Merge keys such as ${contact.firstname} are replaced for each recipient.")));
    explanation->setWordWrap(true);
    auto *open = new QPushButton(nv4(QStringLiteral("Open Template Manager…")));
    connect(open, &QPushButton::clicked, this, [] {
        if (QObject *manager = ClassRegistry::sharedInstance(QStringLiteral("WABAddressBookMailTemplates")))
            QMetaObject::invokeMethod(manager, "showTemplateManagerWindow");
    });
    templatesLayout->addWidget(explanation);
    templatesLayout->addWidget(open, 0, Qt::AlignLeft);
    templatesLayout->addStretch();
    m_tabs->addTab(templates, nv4(QStringLiteral("Templates")));

    // The sending tab.
    auto *sending = new QWidget;
    sending->setObjectName(QStringLiteral("SendEmail"));
    auto *form = new QFormLayout(sending);
    m_outgoing = new QButtonGroup(sending);
    auto *client = new QRadioButton(nv4(QStringLiteral("Open each message in my mail program")));
    auto *smtp = new QRadioButton(nv4(QStringLiteral("Send through this SMTP server:")));
    m_outgoing->addButton(client, 0);
    m_outgoing->addButton(smtp, 1);
    client->setChecked(true);
    m_server = new QLineEdit;
    m_server->setPlaceholderText(QStringLiteral("smtp.example.org"));
    m_auth = new QCheckBox(nv4(QStringLiteral("The server needs a login and a password")));
    m_login = new QLineEdit;
    m_password = new QLineEdit;
    m_password->setEchoMode(QLineEdit::Password);
    connect(m_password, &QLineEdit::textEdited, this, [this] { m_passwordKnown = true; });
    m_ssl = new QCheckBox(nv4(QStringLiteral("Use SSL (always on with a login)")));
    form->addRow(client);
    form->addRow(smtp);
    form->addRow(nv4(QStringLiteral("Server:")), m_server);
    form->addRow(m_auth);
    form->addRow(nv4(QStringLiteral("Login:")), m_login);
    form->addRow(nv4(QStringLiteral("Password:")), m_password);
    form->addRow(m_ssl);
    m_tabs->addTab(sending, nv4(QStringLiteral("Sending")));

    connect(m_outgoing, &QButtonGroup::idClicked, this, [this] { outgoingMatrixActivated(); });
    connect(m_auth, &QCheckBox::clicked, this, [this] { smtpWithLoginPwdButtonActivated(); });
    connect(m_ssl, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_auth->isChecked())
            m_sslWithoutAuth = on;
    });
    outgoingMatrixActivated();
}

QRadioButton *WABMailPreferencesController::outgoingRow(int row) const
{
    return m_outgoing ? qobject_cast<QRadioButton *>(m_outgoing->button(row)) : nullptr;
}

int WABMailPreferencesController::selectedRow() const
{
    return m_outgoing ? m_outgoing->checkedId() : 0;
}

WPKIconbarPrefItem *WABMailPreferencesController::iconbarPrefItem()
{
    if (!m_item)
        setupPreferencesWithTabs({});
    return m_item;
}

QWidget *WABMailPreferencesController::preferencesClientView()
{
    if (!m_view)
        setupPreferencesWithTabs({});
    return m_view;
}

void WABMailPreferencesController::loadPreferences()
{
    if (!m_view)
        return;
    const UserDefaults &defaults = UserDefaults::standardUserDefaults();
    if (const QVariant server = defaults.objectForKey(WABMailSettings::kReminderSMTP); server.isValid())
        m_server->setText(server.toString());
    m_ssl->setChecked(defaults.boolForKey(WABMailSettings::kNeedsSSLAuthentication));
    m_sslWithoutAuth = m_ssl->isChecked();
    m_auth->setChecked(defaults.boolForKey(WABMailSettings::kNeedsSMTPAuthentication));
    m_passwordKnown = true;
    if (const QVariant login = defaults.objectForKey(WABMailSettings::kSMTPLoginAuthentication); login.isValid()) {
        m_login->setText(login.toString());
        // Until the keychain answers, an empty field is not the password.
        m_passwordKnown = false;
        Keychain::readPassword(WABMailSettings::kKeychainService, login.toString(), this,
            [this](const Keychain::Result &result) {
                m_passwordKnown = m_passwordKnown || result.ok || result.notFound;
                if (result.ok)
                    m_password->setText(result.password);
                else
                    log(QStringLiteral("-[WABMailPreferencesController loadPreferences] - Can't get SMTP authentication password from keychain!"));
                emit passwordLoaded(result.ok);
            });
    }
    const QVariant sender = defaults.objectForKey(WABMailSettings::kMailSenderInteger);
    if (sender.isValid() && (sender.toInt() == 0 || sender.toInt() == 1))
        m_outgoing->button(sender.toInt())->setChecked(true);
    outgoingMatrixActivated();
}

void WABMailPreferencesController::savePreferences()
{
    if (!m_view)
        return;
    WABMailSettings::Settings settings;
    settings.sender = selectedRow() == 1 ? 1 : 0;
    settings.server = m_server->text();
    settings.authentication = m_auth->isChecked();
    settings.login = m_login->text();
    settings.ssl = m_ssl->isChecked();
    settings.passwordKnown = m_passwordKnown;
    WABMailSettings::save(settings, m_password->text(), this, [this](bool ok, const QString &) { emit keychainSaved(ok); });
    if (WCMKEmailManager *manager = emailManager())
        manager->savePreferences();
}

void WABMailPreferencesController::defaultsActivated(QObject *sender)
{
    if (!m_tabs || !m_tabs->currentWidget())
        return;
    const QString identifier = m_tabs->currentWidget()->objectName();
    if (identifier == QLatin1String("Mailboxes")) {
        if (WCMKEmailManager *manager = emailManager())
            manager->defaultsActivated();
    } else if (identifier == QLatin1String("EmailTemplates")) {
        if (QObject *templates = ClassRegistry::sharedInstance(QStringLiteral("WABAddressBookMailTemplates")))
            QMetaObject::invokeMethod(templates, "defaultsActivated", Q_ARG(QObject *, sender));
    } else if (identifier == QLatin1String("SendEmail")) {
        m_server->clear();
        m_login->clear();
        m_password->clear();
        m_passwordKnown = true;
        m_auth->setChecked(false);
        m_ssl->setChecked(m_sslWithoutAuth);
        m_outgoing->button(0)->setChecked(true);
        outgoingMatrixActivated();
    }
}

void WABMailPreferencesController::displayPreferencesTab(int index)
{
    if (m_tabs && index >= 0 && index < m_tabs->count())
        m_tabs->setCurrentIndex(index);
}

void WABMailPreferencesController::showTemplateTabViewItem()
{
    if (!m_tabs)
        return;
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->widget(i)->objectName() == QLatin1String("EmailTemplates"))
            m_tabs->setCurrentIndex(i);
}

void WABMailPreferencesController::outgoingMatrixActivated()
{
    const bool smtp = selectedRow() == 1;
    const bool auth = m_auth->isChecked();
    m_server->setEnabled(smtp);
    m_auth->setEnabled(smtp);
    m_login->setEnabled(smtp && auth);
    m_password->setEnabled(smtp && auth);
    // With a login SSL is on and locked; without one it is the user's choice.
    if (auth)
        m_ssl->setChecked(true);
    else
        m_ssl->setChecked(m_sslWithoutAuth);
    m_ssl->setEnabled(smtp && !auth);
}

void WABMailPreferencesController::smtpWithLoginPwdButtonActivated()
{
    outgoingMatrixActivated();
    if (m_auth->isChecked())
        m_login->setFocus();
}
