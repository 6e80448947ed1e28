#include "WEMKRFC822.h"

#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "WFKDateFormatter.h"
#include "WFKStringAdditions.h"

#include <QDateTime>

namespace WEMKRFC822 {

namespace {

QString withoutBreaks(QString text)
{
    return text.remove(QLatin1Char('\t')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
}

QStringList textList(const QVariant &value)
{
    QStringList out;
    if (value.typeId() == QMetaType::QString) {
        if (!value.toString().isEmpty())
            out << value.toString();
        return out;
    }
    for (const QVariant &item : value.toList()) {
        const QString text = item.toString();
        if (!text.trimmed().isEmpty())
            out << text;
    }
    return out;
}

QList<platform::MailAddress> addressList(const QVariant &value)
{
    QList<platform::MailAddress> out;
    for (const QString &text : textList(value))
        out << parseRecipient(text);
    return out;
}

} // namespace

platform::MailAddress parseRecipient(const QString &recipientText)
{
    const QString text = withoutBreaks(recipientText).trimmed();
    platform::MailAddress result;
    // "Name" <address>, as recipientText writes a name holding parentheses:
    // read before the parenthesised form, which such a name would mislead.
    const qsizetype lt = text.lastIndexOf(QLatin1Char('<'));
    const QString quoted = lt >= 0 ? text.left(lt).trimmed() : QString();
    if (text.endsWith(QLatin1Char('>')) && quoted.size() >= 2 && quoted.startsWith(QLatin1Char('"'))
        && quoted.endsWith(QLatin1Char('"'))) {
        result.address = text.mid(lt + 1, text.size() - lt - 2).trimmed();
        QString name;
        for (qsizetype i = 1; i < quoted.size() - 1; ++i) {
            if (quoted.at(i) == QLatin1Char('\\') && i + 1 < quoted.size() - 1)
                ++i;
            name += quoted.at(i);
        }
        result.name = name.trimmed();
        return result;
    }
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(')'), open);
    if (open >= 0 && close > open) {
        const QStringList pieces = text.split(QStringLiteral(" ("));
        if (pieces.size() >= 2) {
            result.address = pieces.first().trimmed();
            result.name = text.mid(open + 1, close - open - 1).trimmed();
            return result;
        }
    }
    const qsizetype gt = text.lastIndexOf(QLatin1Char('>'));
    if (lt >= 0 && gt > lt) {
        result.address = text.mid(lt + 1, gt - lt - 1).trimmed();
        QString name = text.left(lt).trimmed();
        if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
            name = name.mid(1, name.size() - 2);
        result.name = name;
        return result;
    }
    result.address = text;
    return result;
}

QStringList bareAddresses(const QVariant &recipientList)
{
    QStringList out;
    for (const platform::MailAddress &a : addressList(recipientList))
        out << a.address;
    return out;
}

QStringList envelopeRecipients(const WCMKEmail &email)
{
    return bareAddresses(email.valueForProperty(kWCMKEmailRecipientsProperty))
        + bareAddresses(email.valueForProperty(kWCMKEmailCcProperty))
        + bareAddresses(email.valueForProperty(kWCMKEmailBccProperty));
}

QString recipientText(const QString &address, const QString &name)
{
    const QString shown = withoutBreaks(name).trimmed();
    if (shown.isEmpty() || shown == address)
        return address;
    if (!shown.contains(QLatin1Char('(')) && !shown.contains(QLatin1Char(')')))
        return QStringLiteral("%1 (%2)").arg(address, shown);
    QString quoted = shown;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QStringLiteral("\"%1\" <%2>").arg(quoted, address);
}

platform::OutgoingMessage outgoingMessage(const WCMKEmail &email)
{
    platform::OutgoingMessage m;
    m.from.address = withoutBreaks(email.valueForProperty(kWCMKEmailSenderProperty).toString()).trimmed();
    m.from.name = withoutBreaks(email.valueForProperty(kWCMKEmailSenderNameProperty).toString()).trimmed();
    // A subject keeps its tabs; line breaks never reach a header.
    m.subject = email.valueForProperty(kWCMKEmailTitleProperty).toString().remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    m.to = addressList(email.valueForProperty(kWCMKEmailRecipientsProperty));
    m.cc = addressList(email.valueForProperty(kWCMKEmailCcProperty));
    m.bcc = addressList(email.valueForProperty(kWCMKEmailBccProperty));

    const QVariant textValue = email.valueForProperty(kWCMKEmailTextBodyProperty);
    const QVariant htmlValue = email.valueForProperty(kWCMKEmailHtmlBodyProperty);
    QString text = textValue.toString();
    std::optional<QString> html;
    if (htmlValue.isValid())
        html = htmlValue.toString();
    if (html && !html->isEmpty() && text.isEmpty()) {
        text = WFKStringAdditions::flattenHTML(*html, true);
    } else if (html && html->isEmpty() && textValue.isValid()) {
        html = QStringLiteral("<html><body><p>%1</p></body></html>").arg(text.toHtmlEscaped());
    }
    m.textBody = text;
    if (html && textValue.isValid())
        m.htmlBody = html;
    else if (html && !html->isEmpty())
        m.htmlBody = html; // the text part was made from it
    m.textSubtype = email.valueForProperty(kWCMKEmailEditionTextModeProperty).toInt() == 1 ? QStringLiteral("enriched")
                                                                                           : QStringLiteral("plain");
    m.attachmentPaths = textList(email.valueForProperty(kWCMKEmailFilesProperty));
    const QString status = email.valueForProperty(kWCMKEmailInvitStatusProperty).toString();
    m.calendarMethod = status.isEmpty() ? QStringLiteral("PUBLISH") : status;
    m.dateHeader = WFKDateFormatter::emailDateFormatter()->stringFromDate(QDateTime::currentDateTime());
    // No id of our own: the writer makes one of the form RFC 5322 asks for,
    // a unique left part and the sender's domain on the right.
    return m;
}

QByteArray createRFC822(const WCMKEmail &email, QString *error)
{
    return outgoingMessage(email).toBytes(error);
}

QByteArray smtpRFC822(const WCMKEmail &email, QString *error)
{
    platform::OutgoingMessage message = outgoingMessage(email);
    message.bcc.clear();
    return message.toBytes(error);
}

} // namespace WEMKRFC822
