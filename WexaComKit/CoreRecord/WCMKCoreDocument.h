#pragma once

#include "WCMKCoreRecord.h"

// A document sent or received by post ("Document" rows); also the base of faxes.
class WCMKCoreDocument : public WCMKCoreRecord
{
    Q_OBJECT
public:
    WCMKRecordManagerProtocol *kindManager() const override;
    QString fileExtension() const override { return QStringLiteral("nv4document"); }
    QString metadataFolderName() const override { return QStringLiteral("Documents"); }

    // The sending date when outgoing, the reception date when incoming, else the stored date.
    QDateTime date() const override;
    QString title() const { return primitiveValueForKey(QStringLiteral("title")).toString(); }
    // Answers nothing for an entity without recipient addresses (faxes).
    QList<platform::ManagedObject *> recipientAddresses() const;

    QString summary() const override;
    QString mainPartSummary() const override;
    QString secondPartSummary() const override;
    QString subPartSummary() const override;
    bool isOpenable() const override;
    QString flatStringRepresentation() const override;
    QVariantMap dictionaryRepresentation() const override;

protected:
    const QSet<QString> &summaryKeys() const override;
    const QHash<QString, QString> &ownPropertyTable() const override;
    QVariant computedValueForKey(const QString &key, bool *handled) const override;
};
