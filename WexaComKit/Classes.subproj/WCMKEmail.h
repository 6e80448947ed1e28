#pragma once

#include "WCMKRecord.h"

// An e-mail message of the older record generation. Its main date and related
// people follow the direction; related people cannot be set by hand.
class WCMKEmail : public WCMKRecord
{
public:
    WCMKEmail();
    explicit WCMKEmail(const QVariantMap &dictionary);

    QVariant valueForProperty(const QString &property) const override;
    QString fileExtension() const override { return QStringLiteral("nv4email"); }
    bool isOpenable() const override { return true; }
    bool isEditable() const override { return false; }
    bool setValueForProperty(const QVariant &value, const QString &property) override;
    // Marks the message as a template and writes the bare dictionary to the folder.
    bool saveAsTemplate(const QString &folder, const QString &name, QString *error = nullptr);

private:
    static void registerFlatStringKeys();
};
