#pragma once

#include "WCMKDocument.h"

// A fax; the main phone number is the number of the other side.
class WCMKFax : public WCMKDocument
{
public:
    WCMKFax();
    explicit WCMKFax(const QVariantMap &dictionary);

    QVariant valueForProperty(const QString &property) const override;
    QString fileExtension() const override { return QStringLiteral("nv4fax"); }
    bool setValueForProperty(const QVariant &value, const QString &property) override;

private:
    static void registerFlatStringKeys();
};
