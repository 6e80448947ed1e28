#pragma once

#include "WCMKCoreRecord.h"

// A phone call ("Call" rows).
class WCMKCoreCall : public WCMKCoreRecord
{
    Q_OBJECT
public:
    // A new call inserted into the call manager's context.
    static WCMKCoreCall *insertNewCall();

    WCMKRecordManagerProtocol *kindManager() const override;
    QString fileExtension() const override { return QStringLiteral("nv4call"); }
    QString metadataFolderName() const override { return QStringLiteral("Calls"); }

    QString phoneNumber() const { return primitiveValueForKey(QStringLiteral("phoneNumber")).toString(); }
    void setPhoneNumber(const QString &number) { setValueForKey(number, QStringLiteral("phoneNumber")); }
    QString deviceName() const { return primitiveValueForKey(QStringLiteral("deviceName")).toString(); }
    void setDeviceName(const QString &name) { setValueForKey(name, QStringLiteral("deviceName")); }
    // The codes of the device ("Phone" 0 ... "SIP" 5) and of the call's course ("None" 0 ... "Left Message" 7).
    int deviceType() const { return primitiveValueForKey(QStringLiteral("deviceType")).toInt(); }
    void setDeviceType(int type) { setValueForKey(type, QStringLiteral("deviceType")); }
    int mode() const { return primitiveValueForKey(QStringLiteral("mode")).toInt(); }
    void setMode(int mode) { setValueForKey(mode, QStringLiteral("mode")); }

    // The start, end and "internationalized" values of older records are accepted and ignored.
    static bool isIgnoredProperty(const QString &property);
    QVariant valueForProperty(const QString &property) const override;
    void setValueForProperty(const QVariant &value, const QString &property) override;
    void removeValueForProperty(const QString &property) override;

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
};
