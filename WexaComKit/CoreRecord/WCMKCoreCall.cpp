#include "WCMKCoreCall.h"

#include "WCMKCallManager.h"
#include "WCMKRecordText.h"

#include "platform/objectstore/ManagedObjectContext.h"

WCMKCoreCall *WCMKCoreCall::insertNewCall()
{
    platform::ManagedObjectContext *context = WCMKCallManager::sharedInstance()->managedObjectContext();
    return context ? context->insertNewObject<WCMKCoreCall>(QStringLiteral("Call")) : nullptr;
}

WCMKRecordManagerProtocol *WCMKCoreCall::kindManager() const
{
    return WCMKCallManager::sharedInstance();
}

const QHash<QString, QString> &WCMKCoreCall::ownPropertyTable() const
{
    static const QHash<QString, QString> table{
        {kWCMKCallDeviceTypeProperty, QStringLiteral("deviceType")},
        {kWCMKCallPhoneNumberProperty, QStringLiteral("phoneNumber")},
        {kWCMKCallModeProperty, QStringLiteral("mode")},
        {kWCMKCallDurationProperty, QStringLiteral("duration")},
        {kWCMKCallDeviceNameProperty, QStringLiteral("deviceName")},
    };
    return table;
}

bool WCMKCoreCall::isIgnoredProperty(const QString &property)
{
    return property == kWCMKCallStartCommunicationDateProperty || property == kWCMKCallEndCommunicationDateProperty
        || property == kWCMKCallIsInternationalizedProperty;
}

QVariant WCMKCoreCall::valueForProperty(const QString &property) const
{
    if (isIgnoredProperty(property) || keyForProperty(property).isEmpty())
        return {};
    return WCMKCoreRecord::valueForProperty(property);
}

void WCMKCoreCall::setValueForProperty(const QVariant &value, const QString &property)
{
    failOnRelatedPeople(property, "WexaComKit/CoreRecord/WCMKCoreCall");
    if (isIgnoredProperty(property))
        return;
    WCMKCoreRecord::setValueForProperty(value, property);
}

void WCMKCoreCall::removeValueForProperty(const QString &property)
{
    if (isIgnoredProperty(property))
        return;
    WCMKCoreRecord::removeValueForProperty(property);
}

QString WCMKCoreCall::secondPartSummary() const
{
    return WCMKRecordText::localized("%@ - %@")
        .arg(textOr(formattedPhoneNumber(phoneNumber()), "No Number"), durationText(duration(), true));
}

QString WCMKCoreCall::mainPartSummary() const
{
    return textOr(subject(), "No Subject");
}

QString WCMKCoreCall::subPartSummary() const
{
    return textOr(comment(), "No Comment");
}

QString WCMKCoreCall::summary() const
{
    return WCMKRecordText::localized("%@\n%@ - %@\n%@")
        .arg(mainPartSummary(), textOr(formattedPhoneNumber(phoneNumber()), "No Number"), durationText(duration(), true),
             subPartSummary());
}

bool WCMKCoreCall::isOpenable() const
{
    return !representedFilePath().isEmpty();
}

QString WCMKCoreCall::flatStringRepresentation() const
{
    return flatStringWithLines({deviceName(), phoneNumber()});
}

QVariantMap WCMKCoreCall::dictionaryRepresentation() const
{
    QVariantMap dictionary = WCMKCoreRecord::dictionaryRepresentation();
    dictionary.insert(QStringLiteral("deviceType"), primitiveValueForKey(QStringLiteral("deviceType")).toLongLong());
    for (const char *name : {"phoneNumber", "mode", "deviceName"}) {
        const QVariant value = primitiveValueForKey(QString::fromLatin1(name));
        if (value.isValid() && !value.isNull())
            dictionary.insert(QString::fromLatin1(name), value);
    }
    if (date().isValid())
        dictionary.insert(QStringLiteral("end"), date().addMSecs(qint64(duration() * 1000)));
    return dictionary;
}

const QSet<QString> &WCMKCoreCall::summaryKeys() const
{
    static const QSet<QString> keys{QStringLiteral("duration"), QStringLiteral("phoneNumber"), QStringLiteral("subject")};
    return keys;
}
