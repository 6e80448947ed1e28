#include "WCMKDocument.h"

#include "WCMKConstants.h"
#include "WCMKKindManager.h"
#include "WCMKRecordManager.h"
#include "WCMKRecordText.h"

#include <algorithm>

namespace {
[[maybe_unused]] const bool s_documentRegistered = WCMKRecord::registerKind<WCMKDocument>(
    QStringLiteral("WCMKDocument"),
    { kWCMKDocumentTitleProperty, kWCMKDocumentSendingLocationProperty, kWCMKDocumentRecipientsProperty });
} // namespace

QVariant WCMKDocument::valueForProperty(const QString &property) const
{
    if (property == kWCMKDateProperty) {
        const QVariant date = storedValue(
            isOutgoing() ? kWCMKDocumentSendingDateProperty : kWCMKDocumentReceptionDateProperty);
        return date.isValid() ? date : storedValue(kWCMKDateProperty);
    }
    return WCMKRecord::valueForProperty(property);
}

QString WCMKDocument::builtSummary() const
{
    return WCMKRecordText::localized("%@ %@").arg(
        WCMKRecordText::orPlaceholder(storedValue(kWCMKSubjectProperty).toString(), "No Subject"),
        WCMKRecordText::orPlaceholder(storedValue(kWCMKDocumentTitleProperty).toString(), "No Title"));
}

QStringList WCMKDocument::filePaths() const
{
    const QVariant paths = storedValue(kWCMKDocumentFilePathesProperty);
    return paths.typeId() == QMetaType::QString ? QStringList { paths.toString() } : paths.toStringList();
}

bool WCMKDocument::isOpenable() const
{
    const QStringList paths = filePaths();
    return std::any_of(paths.cbegin(), paths.cend(), WCMKKindManager::isSafeToOpen);
}

WCMKRecordManagerProtocol *WCMKDocument::manager() const
{
    return WCMKRecordManager::managerForSource(QStringLiteral("WCMKCoreDocument"));
}
