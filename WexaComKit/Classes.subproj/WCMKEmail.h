#pragma once

#include "WCMKRecord.h"

// An e-mail message of the older record generation, the message object that
// composition and sending fill in. Its main date and related people follow
// the direction; related people cannot be set by hand.
class WCMKEmail : public WCMKRecord
{
public:
    // An empty message whose bodies are UTF-8.
    WCMKEmail();
    explicit WCMKEmail(const QVariantMap &dictionary);
    // A message of the mail client under its own id, without body formats;
    // nullptr for an empty id.
    static std::unique_ptr<WCMKEmail> mailAppEmail(const QString &uniqueId);

    QString className() const override { return QStringLiteral("WCMKEmail"); }
    QVariant valueForProperty(const QString &property) const override;
    bool setValueForProperty(const QVariant &value, const QString &property) override;
    // Messages are equal only to themselves.
    bool isEqualToRecord(const WCMKRecord &other) const override { return this == &other; }
    QString fileExtension() const override { return QStringLiteral("nv4email"); }
    bool isOpenable() const override { return true; }
    bool isEditable() const override { return false; }
    WCMKRecordManagerProtocol *manager() const override;
    // Marks the message as a template and writes the bare dictionary to
    // "<folder>/<name>" (the name encoded into one file name).
    bool saveAsTemplate(const QString &folder, const QString &name, QString *error = nullptr);

protected:
    QString builtSummary() const override;
    bool isOfKind(const WCMKRecord &other) const override { return dynamic_cast<const WCMKEmail *>(&other); }

private:
    WCMKEmail(const QString &uniqueId, std::nullptr_t)
        : WCMKRecord(uniqueId, nullptr)
    { }
};
