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
    void setContent(const QString &content) { setValueForKey(content, QStringLiteral("content")); }
    QString phoneNumber() const { return primitiveValueForKey(QStringLiteral("phoneNumber")).toString(); }
    void setPhoneNumber(const QString &number) { setValueForKey(number, QStringLiteral("phoneNumber")); }
    QString deviceName() const { return primitiveValueForKey(QStringLiteral("deviceName")).toString(); }
    void setDeviceName(const QString &name) { setValueForKey(name, QStringLiteral("deviceName")); }
    // "Phone" 0, "Bluetooth" 1, "Pager" 2, "Other" 3.
    int deviceType() const { return primitiveValueForKey(QStringLiteral("deviceType")).toInt(); }
    void setDeviceType(int type) { setValueForKey(type, QStringLiteral("deviceType")); }
    // "Text" 0, "Multimedia" 1.
    int type() const { return primitiveValueForKey(QStringLiteral("type")).toInt(); }
    void setType(int type) { setValueForKey(type, QStringLiteral("type")); }

    QString summary() const override;
    QString mainPartSummary() const override;
    QString secondPartSummary() const override;
    QString subPartSummary() const override;
    bool isOpenable() const override { return !representedFilePath().isEmpty(); }
    QString flatStringRepresentation() const override;

protected:
    const QSet<QString> &summaryKeys() const override;
    const QHash<QString, QString> &ownPropertyTable() const override;
};
