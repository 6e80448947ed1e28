#pragma once

#include "WCMKRecord.h"

// A document sent or received; its main date follows the direction.
class WCMKDocument : public WCMKRecord
{
public:
    WCMKDocument();
    explicit WCMKDocument(const QVariantMap &dictionary);

    QVariant valueForProperty(const QString &property) const override;
    QString fileExtension() const override { return QStringLiteral("nv4document"); }
    bool isOpenable() const override;

private:
    static void registerFlatStringKeys();
};
