#pragma once

#include "WCMKDocument.h"

// A fax; its main phone number is the number of the other side: the
// reception number of an outgoing fax, the sending number of an incoming one.
class WCMKFax : public WCMKDocument
{
public:
    WCMKFax() = default;
    explicit WCMKFax(const QVariantMap &dictionary)
        : WCMKDocument(dictionary)
    { }

    QString className() const override { return QStringLiteral("WCMKFax"); }
    QVariant valueForProperty(const QString &property) const override;
    // A main phone number is also stored under the side of the current direction.
    bool setValueForProperty(const QVariant &value, const QString &property) override;
    QString fileExtension() const override { return QStringLiteral("nv4fax"); }
    WCMKRecordManagerProtocol *manager() const override;

protected:
    QString builtSummary() const override;
    bool isOfKind(const WCMKRecord &other) const override { return dynamic_cast<const WCMKFax *>(&other); }

private:
    QString otherSideNumberProperty() const;
};
