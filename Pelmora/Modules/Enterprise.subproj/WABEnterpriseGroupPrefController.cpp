#include "WABEnterpriseGroupPrefController.h"

#include "WABModuleRegistration.h"
#include "WPKIconbarPrefItem.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QString prefString(const char *key)
{
    return platform::localizedString(QString::fromUtf8(key), QStringLiteral("NV4Strings"));
}

QImage enterpriseImage()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 130, 150));
    painter.drawRect(QRectF(6, 6, 20, 24));
    painter.setBrush(QColor(230, 235, 245));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            painter.drawRect(QRectF(9 + col * 6, 9 + row * 5, 3, 3));
    return image;
}

} // namespace

WABEnterpriseGroupPrefController::WABEnterpriseGroupPrefController(QObject *parent)
    : WPKPreferenceClient(parent)
{
}

WABEnterpriseGroupPrefController::~WABEnterpriseGroupPrefController() { delete m_pane; }

WABEnterpriseGroupPrefController *WABEnterpriseGroupPrefController::sharedInstance()
{
    static WABEnterpriseGroupPrefController *instance = new WABEnterpriseGroupPrefController;
    return instance;
}

QString WABEnterpriseGroupPrefController::defaultsKey(Switch which)
{
    static const char *const keys[SwitchCount] = {"AddEnterpriseValues", "AddEnterpriseName", "AddEnterpriseAddresses",
                                                  "SetEnterpriseAddressesAsPrimary", "AddEnterprisePhones",
                                                  "SetEnterprisePhonesAsPrimary", "AddEnterpriseURL"};
    return QString::fromLatin1(keys[which]);
}

void WABEnterpriseGroupPrefController::setupPreferences()
{
    if (m_item)
        return;
    m_item = new WPKIconbarPrefItem(prefString("Enterprise"));
    m_item->setCategoryName(prefString("Contacts"));
    m_item->setTitle(prefString("Ent. Group"));
    m_item->setImage(enterpriseImage());
    loadPreferences();
}

WPKIconbarPrefItem *WABEnterpriseGroupPrefController::iconbarPrefItem()
{
    setupPreferences();
    return m_item;
}

QWidget *WABEnterpriseGroupPrefController::preferencesClientView()
{
    if (!m_pane)
        loadPreferences();
    return m_pane;
}

QCheckBox *WABEnterpriseGroupPrefController::checkBox(Switch which)
{
    if (!m_pane)
        loadPreferences();
    return m_boxes[which];
}

void WABEnterpriseGroupPrefController::buildPane()
{
    static const char *const titles[SwitchCount] = {
        "Copy the enterprise data into the members' cards when a group is saved",
        "Set each member's company to the enterprise name",
        "Add the enterprise addresses",
        "Make the last added address the primary one",
        "Add the enterprise phones",
        "Make the last added phone the primary one",
        "Copy the enterprise home page"};
    auto *pane = new QWidget;
    pane->setObjectName(QStringLiteral("EnterprisePref"));
    auto *layout = new QVBoxLayout(pane);
    for (int i = 0; i < SwitchCount; ++i) {
        m_boxes[i] = new QCheckBox(prefString(titles[i]), pane);
        const bool dependent = i != CopyData;
        const bool primary = i == AddressesPrimary || i == PhonesPrimary;
        layout->addWidget(m_boxes[i]);
        layout->itemAt(layout->count() - 1)->widget()->setContentsMargins(dependent ? (primary ? 40 : 20) : 0, 0, 0, 0);
        connect(m_boxes[i], &QCheckBox::toggled, this, [this] { applyEnabling(); });
    }
    layout->addStretch();
    m_pane = pane;
}

void WABEnterpriseGroupPrefController::loadPreferences()
{
    if (!m_pane)
        buildPane();
    auto &settings = platform::UserDefaults::standardUserDefaults();
    for (int i = 0; i < SwitchCount; ++i)
        m_boxes[i]->setChecked(settings.boolForKey(defaultsKey(Switch(i))));
    applyEnabling();
}

void WABEnterpriseGroupPrefController::savePreferences()
{
    if (!m_pane)
        return;
    auto &settings = platform::UserDefaults::standardUserDefaults();
    for (int i = 0; i < SwitchCount; ++i)
        settings.setBool(m_boxes[i]->isChecked(), defaultsKey(Switch(i)));
}

void WABEnterpriseGroupPrefController::defaultsActivated(QObject *)
{
    if (!m_pane)
        return;
    m_boxes[CopyData]->setChecked(false);
    applyEnabling();
}

void WABEnterpriseGroupPrefController::applyEnabling()
{
    if (!m_pane)
        return;
    const bool master = m_boxes[CopyData]->isChecked();
    for (Switch which : {CopyName, CopyAddresses, CopyPhones, CopyURL})
        m_boxes[which]->setEnabled(master);
    m_boxes[AddressesPrimary]->setEnabled(master && m_boxes[CopyAddresses]->isChecked());
    m_boxes[PhonesPrimary]->setEnabled(master && m_boxes[CopyPhones]->isChecked());
}

namespace {

void registerEnterprisePreferences()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABEnterpriseGroupPrefController"),
                                           [] { return WABEnterpriseGroupPrefController::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABEnterpriseGroupPrefController, registerEnterprisePreferences)
