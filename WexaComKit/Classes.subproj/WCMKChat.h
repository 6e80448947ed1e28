#pragma once

#include "WCMKRecord.h"

// A chat of the older record generation, made from a transcript.
class WCMKChat : public WCMKRecord
{
public:
    WCMKChat();
    explicit WCMKChat(const QVariantMap &dictionary);

    QVariant valueForProperty(const QString &property) const override;
    QString fileExtension() const override { return QStringLiteral("nv4chat"); }
    bool isOpenable() const override;
    bool setValueForProperty(const QVariant &value, const QString &property) override;
    // Fills the record from a chat transcript (".chat" or ".ichat"); a file of another
    // kind, or one that cannot be decoded or is not an AIM transcript, changes nothing.
    void fillWithLog(const QString &path);

private:
    static void registerFlatStringKeys();
};
