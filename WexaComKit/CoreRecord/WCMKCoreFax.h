#pragma once

#include "WCMKCoreDocument.h"

// A fax ("Fax" rows): a document with the numbers of both sides.
class WCMKCoreFax : public WCMKCoreDocument
{
    Q_OBJECT
public:
    WCMKRecordManagerProtocol *kindManager() const override;
    QString fileExtension() const override { return QStringLiteral("nv4fax"); }
    QString metadataFolderName() const override { return QStringLiteral("Faxes"); }

    // The number of the other side: the reception number when outgoing, else the sending number.
    QString phoneNumber() const;
    // Stored by the current direction, which must be set first.
    void setPhoneNumber(const QString &number);

    QString summary() const override;
    QString mainPartSummary() const override;
    QString flatStringRepresentation() const override;
    QVariantMap dictionaryRepresentation() const override;

protected:
    const QSet<QString> &summaryKeys() const override;
    const QHash<QString, QString> &ownPropertyTable() const override;
    QVariant computedValueForKey(const QString &key, bool *handled) const override;
    bool setComputedValueForKey(const QVariant &value, const QString &key) override;
};
