#pragma once

#include "WCKPerson.h"

#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class WCMKEmail;

// One recipient of a composition: the address a message goes to, the
// contact it came from (if any), its delivery field (0 To, 1 Cc, 2 Bcc) and,
// in a mass mailing, its own merged message and delivery result.
class WMEKRecipient
{
public:
    enum DeliveryField { To = 0, Cc = 1, Bcc = 2 };
    enum DeliveryStatus { Failed = 99, Sent = 100 };

    WMEKRecipient() = default;
    WMEKRecipient(const QString &address, WCKPersonPtr person, int deliveryField);

    WCKPersonPtr recipientPerson() const { return m_person; }
    void setRecipientPerson(WCKPersonPtr person) { m_person = std::move(person); }
    std::shared_ptr<WCMKEmail> recipientEmail() const { return m_email; }
    void setRecipientEmail(std::shared_ptr<WCMKEmail> email) { m_email = std::move(email); }
    // The stored address, or the localized "no email" without one.
    QString emailAddress() const;
    const QString &storedEmailAddress() const { return m_address; }
    void setEmailAddress(const QString &address) { m_address = address; }
    int deliveryField() const { return m_field; }
    void setDeliveryField(int field) { m_field = field; }
    std::optional<int> deliveryStatus() const { return m_status; }
    void setDeliveryStatus(std::optional<int> status) { m_status = status; }
    QString deliveryLog() const { return m_log; }
    void setDeliveryLog(const QString &log) { m_log = log; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }

    // The contact's display name, else the address, else "Unknown Person".
    QString displayName() const;
    // The recipient text a sent message carries: the address with the
    // contact's display name, as its header names the recipient.
    QString recipientText() const;
    // {"emailAddress", "recipientPersonUID"} (the id only with a contact).
    QVariantMap dicoRepresentation() const;
    // "Ready to send email to %@", "Email sent to %@ successfully" or
    // "Email sent to %@ failed, %@" by delivery status.
    QString toolTipDescription() const;

private:
    WCKPersonPtr m_person;
    std::shared_ptr<WCMKEmail> m_email;
    QString m_address;
    int m_field = To;
    std::optional<int> m_status;
    QString m_log;
    bool m_selected = false;
};

using WMEKRecipientPtr = std::shared_ptr<WMEKRecipient>;
Q_DECLARE_METATYPE(WMEKRecipientPtr)

// The e-mail addresses of a contact in its own order, and its primary one.
QStringList wmekEmailAddresses(const WCKPerson &person);
QString wmekPrimaryEmailAddress(const WCKPerson &person);
// The primary address, or "No Email Address" (displayMainEmail).
QString wmekDisplayMainEmail(const WCKPerson &person);

// A text of the kit's strings table "WMEKStrings".
QString wmekString(const QString &key);
// A text of the table with its "%@" places filled in order.
QString wmekFormat(const QString &key, const QStringList &values);
