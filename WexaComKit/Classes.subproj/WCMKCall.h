#pragma once

#include "WCMKRecord.h"

// A phone call of the older record generation; its duration is kept under "CALL-DURATION".
class WCMKCall : public WCMKRecord
{
public:
    WCMKCall() = default;
    explicit WCMKCall(const QVariantMap &dictionary)
        : WCMKRecord(dictionary)
    { }

    QString className() const override { return QStringLiteral("WCMKCall"); }
    QString fileExtension() const override { return QStringLiteral("nv4call"); }
    WCMKRecordManagerProtocol *manager() const override;

protected:
    QString builtSummary() const override;
    QString durationProperty() const override;
    QString representedFile() const override;
    bool isOfKind(const WCMKRecord &other) const override { return dynamic_cast<const WCMKCall *>(&other); }
};
