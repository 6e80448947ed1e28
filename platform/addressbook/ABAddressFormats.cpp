#include "platform/addressbook/ABAddressFormats.h"

#include "platform/addressbook/ABGlobals.h"

#include <QRegularExpression>
#include <QStringList>

namespace platform::ABAddressFormats {

namespace {

struct Layout
{
    const char *codes; // comma-separated country codes sharing the layout
    const char *country;
    const char *format;
    const char *state;
    const char *zip;
};

// Street, City, State, ZIP and Country stand for the fields; "\n" ends a line.
const Layout kLayouts[] = {
    {"us", "United States", "Street\nCity State ZIP\nCountry", "State", "ZIP"},
    {"ca", "Canada", "Street\nCity State ZIP\nCountry", "Province", "Postal Code"},
    {"au", "Australia", "Street\nCity State ZIP\nCountry", "State", "Postcode"},
    {"uk,gb", "United Kingdom", "Street\nCity\nState\nZIP\nCountry", "County", "Postcode"},
    {"ie", "Ireland", "Street\nCity\nState\nZIP\nCountry", "County", "Eircode"},
    {"fr", "France", "Street\nZIP City\nCountry", "Region", "Postal Code"},
    {"de", "Germany", "Street\nZIP City\nCountry", "State", "Postal Code"},
    {"at", "Austria", "Street\nZIP City\nCountry", "State", "Postal Code"},
    {"ch", "Switzerland", "Street\nZIP City\nCountry", "Canton", "Postal Code"},
    {"be", "Belgium", "Street\nZIP City\nCountry", "Province", "Postal Code"},
    {"nl", "Netherlands", "Street\nZIP City\nCountry", "Province", "Postal Code"},
    {"es", "Spain", "Street\nZIP City State\nCountry", "Province", "Postal Code"},
    {"it", "Italy", "Street\nZIP City State\nCountry", "Province", "Postal Code"},
    {"pt", "Portugal", "Street\nZIP City\nCountry", "District", "Postal Code"},
    {"se", "Sweden", "Street\nZIP City\nCountry", "County", "Postal Code"},
    {"no", "Norway", "Street\nZIP City\nCountry", "County", "Postal Code"},
    {"dk", "Denmark", "Street\nZIP City\nCountry", "Region", "Postal Code"},
    {"fi", "Finland", "Street\nZIP City\nCountry", "Region", "Postal Code"},
    {"cs,cz", "Czech Republic", "Street\nZIP City\nCountry", "Region", "Postal Code"},
    {"pl", "Poland", "Street\nZIP City\nCountry", "Voivodeship", "Postal Code"},
    {"ru", "Russia", "Street\nCity\nState\nZIP\nCountry", "Region", "Postal Code"},
    {"br", "Brazil", "Street\nCity State\nZIP\nCountry", "State", "CEP"},
    {"mx", "Mexico", "Street\nZIP City State\nCountry", "State", "Postal Code"},
    {"ja,jp", "Japan", "ZIP\nState City\nStreet\nCountry", "Prefecture", "Postal Code"},
    {"cn", "China", "Country\nState City\nStreet\nZIP", "Province", "Postal Code"},
    {"kr", "South Korea", "Country\nState City\nStreet\nZIP", "Province", "Postal Code"},
    {"in", "India", "Street\nCity ZIP\nState\nCountry", "State", "PIN Code"},
};

} // namespace

QVariantMap table()
{
    static const QVariantMap built = [] {
        QVariantMap t;
        for (const Layout &l : kLayouts) {
            const QString format = QString::fromLatin1(l.format);
            QVariantMap entry{
                {QStringLiteral("COUNTRY"), QString::fromLatin1(l.country)},
                {QStringLiteral("PHONETIC_COUNTRY"), QStringLiteral("Phonetic ") + QString::fromLatin1(l.country)},
                {QStringLiteral("FORMAT"), format},
                {QStringLiteral("EDIT_FORMAT"), QString(format).replace(QLatin1Char(' '), QLatin1Char('\n'))
                                                      .replace(QStringLiteral("Street"), QStringLiteral("Street\nStreet2"))},
                {QStringLiteral("URL_FORMAT"), QString(format).replace(QLatin1Char('\n'), QStringLiteral(", "))},
                {kABAddressStreetKey, QStringLiteral("Street")},
                {kABAddressCityKey, QStringLiteral("City")},
                {kABAddressStateKey, QString::fromLatin1(l.state)},
                {kABAddressZIPKey, QString::fromLatin1(l.zip)},
                {kABAddressCountryKey, QStringLiteral("Country")},
            };
            for (const QString &code : QString::fromLatin1(l.codes).split(QLatin1Char(',')))
                t.insert(code, entry);
        }
        return t;
    }();
    return built;
}

QString formattedAddress(const QVariantMap &address, const QString &defaultCountryCode)
{
    QString code = address.value(kABAddressCountryCodeKey).toString().toLower();
    if (code.size() < 2)
        code = defaultCountryCode.toLower();
    const QVariantMap formats = table();
    QString format = formats.value(code).toMap().value(QStringLiteral("FORMAT")).toString();
    if (format.isEmpty())
        format = formats.value(QStringLiteral("us")).toMap().value(QStringLiteral("FORMAT")).toString();

    // Field words are replaced in one pass so that a value holding a field
    // word ("State Street") is never replaced again.
    static const QRegularExpression fields(QStringLiteral("Street|City|State|ZIP|Country"));
    QStringList lines;
    for (const QString &line : format.split(QLatin1Char('\n'))) {
        QString out;
        int last = 0;
        auto it = fields.globalMatch(line);
        while (it.hasNext()) {
            const auto m = it.next();
            out += line.mid(last, m.capturedStart() - last);
            out += address.value(m.captured()).toString().trimmed();
            last = m.capturedEnd();
        }
        out += line.mid(last);
        static const QRegularExpression spaces(QStringLiteral("[ \\t]{2,}"));
        out = out.replace(spaces, QStringLiteral(" ")).trimmed();
        if (!out.isEmpty())
            lines.append(out);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace platform::ABAddressFormats
