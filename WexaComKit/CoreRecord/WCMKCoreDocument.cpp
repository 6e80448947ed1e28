#include "WCMKCoreDocument.h"

#include "WCMKDocumentManager.h"
#include "WCMKRecordText.h"

#include "platform/objectstore/EntityDescription.h"

#include <QFileInfo>

WCMKRecordManagerProtocol *WCMKCoreDocument::kindManager() const
{
    return WCMKDocumentManager::sharedInstance();
}

const QHash<QString, QString> &WCMKCoreDocument::ownPropertyTable() const
{
    static const QHash<QString, QString> table{
        {kWCMKDocumentTitleProperty, QStringLiteral("title")},
        {kWCMKDocumentSendingDateProperty, QStringLiteral("sendingDate")},
        {kWCMKDocumentReceptionDateProperty, QStringLiteral("receptionDate")},
        {kWCMKDocumentRecipientsProperty, QStringLiteral("recipientAddresses")},
        {kWCMKDocumentFilePathesProperty, QStringLiteral("files")},
        {kWCMKDocumentRevisionProperty, QStringLiteral("revision")},
        {kWCMKDocumentPrivacyProperty, QStringLiteral("privacy")},
        {kWCMKDocumentRegisteredProperty, QStringLiteral("registered")},
    };
    return table;
}

QDateTime WCMKCoreDocument::date() const
{
    const QVariant chosen = primitiveValueForKey(direction() != 0 ? QStringLiteral("sendingDate") : QStringLiteral("receptionDate"));
    return chosen.isValid() && !chosen.isNull() ? chosen.toDateTime() : WCMKCoreRecord::date();
}

QVariant WCMKCoreDocument::computedValueForKey(const QString &key, bool *handled) const
{
    if (key == QLatin1String("date")) {
        *handled = true;
        const QDateTime value = date();
        return value.isValid() ? QVariant(value) : QVariant();
    }
    return WCMKCoreRecord::computedValueForKey(key, handled);
}

QList<platform::ManagedObject *> WCMKCoreDocument::recipientAddresses() const
{
    return objectsForKey(QStringLiteral("recipientAddresses"));
}

QString WCMKCoreDocument::mainPartSummary() const
{
    return textOr(subject(), "No Subject");
}

QString WCMKCoreDocument::secondPartSummary() const
{
    return textOr(title(), "No Title");
}

QString WCMKCoreDocument::subPartSummary() const
{
    return textOr(comment(), "No Comment");
}

QString WCMKCoreDocument::summary() const
{
    return WCMKRecordText::localized("%@\n%@\n%@").arg(textOr(subject(), "No Subject"), textOr(title(), "No Title"),
                                          textOr(comment(), "No Comment"));
}

bool WCMKCoreDocument::isOpenable() const
{
    return true; // the files relationship always answers a set
}

QString WCMKCoreDocument::flatStringRepresentation() const
{
    return flatStringWithLines({textForKey("sendingLocation"), textForKey("title")});
}

QVariantMap WCMKCoreDocument::dictionaryRepresentation() const
{
    QVariantMap dictionary = WCMKCoreRecord::dictionaryRepresentation();
    if (!title().isEmpty())
        dictionary.insert(QStringLiteral("title"), title());
    if (entity() && entity()->name() == QLatin1String("Document")) {
        QVariantList addresses;
        for (platform::ManagedObject *row : recipientAddresses())
            addresses << row->valueForKey(QStringLiteral("address")).toString();
        if (!addresses.isEmpty())
            dictionary.insert(QStringLiteral("recipientAddresses_address"), addresses);
    }
    QVariantList names;
    for (platform::ManagedObject *file : objectsForKey(QStringLiteral("files")))
        names << QFileInfo(file->valueForKey(QStringLiteral("path")).toString()).fileName();
    if (!names.isEmpty())
        dictionary.insert(QStringLiteral("files_path_lastPathComponent"), names);
    return dictionary;
}

const QSet<QString> &WCMKCoreDocument::summaryKeys() const
{
    static const QSet<QString> keys{QStringLiteral("title"), QStringLiteral("subject")};
    return keys;
}
