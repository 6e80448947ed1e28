#include "WMEKRecipient.h"

#include "WCMKEmail.h"
#include "WEMKRFC822.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"

QString wmekString(const QString &key)
{
    return platform::localizedString(key, QStringLiteral("WMEKStrings"));
}

QString wmekFormat(const QString &key, const QStringList &values)
{
    // The strings table keeps the "%@" places of its texts; each takes the next value.
    const QString text = wmekString(key);
    QString out;
    qsizetype from = 0, next = 0;
    for (qsizetype at; (at = text.indexOf(QStringLiteral("%@"), from)) >= 0; from = at + 2)
        out += text.mid(from, at - from) + values.value(next++);
    return out + text.mid(from);
}

WMEKRecipient::WMEKRecipient(const QString &address, WCKPersonPtr person, int deliveryField)
    : m_person(std::move(person))
    , m_address(address)
    , m_field(deliveryField)
{
}

QString WMEKRecipient::emailAddress() const
{
    return m_address.isEmpty() ? wmekString(QStringLiteral("no email")) : m_address;
}

QString WMEKRecipient::displayName() const
{
    if (m_person)
        return m_person->displayName();
    if (!m_address.isEmpty())
        return m_address;
    return wmekString(QStringLiteral("Unknown Person"));
}

QString WMEKRecipient::recipientText() const
{
    return WEMKRFC822::recipientText(emailAddress(), m_person ? m_person->displayName() : QString());
}

QVariantMap WMEKRecipient::dicoRepresentation() const
{
    QVariantMap out{ { QStringLiteral("emailAddress"), emailAddress() } };
    if (m_person)
        out.insert(QStringLiteral("recipientPersonUID"), m_person->uniqueId());
    return out;
}

QString WMEKRecipient::toolTipDescription() const
{
    QString text;
    if (m_status == Failed)
        text = wmekFormat(QStringLiteral("Email sent to %@ failed, %@"), { m_address, m_log });
    else if (m_status == Sent)
        text = wmekFormat(QStringLiteral("Email sent to %@ successfully"), { m_address });
    else
        text = wmekFormat(QStringLiteral("Ready to send email to %@"), { m_address });
    static const bool debug = platform::UserDefaults::standardUserDefaults()
                                  .boolForKey(QStringLiteral("WMEKRecipientDebugEnabled"));
    if (debug && m_email)
        text += QStringLiteral("\n---------\nMerge Subject: %1\nHtml Body:%2")
                    .arg(m_email->valueForProperty(QStringLiteral("EMAIL-TITLE")).toString(),
                         m_email->valueForProperty(QStringLiteral("EMAIL-BODY-HTML")).toString());
    return text;
}

QStringList wmekEmailAddresses(const WCKPerson &person)
{
    QStringList out;
    if (const auto list = platform::ABMultiValue::fromVariant(person.valueForProperty(platform::kABEmailProperty)))
        for (const QVariant &v : list->values())
            if (!v.toString().isEmpty())
                out << v.toString();
    return out;
}

QString wmekPrimaryEmailAddress(const WCKPerson &person)
{
    const auto list = platform::ABMultiValue::fromVariant(person.valueForProperty(platform::kABEmailProperty));
    if (!list || list->isEmpty())
        return {};
    const QString primary = list->primaryValue().toString();
    return primary.isEmpty() ? list->valueAtIndex(0).toString() : primary;
}

QString wmekDisplayMainEmail(const WCKPerson &person)
{
    const QString primary = wmekPrimaryEmailAddress(person);
    return primary.isEmpty() ? QStringLiteral("No Email Address") : primary;
}
