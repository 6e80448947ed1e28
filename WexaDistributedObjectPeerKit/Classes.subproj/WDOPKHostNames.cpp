#include "WDOPKHostNames.h"

#include <QHostAddress>
#include <QHostInfo>

WDOPKHostNames::WDOPKHostNames(QObject *parent)
    : QObject(parent)
{
}

WDOPKHostNames::~WDOPKHostNames() = default;

WDOPKHostNames *WDOPKHostNames::sharedInstance()
{
    static WDOPKHostNames *instance = new WDOPKHostNames;
    return instance;
}

QString WDOPKHostNames::hostNameForAddressData(const QString &address)
{
    if (const auto found = m_names.constFind(address); found != m_names.constEnd())
        return *found;
    // A name given as the address needs no lookup, and a lookup of it
    // would be a forward one.
    const QHostAddress parsed(address);
    if (parsed.isNull())
        return address;
    if (!m_pending.contains(address)) {
        m_pending.insert(address);
        QHostInfo::lookupHost(parsed.toString(), this, [this, address](const QHostInfo &info) {
            m_pending.remove(address);
            const QString name = info.error() == QHostInfo::NoError && !info.hostName().isEmpty() ? info.hostName() : address;
            m_names.insert(address, name);
            Q_EMIT hostNameResolved(address, name);
        });
    }
    return address;
}
