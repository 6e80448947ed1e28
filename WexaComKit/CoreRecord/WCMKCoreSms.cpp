#include "WCMKCoreSms.h"

#include "WCMKRecordText.h"
#include "WCMKSmsManager.h"

WCMKRecordManagerProtocol *WCMKCoreSms::kindManager() const
{
    return WCMKSmsManager::sharedInstance();
}

const QHash<QString, QString> &WCMKCoreSms::ownPropertyTable() const
{
    static const QHash<QString, QString> table{
        {kWCMKSmsTypeProperty, QStringLiteral("type")},
        {kWCMKSmsContentProperty, QStringLiteral("content")},
        {kWCMKSmsDeviceTypeProperty, QStringLiteral("deviceType")},
        {kWCMKSmsDeviceNameProperty, QStringLiteral("deviceName")},
        {kWCMKSmsPhoneNumberProperty, QStringLiteral("phoneNumber")},
    };
    return table;
}

QString WCMKCoreSms::summary() const
{
    return WCMKRecordText::localized("%@\n%@").arg(textOr(formattedPhoneNumber(phoneNumber()), "No Number"),
                                      textOr(content(), "No Content"));
}

QString WCMKCoreSms::mainPartSummary() const
{
    return textOr(subject(), "No Subject");
}

QString WCMKCoreSms::secondPartSummary() const
{
    return WCMKRecordText::localized("%@").arg(textOr(formattedPhoneNumber(phoneNumber()), "No Number"));
}

QString WCMKCoreSms::subPartSummary() const
{
    return textOr(content(), "No Content");
}

QString WCMKCoreSms::flatStringRepresentation() const
{
    return flatStringWithLines({textForKey("deviceName"), textForKey("phoneNumber"), textForKey("content")});
}

const QSet<QString> &WCMKCoreSms::summaryKeys() const
{
    static const QSet<QString> keys{QStringLiteral("content"), QStringLiteral("phoneNumber")};
    return keys;
}
