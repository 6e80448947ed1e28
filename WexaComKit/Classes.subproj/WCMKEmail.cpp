#include "WCMKEmail.h"

#include "WCMKConstants.h"
#include "WCMKRecordManager.h"
#include "WCMKRecordText.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

namespace {
[[maybe_unused]] const bool s_emailRegistered = WCMKRecord::registerKind<WCMKEmail>(
    QStringLiteral("WCMKEmail"),
    { kWCMKEmailReceptionDateProperty, kWCMKEmailSendingDateProperty, kWCMKEmailTitleProperty,
        kWCMKEmailRecipientsNamesProperty, kWCMKEmailSenderNameProperty, kWCMKEmailSenderProperty,
        kWCMKEmailRecipientsProperty, kWCMKEmailCcProperty, kWCMKEmailBccProperty });
// The platform's number of the UTF-8 string encoding.
constexpr qint64 kUtf8Encoding = 4;
} // namespace

WCMKEmail::WCMKEmail()
{
    initialValue(kUtf8Encoding, kWCMKEmailHtmlFormatProperty);
    initialValue(kUtf8Encoding, kWCMKEmailTextFormatProperty);
}

WCMKEmail::WCMKEmail(const QVariantMap &dictionary)
    : WCMKRecord(dictionary)
{ }

std::unique_ptr<WCMKEmail> WCMKEmail::mailAppEmail(const QString &uniqueId)
{
    if (uniqueId.isEmpty())
        return nullptr;
    return std::unique_ptr<WCMKEmail>(new WCMKEmail(uniqueId, nullptr));
}

QVariant WCMKEmail::valueForProperty(const QString &property) const
{
    if (property == kWCMKDateProperty)
        return storedValue(isOutgoing() ? kWCMKEmailSendingDateProperty : kWCMKEmailReceptionDateProperty);
    if (property == kWCMKRelatedPeopleProperty)
        return storedValue(isOutgoing() ? kWCMKEmailRecipientsProperty : kWCMKEmailSenderProperty);
    return WCMKRecord::valueForProperty(property);
}

QString WCMKEmail::builtSummary() const
{
    return WCMKRecordText::orPlaceholder(storedValue(kWCMKSubjectProperty).toString(), "No Subject");
}

bool WCMKEmail::setValueForProperty(const QVariant &value, const QString &property)
{
    if (property == kWCMKRelatedPeopleProperty) {
        platform::log(QStringLiteral(
            "trying to set related people (property:kWCMKRelatedPeopleProperty) to a WCMKEmail "
            "manually. This has no sense. Related people are automatically set when you set the "
            "kWCMKEmailSenderProperty or kWCMKEmailRecipientsProperty depending of the direction "
            "of the mail..."));
        // The people of a message follow its sender or recipients: a list
        // stored under the key (by an older file) goes, and the change is
        // stamped as any other.
        removeValueForProperty(property);
        return false;
    }
    return WCMKRecord::setValueForProperty(value, property);
}

WCMKRecordManagerProtocol *WCMKEmail::manager() const
{
    return WCMKRecordManager::managerForSource(QStringLiteral("WCMKCoreEmail"));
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
    return platform::PropertyList::writeFile(
        path, dictionaryRepresentation(), platform::PlistFormat::Xml, error);
}
