#pragma once

#include "WCMKCoreRecord.h"

// A text message ("Sms" rows).
class WCMKCoreSms : public WCMKCoreRecord
{
    Q_OBJECT
public:
    WCMKRecordManagerProtocol *kindManager() const override;
    QString fileExtension() const override { return QStringLiteral("nv4sms"); }
    QString metadataFolderName() const override { return QStringLiteral("Sms"); }

    QString content() const { return primitiveValueForKey(QStringLiteral("content")).toString(); }
    QString phoneNumber() const { return primitiveValueForKey(QStringLiteral("phoneNumber")).toString(); }

    QString summary() const override;
    QString mainPartSummary() const override;
    QString secondPartSummary() const override;
    QString subPartSummary() const override;
    bool isOpenable() const override { return !representedFilePath().isEmpty(); }
    QString flatStringRepresentation() const override;

protected:
    const QHash<QString, QString> &ownPropertyTable() const override;
};
