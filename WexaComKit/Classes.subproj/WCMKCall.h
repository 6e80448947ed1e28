#pragma once

#include "WCMKRecord.h"

// A phone call of the older record generation.
class WCMKCall : public WCMKRecord
{
public:
    WCMKCall();
    explicit WCMKCall(const QVariantMap &dictionary);

    QVariant valueForProperty(const QString &property) const override;
    QString fileExtension() const override { return QStringLiteral("nv4call"); }
    bool isOpenable() const override;
    bool setValueForProperty(const QVariant &value, const QString &property) override;

private:
    static void registerFlatStringKeys();
};
