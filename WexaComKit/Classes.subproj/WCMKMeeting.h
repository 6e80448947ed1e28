#pragma once

#include "WCMKRecord.h"

// A meeting of the older record generation.
class WCMKMeeting : public WCMKRecord
{
public:
    WCMKMeeting();
    explicit WCMKMeeting(const QVariantMap &dictionary);

    QVariant valueForProperty(const QString &property) const override;
    QString fileExtension() const override { return QStringLiteral("nv4meeting"); }

private:
    static void registerFlatStringKeys();
};
