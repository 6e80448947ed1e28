#include "WCKiPhoneFunctions.h"

#include "WFKStringAdditions.h"

#include "platform/addressbook/ABAddressFormats.h"
#include "platform/foundation/LocalizedString.h"

#include <algorithm>

namespace {

const QString kTouchStringsTable = QStringLiteral("WCKTouchStrings");

} // namespace

QString WCKiPhoneLocalizedPropertyOrLabel(const QString &key)
{
    return platform::localizedString(key, kTouchStringsTable);
}

QString WCKiPhonePrettyPrintRating(qint64 rating)
{
    const qint64 clamped = std::clamp<qint64>(rating, 0, 5);
    return platform::localizedString(QStringLiteral("RATING_%1").arg(clamped), kTouchStringsTable);
}

QVariantMap WCKiPhoneAddressRepresentationDictionary()
{
    static const QVariantMap table = platform::ABAddressFormats::table();
    return table;
}

QString WCKiPhonePrettyPrintAddress(const QVariantMap &address)
{
    const QVariantMap table = WCKiPhoneAddressRepresentationDictionary();
    QString code = address.value(QStringLiteral("CountryCode")).toString();
    if (code.size() < 2)
        code = QStringLiteral("us");
    QVariantMap entry = table.value(code.toLower()).toMap();
    if (entry.isEmpty())
        entry = table.value(QStringLiteral("us")).toMap();
    QString text = entry.value(QStringLiteral("FORMAT")).toString();
    if (text.isEmpty())
        text = QStringLiteral("Street\r\nCity State ZIP\r\nCountry");

    // Words of the layout become markers first, so that a part's own text is
    // never read as a word of the layout.
    static const QList<std::pair<QString, QString>> markers = {
        {QStringLiteral("Street"), QStringLiteral("<!--STREET-->")},
        {QStringLiteral("ZIP"), QStringLiteral("<!--ZIP-->")},
        {QStringLiteral("State"), QStringLiteral("<!--STATE-->")},
        {QStringLiteral("Country"), QStringLiteral("<!--COUNTRY-->")},
        {QStringLiteral("City"), QStringLiteral("<!--CITY-->")},
    };
    for (const auto &[word, marker] : markers)
        text.replace(word, marker, Qt::CaseSensitive);
    for (const auto &[word, marker] : markers)
        text.replace(marker, address.value(word).toString(), Qt::CaseSensitive);

    removeMultipleSpaceInString(text);
    text.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    return text;
}
