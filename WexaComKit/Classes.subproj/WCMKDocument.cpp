#include "WCMKDocument.h"

#include "WCMKConstants.h"

WCMKDocument::WCMKDocument()
{
    registerFlatStringKeys();
}

WCMKDocument::WCMKDocument(const QVariantMap &dictionary)
    : WCMKRecord(dictionary)
{
    registerFlatStringKeys();
}

void WCMKDocument::registerFlatStringKeys()
{
    static const bool registered = [] {
        addPropertiesToRecursiveFlatString({kWCMKDocumentTitleProperty, kWCMKDocumentSendingLocationProperty, kWCMKDocumentRecipientsProperty});
        return true;
    }();
    Q_UNUSED(registered);
}

QVariant WCMKDocument::valueForProperty(const QString &property) const
{
    if (property == kWCMKDateProperty) {
        const QVariant date = storedValue(isOutgoing() ? kWCMKDocumentSendingDateProperty : kWCMKDocumentReceptionDateProperty);
        return date.isValid() ? date : storedValue(kWCMKDateProperty);
    }
    if (property == kWCMKSummaryProperty) {
        const QString summary = storedValue(kWCMKSummaryProperty).toString();
        if (!summary.isEmpty())
            return summary;
        return QStringLiteral("%1 %2").arg(textOr(storedValue(kWCMKSubjectProperty), "No Subject"),
                                           textOr(storedValue(kWCMKDocumentTitleProperty), "No Title"));
    }
    return WCMKRecord::valueForProperty(property);
}

bool WCMKDocument::isOpenable() const { return storedValue(kWCMKDocumentFilePathesProperty).isValid(); }
