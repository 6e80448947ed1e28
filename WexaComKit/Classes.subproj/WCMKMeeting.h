#pragma once

#include "WCMKRecord.h"

// A meeting of the older record generation; no manager keeps meetings.
class WCMKMeeting : public WCMKRecord
{
public:
    WCMKMeeting() = default;
    explicit WCMKMeeting(const QVariantMap &dictionary)
        : WCMKRecord(dictionary)
    { }

    QString className() const override { return QStringLiteral("WCMKMeeting"); }
    QString fileExtension() const override { return QStringLiteral("nv4meeting"); }
    WCMKRecordManagerProtocol *manager() const override { return nullptr; }

protected:
    QString builtSummary() const override;
    bool isOfKind(const WCMKRecord &other) const override
    {
        return dynamic_cast<const WCMKMeeting *>(&other);
    }
};
