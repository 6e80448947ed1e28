#include "WCKAddressPrinting.h"

#include "WCKGlobals.h"
#include "WFKStringAdditions.h"

#include "platform/addressbook/ABAddressFormats.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"

#include <QMetaObject>
#include <QObject>
#include <QStringList>

namespace WCKAddressPrinting {

QVariantMap addressFormats()
{
    static const QVariantMap table = [] {
        QVariantMap t = platform::ABAddressFormats::table();
        if (!t.contains(QStringLiteral("uk"))) {
            t.insert(QStringLiteral("uk"),
                     QVariantMap{{QStringLiteral("COUNTRY"), QStringLiteral("United Kingdom")},
                                 {QStringLiteral("City"), QStringLiteral("City")},
                                 {QStringLiteral("Country"), QStringLiteral("Country")},
                                 {QStringLiteral("EDIT_FORMAT"), QStringLiteral("Street\nStreet2\nCity\nState\nZIP\nCountry")},
                                 {QStringLiteral("FORMAT"), QStringLiteral("Street\nCity\nState\nZIP\nCountry")},
                                 {QStringLiteral("PHONETIC_COUNTRY"), QStringLiteral("Phonetic United Kingdom")},
                                 {QStringLiteral("State"), QStringLiteral("County")},
                                 {QStringLiteral("Street"), QStringLiteral("Street")},
                                 {QStringLiteral("URL_FORMAT"), QStringLiteral("Street, City, State, ZIP, Country")},
                                 {QStringLiteral("ZIP"), QStringLiteral("Postcode")}});
        }
        if (!t.contains(QStringLiteral("cs")) && t.contains(QStringLiteral("cz")))
            t.insert(QStringLiteral("cs"), t.value(QStringLiteral("cz")));
        if (!t.contains(QStringLiteral("ja")) && t.contains(QStringLiteral("jp")))
            t.insert(QStringLiteral("ja"), t.value(QStringLiteral("jp")));
        return t;
    }();
    return table;
}

QVariantMap formatToCountryCodes()
{
    static const QVariantMap inverse = [] {
        QVariantMap out;
        const QVariantMap table = addressFormats();
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            const QString format = it.value().toMap().value(QStringLiteral("FORMAT")).toString();
            QStringList codes = out.value(format).toStringList();
            codes << it.key();
            out.insert(format, codes);
        }
        return out;
    }();
    return inverse;
}

QString formattedAddress(const QVariantMap &address, const QString &fallbackTemplate)
{
    QString code = address.value(kWCKAddressCountryCodeKey).toString();
    if (code.isEmpty())
        code = platform::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("DefaultAddressCountryCode"));
    if (code.size() < 2)
        code = QStringLiteral("us");
    const QVariantMap table = addressFormats();
    QVariant entry = table.value(code.toLower());
    if (!entry.isValid())
        entry = table.value(QStringLiteral("us"));
    QString text = entry.toMap().value(QStringLiteral("FORMAT")).toString();
    if (text.isEmpty())
        text = fallbackTemplate;
    // Words first become markers, so that a value holding one of the words is
    // never replaced again.
    const std::pair<QString, QString> fields[] = {
        {kWCKAddressStreetKey, QStringLiteral("<!--STREET-->")},
        {kWCKAddressZIPKey, QStringLiteral("<!--ZIP-->")},
        {kWCKAddressStateKey, QStringLiteral("<!--STATE-->")},
        {kWCKAddressCountryKey, QStringLiteral("<!--COUNTRY-->")},
        {kWCKAddressCityKey, QStringLiteral("<!--CITY-->")},
    };
    for (const auto &[word, marker] : fields)
        text.replace(word, marker);
    for (const auto &[key, marker] : fields)
        text.replace(marker, address.value(key).toString());
    removeMultipleSpaceInString(text);
    text.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    return text;
}

QString oneLine(const QString &formatted)
{
    QString text = formatted;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    removeMultipleSpaceInString(text);
    return text;
}

QString htmlLines(const QString &formatted)
{
    QString text = formatted;
    text.replace(QStringLiteral("\n"), QStringLiteral("<br>"));
    removeMultipleSpaceInString(text);
    return text;
}

QString prettyPrintPhoneNumber(const QString &number)
{
    QObject *model = platform::ClassRegistry::sharedInstance(QStringLiteral("WABPhoneFormatModel"));
    if (!model)
        return number;
    QString formatted;
    if (!QMetaObject::invokeMethod(model, "autoFormatPhoneNumber", Qt::DirectConnection,
                                   Q_RETURN_ARG(QString, formatted), Q_ARG(QString, number)))
        return number;
    return formatted;
}

} // namespace WCKAddressPrinting
