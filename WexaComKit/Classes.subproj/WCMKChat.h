#pragma once

#include "WCMKRecord.h"

// A chat of the older record generation, made from a transcript; its duration
// is kept under "CHAT-DURATION".
class WCMKChat : public WCMKRecord
{
public:
    WCMKChat() = default;
    explicit WCMKChat(const QVariantMap &dictionary)
        : WCMKRecord(dictionary)
    { }

    QString className() const override { return QStringLiteral("WCMKChat"); }
    QString fileExtension() const override { return QStringLiteral("nv4chat"); }
    WCMKRecordManagerProtocol *manager() const override;
    // Fills the record from an AIM chat transcript (".chat" or ".ichat"): main
    // date, duration, related people (the contacts owning the screen names,
    // else "OTHERS"), direction (outgoing when the user wrote first), type,
    // transcript path and subject. A file of another kind, one that cannot be
    // decoded, or a transcript of another service changes nothing.
    void fillWithLog(const QString &path);

protected:
    QString builtSummary() const override;
    QString durationProperty() const override;
    QString representedFile() const override;
    bool isOfKind(const WCMKRecord &other) const override { return dynamic_cast<const WCMKChat *>(&other); }
};
