#include "WEMKEmailTemplateManager.h"

#include "WCKAddressBook.h"
#include "WCKMultiValue.h"
#include "WCMKConstants.h"
#include "WCMKEmail.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/PropertyList.h"

WEMKEmailTemplateManager::WEMKEmailTemplateManager(const QString &path, MeAddress me)
{
    const QVariant root = platform::PropertyList::readFile(path);
    if (root.typeId() != QMetaType::QVariantList)
        return;
    const QVariantList items = root.toList();
    if (items.isEmpty())
        return;
    if (items.last().typeId() == QMetaType::QString) {
        const QString sender = me ? me() : QString();
        for (const QVariant &item : items) {
            if (item.typeId() != QMetaType::QString)
                continue;
            auto email = std::make_shared<WCMKEmail>();
            email->setValueForProperty(item.toString(), kWCMKEmailTitleProperty);
            if (!sender.isEmpty())
                email->setValueForProperty(sender, kWCMKEmailSenderProperty);
            m_emailManager.append(email);
        }
        return;
    }
    for (const QVariant &item : items) {
        if (item.typeId() == QMetaType::QVariantMap)
            m_emailManager.append(std::make_shared<WCMKEmail>(item.toMap()));
    }
}

void WEMKEmailTemplateManager::addEmailTemplate(const std::shared_ptr<WCMKEmail> &email)
{
    if (email && !m_emailManager.contains(email))
        m_emailManager.append(email);
}

void WEMKEmailTemplateManager::removeEmailTemplate(const std::shared_ptr<WCMKEmail> &email)
{
    m_emailManager.removeAll(email);
}

bool WEMKEmailTemplateManager::saveToFile(const QString &path) const
{
    QVariantList items;
    for (const auto &email : m_emailManager)
        items.append(email->dictionaryRepresentation());
    return platform::PropertyList::writeFile(path, items, platform::PlistFormat::Xml);
}

QString WEMKEmailTemplateManager::defaultMeAddress()
{
    const WCKPersonPtr me = WCKAddressBook::sharedAddressBook()->me();
    if (!me)
        return {};
    const auto emails = WCKMultiValue::fromVariant(me->valueForProperty(platform::kABEmailProperty));
    return emails ? WCKMultiValue::primaryValue(*emails).toString() : QString();
}
