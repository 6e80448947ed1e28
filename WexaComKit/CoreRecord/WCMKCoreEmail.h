#pragma once

#include "WCMKCoreRecord.h"

// An e-mail ("Email" rows); its people are e-mail address rows. The message
// id is kept in the comment.
class WCMKCoreEmail : public WCMKCoreRecord
{
    Q_OBJECT
public:
    // A new e-mail in context; with a unique id given, the e-mail takes it in
    // place of the new one it was given (importers name e-mails by their file).
    static WCMKCoreEmail *insertNewEmail(platform::ManagedObjectContext *context, const QString &forcedUniqueId = {});

    // The e-mail manager, registered by its library under "WCMKCoreEmail"; nullptr without it.
    WCMKRecordManagerProtocol *kindManager() const override;
    QString fileExtension() const override { return QStringLiteral("nv4email"); }

    // The mail client's account folder, the message's dates, and "REQUEST" or
    // "REPLY" for a message carrying a calendar invitation.
    QString accountPath() const { return primitiveValueForKey(QStringLiteral("accountPath")).toString(); }
    void setAccountPath(const QString &path) { setValueForKey(path, QStringLiteral("accountPath")); }
    QDateTime sendingDate() const { return primitiveValueForKey(QStringLiteral("sendingDate")).toDateTime(); }
    void setSendingDate(const QDateTime &date) { setValueForKey(date, QStringLiteral("sendingDate")); }
    QDateTime receptionDate() const { return primitiveValueForKey(QStringLiteral("receptionDate")).toDateTime(); }
    void setReceptionDate(const QDateTime &date) { setValueForKey(date, QStringLiteral("receptionDate")); }
    QString invitStatus() const { return primitiveValueForKey(QStringLiteral("invitStatus")).toString(); }
    void setInvitStatus(const QString &status)
    {
        setValueForKey(status.isEmpty() ? QVariant() : QVariant(status), QStringLiteral("invitStatus"));
    }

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
