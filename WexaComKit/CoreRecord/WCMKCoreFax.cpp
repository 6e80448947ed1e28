#include "WCMKCoreFax.h"

#include "WCMKFaxManager.h"
#include "WCMKRecordText.h"

WCMKRecordManagerProtocol *WCMKCoreFax::kindManager() const
{
    return WCMKFaxManager::sharedInstance();
}

const QHash<QString, QString> &WCMKCoreFax::ownPropertyTable() const
{
    // The document properties first: a fax answers them too.
    static const QHash<QString, QString> table = [this] {
        QHash<QString, QString> merged = WCMKCoreDocument::ownPropertyTable();
        merged.insert(kWCMKFaxPhoneNumberProperty, QStringLiteral("phoneNumber"));
        merged.insert(kWCMKFaxSendingPhoneNumberProperty, QStringLiteral("sendingPhoneNumber"));
        merged.insert(kWCMKFaxReceptionPhoneNumberProperty, QStringLiteral("receptionPhoneNumber"));
        merged.insert(kWCMKFaxDeviceNameProperty, QStringLiteral("deviceName"));
        merged.insert(kWCMKFaxDeviceTypeProperty, QStringLiteral("type"));
        return merged;
    }();
    return table;
}

QString WCMKCoreFax::phoneNumber() const
{
    return primitiveValueForKey(direction() != 0 ? QStringLiteral("receptionPhoneNumber")
                                                 : QStringLiteral("sendingPhoneNumber"))
        .toString();
}

void WCMKCoreFax::setPhoneNumber(const QString &number)
{
    setValueForProperty(number, direction() != 0 ? kWCMKFaxReceptionPhoneNumberProperty
                                                 : kWCMKFaxSendingPhoneNumberProperty);
}

QVariant WCMKCoreFax::computedValueForKey(const QString &key, bool *handled) const
{
    if (key == QLatin1String("phoneNumber")) {
        *handled = true;
        const QString number = phoneNumber();
        return number.isEmpty() ? QVariant() : QVariant(number);
    }
    return WCMKCoreDocument::computedValueForKey(key, handled);
}

bool WCMKCoreFax::setComputedValueForKey(const QVariant &value, const QString &key)
{
    if (key == QLatin1String("phoneNumber")) {
        setPhoneNumber(value.toString());
        return true;
    }
    return WCMKCoreDocument::setComputedValueForKey(value, key);
}

QString WCMKCoreFax::mainPartSummary() const
{
    return WCMKRecordText::localized("%@ - %@").arg(textOr(phoneNumber(), "No Number"), textOr(subject(), "No Subject"));
}

QString WCMKCoreFax::summary() const
{
    return WCMKRecordText::localized("%@ - %@\n%@\n%@")
        .arg(textOr(phoneNumber(), "No Number"), textOr(subject(), "No Subject"), textOr(title(), "No Title"),
             textOr(comment(), "No Comment"));
}

QString WCMKCoreFax::flatStringRepresentation() const
{
    return withLines(WCMKCoreDocument::flatStringRepresentation(),
                     {textForKey("deviceName"), textForKey("receptionPhoneNumber"), textForKey("sendingPhoneNumber"),
                      textForKey("title")});
}

QVariantMap WCMKCoreFax::dictionaryRepresentation() const
{
    QVariantMap dictionary = WCMKCoreDocument::dictionaryRepresentation();
    if (!phoneNumber().isEmpty())
        dictionary.insert(QStringLiteral("phoneNumber"), phoneNumber());
    for (const char *key : {"deviceName", "type"}) {
        const QVariant value = primitiveValueForKey(QString::fromLatin1(key));
        if (value.isValid() && !value.isNull())
            dictionary.insert(QString::fromLatin1(key), value);
    }
    return dictionary;
}

const QSet<QString> &WCMKCoreFax::summaryKeys() const
{
    static const QSet<QString> keys{QStringLiteral("title"), QStringLiteral("subject"), QStringLiteral("phoneNumber"), QStringLiteral("sendingPhoneNumber"), QStringLiteral("receptionPhoneNumber")};
    return keys;
}
