#pragma once

#include "WCMKCoreRecord.h"

// An e-mail ("Email" rows); its people are e-mail address rows. The message
// id is kept in the comment.
class WCMKCoreEmail : public WCMKCoreRecord
{
    Q_OBJECT
public:
    // The e-mail manager, registered by its library under "WCMKCoreEmail"; nullptr without it.
    WCMKRecordManagerProtocol *kindManager() const override;
    QString fileExtension() const override { return QStringLiteral("nv4email"); }

    QString messageID() const { return comment(); }
    void setMessageID(const QString &messageID);
    QString mailboxPath() const;
    void setMailboxPath(const QString &path);
    // The sender's contact name, or its address when no contact owns it.
    QString senderName() const override;
    // The recipients' contact names (each contact once) and the addresses no
    // contact owns, sorted; none without recipients.
    QString recipientsName() const override;
    // Every recipient's address, sorted and joined by ", ".
    QString recipientAddresses() const;

    QString summary() const override;
    QString mainPartSummary() const override { return summary(); }
    QString secondPartSummary() const override;
    QString subPartSummary() const override;
    bool hasNote() const override { return false; }
    bool isEmailMessage() const override { return true; }
    bool isOpenable() const override { return true; }
    bool isQuickLookable() const override { return true; }
    QUrl quickLookURL() const override;
    bool isEditable() const override { return false; }

protected:
    const QHash<QString, QString> &ownPropertyTable() const override;
    QVariant computedValueForKey(const QString &key, bool *handled) const override;
    bool setComputedValueForKey(const QVariant &value, const QString &key) override;
};
