#include "WCMKEmail.h"

#include "WCMKConstants.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

WCMKEmail::WCMKEmail()
{
    registerFlatStringKeys();
    // A new message is UTF-8 in both bodies.
    storeValue(qint64(4), kWCMKEmailHtmlFormatProperty);
    storeValue(qint64(4), kWCMKEmailTextFormatProperty);
    removeValueForProperty(kWCMKModificationDateProperty);
}

WCMKEmail::WCMKEmail(const QVariantMap &dictionary)
    : WCMKRecord(dictionary)
{
    registerFlatStringKeys();
}

void WCMKEmail::registerFlatStringKeys()
{
    static const bool registered = [] {
        addPropertiesToRecursiveFlatString({kWCMKEmailReceptionDateProperty, kWCMKEmailSendingDateProperty, kWCMKEmailTitleProperty, kWCMKEmailRecipientsNamesProperty, kWCMKEmailSenderNameProperty, kWCMKEmailSenderProperty, kWCMKEmailRecipientsProperty, kWCMKEmailCcProperty, kWCMKEmailBccProperty});
        return true;
    }();
    Q_UNUSED(registered);
}

QVariant WCMKEmail::valueForProperty(const QString &property) const
{
    if (property == kWCMKDateProperty)
        return storedValue(isOutgoing() ? kWCMKEmailSendingDateProperty : kWCMKEmailReceptionDateProperty);
    if (property == kWCMKRelatedPeopleProperty)
        return storedValue(isOutgoing() ? kWCMKEmailRecipientsProperty : kWCMKEmailSenderProperty);
    if (property == kWCMKSummaryProperty) {
        const QString summary = storedValue(kWCMKSummaryProperty).toString();
        return summary.isEmpty() ? textOr(storedValue(kWCMKSubjectProperty), "No Subject") : summary;
    }
    return WCMKRecord::valueForProperty(property);
}

bool WCMKEmail::setValueForProperty(const QVariant &value, const QString &property)
{
    if (property == kWCMKRelatedPeopleProperty) {
        platform::log(QStringLiteral("trying to set related people (property:kWCMKRelatedPeopleProperty) to a WCMKEmail "
                                     "manually. Related people follow the sender or the recipients."));
        return false;
    }
    return WCMKRecord::setValueForProperty(value, property);
}

bool WCMKEmail::saveAsTemplate(const QString &folder, const QString &name, QString *error)
{
    setValueForProperty(qint64(1), kWCMKEmailEditionModeProperty);
    const QString path = platform::paths::pathInside(folder, platform::paths::encodedFileName(name));
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no file name");
        return false;
    }
    return platform::PropertyList::writeFile(path, dictionaryRepresentation(), platform::PlistFormat::Xml, error);
}
