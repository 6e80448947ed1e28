#include "WABKAddressEditLayouts.h"

#include "WABKEditionLogic.h"

#include "platform/addressbook/ABGlobals.h"

#include <QSet>
#include <QVariantMap>

#include <algorithm>

using F = WABKAddressEditField;

namespace {

struct Place
{
    F field;
    int x = -1; // -1: the line's usual geometry
    int width = 0;
    int height = 20;
};

struct Line
{
    int y;
    QList<Place> places;
};

struct Row
{
    const char *identifier;
    QStringList formats;
    QList<Line> lines;
    QList<F> loop; // empty: top to bottom, left to right
    std::optional<F> loopBack = std::nullopt; // where Tab goes from the last field: the first unless told
};

Place street(int height) { return {F::Street, -1, 0, height}; }
Place at(F field, int x, int width) { return {field, x, width, 20}; }

// A field alone spans the line; two share it without overlapping.
void place(WABKAddressEditLayout &layout, const Line &line)
{
    for (int i = 0; i < line.places.size(); ++i) {
        Place p = line.places.at(i);
        if (p.x < 0) {
            if (line.places.size() == 1) {
                p.x = 20;
                p.width = 340;
            } else {
                p.x = i == 0 ? 20 : 191;
                p.width = i == 0 ? 165 : 169;
            }
        }
        layout.frames[int(p.field)] = QRect(p.x, line.y, p.width, p.height);
        layout.keyLoop << p.field;
    }
}

const QList<Row> &rows()
{
    static const QList<Row> table = [] {
        const Place zip{F::ZIP}, city{F::City}, state{F::State}, country{F::Country}, region{F::Region};
        return QList<Row>{
            {"_formatUsingStreetReturnZIPSpaceCityReturnCountry",
             {"Street\nZIP City\nCountry", "Street\nZIP\nCity\nCountry"},
             {{132, {street(42)}}, {102, {zip, city}}, {72, {country}}}, {}},
            {"_formatUsingStreetReturnZIPSpaceCityReturnStateReturnCountry",
             {"Street\nZIP City\nState\nCountry", "Street\nZIP City\n\nState\nCountry", "Street\nZIP\nCity\nState\nCountry",
              "Street\nZIP\nCity State\nCountry"},
             {{132, {street(42)}}, {102, {zip, city}}, {72, {state}}, {42, {country}}}, {}},
            {"_formatUsingStreetReturnZIPSpaceCitySpaceStateReturnCountry", {"Street\nZIP City State\nCountry"},
             {{132, {street(42)}}, {102, {zip, city}}, {72, {state}}, {42, {country}}}, {}},
            {"_formatUsingZIPReturnStateSpaceCityReturnStreetReturnCountry", {"ZIP\nState City\nStreet\nCountry"},
             {{142, {zip}}, {112, {state, city}}, {82, {street(20)}}, {52, {country}}}, {}},
            {"_formatUsingStreetReturnStateReturnCitySpaceZIPReturnCountry", {"Street\nState\nCity ZIP\nCountry"},
             {{142, {street(40)}}, {112, {state}}, {82, {city, zip}}, {52, {country}}}, {}},
            {"_formatUsingStreetReturnCitySpaceZIPReturnCountry", {"Street\nCity ZIP\nCountry", "Street\nCity\nZIP\nCountry"},
             {{142, {street(20)}}, {112, {city, zip}}, {82, {country}}}, {}},
            {"_formatUsingStreetReturnCitySpaceStateSpaceZIPReturnCountry",
             {"Street\nCity State ZIP\nCountry", "Street\nCity State  ZIP\nCountry"},
             {{132, {street(40)}}, {102, {at(F::City, 20, 165), at(F::State, 191, 93), at(F::ZIP, 290, 70)}}, {72, {country}}},
             {F::Street, F::City, F::ZIP, F::State, F::Country}},
            {"_formatUsingStreetReturnCityReturnCountry", {"Street\nCity\nCountry"},
             {{132, {street(40)}}, {102, {city}}, {72, {country}}}, {}},
            {"_formatUsingStreetReturnCityReturnStateReturnCountryReturnZIP", {"Street\nCity\nState\nCountry\nZIP"},
             {{122, {street(40)}}, {92, {city}}, {62, {state, country}}, {32, {zip}}}, {}},
            {"_formatUsingStreetReturnCitySpaceZIPReturnStateReturnCountry",
             {"Street\nCity ZIP\nState\nCountry", "Street\nCity ZIP State\nCountry"},
             {{132, {street(40)}}, {102, {city, zip}}, {72, {state}}, {42, {country}}}, {}},
            {"_formatUsingStreetReturnCitySpaceStateReturnCountry", {"Street\nCity State\nCountry", "Street\nCity\nState\nCountry"},
             {{122, {street(40)}}, {92, {city, state}}, {62, {country}}}, {}},
            {"_formatUsingStreetReturnCityReturnCountryReturnZip", {"Street\nCity\nCountry\nZIP"},
             {{122, {street(40)}}, {92, {city}}, {62, {country}}, {32, {zip}}}, {}},
            {"_formatUsingZIPSpaceCityReturnStreetReturnCountry", {"ZIP City\nStreet\nCountry"},
             {{142, {zip, city}}, {92, {street(40)}}, {62, {country}}}, {}},
            // The street, the city and the country have their lines; the ZIP
            // and the state, which the format also shows, share the free line
            // below them and come last in the loop.
            {"_formatUsingZIPReturnCountryReturnStateSpaceCityReturnStreet", {"ZIP\nCountry\nState City\nStreet"},
             {{122, {street(40)}}, {92, {city}}, {62, {country}}, {32, {state, zip}}},
             {F::Street, F::City, F::Country, F::State, F::ZIP}},
            {"_formatUsingRegionReturnStateReturnStreetReturnCitySpaceZIPReturnCountry",
             {"Region\nState\nStreet\nCity ZIP\nCountry"},
             {{142, {region, state}}, {112, {street(20)}}, {82, {city, zip}}, {52, {country}}},
             {F::Region, F::State, F::Street, F::City, F::ZIP, F::Country}, F::City},
            {"_formatUsingStreetReturnCitySpaceStateReturnRegionReturnCountryReturnZIP",
             {"Street\nCity State\nRegion\nCountry\nZIP"},
             // The city shares the line below the state with the region, the
             // country the ZIP's line, left of it.
             {{122, {street(40)}}, {92, {state}}, {62, {city, region}}, {32, {at(F::Country, 20, 183), at(F::ZIP, 210, 100)}}},
             {F::Street, F::State, F::City, F::Region, F::ZIP, F::Country}},
            {"_formatUsingStreetReturnStateReturnCityReturnZIPReturnCountry", {"Street\nState\nCity\nZIP\nCountry"},
             {{122, {street(40)}}, {92, {state}}, {62, {at(F::City, 20, 184), at(F::ZIP, 210, 100)}}, {32, {country}}}, {}},
            {"_formatUsingStreetReturnStateReturnCityReturnCountry", {"Street\nState\nCity\nCountry"},
             {{122, {street(40)}}, {92, {state}}, {62, {city}}, {32, {country}}}, {}},
            {"_formatUsingStreetReturnStateReturnCountry", {"Street\nState\nCountry"},
             {{122, {street(40)}}, {92, {state}}, {62, {country}}}, {}},
            {"_formatUsingStreetReturnStateReturnZIPSpaceCityReturnCountry",
             {"Street\nState\nZIP City\nCountry", "Street State\nZIP City\nCountry"},
             {{122, {street(20)}}, {92, {state}}, {62, {zip, city}}, {32, {country}}}, {}},
            {"_formatUsingStreetReturnCityReturnStateReturnZIPReturnCountry", {"Street\nCity\nState\nZIP\nCountry"},
             {{142, {street(20)}}, {112, {city, state}}, {82, {zip}}, {52, {country}}}, {}},
            {"_formatUsingStreetReturnCityReturnStateSpaceZIPReturnCountry", {"Street\nCity\nState ZIP\nCountry"},
             {{142, {street(20)}}, {112, {city}}, {82, {state, zip}}, {52, {country}}}, {}},
            {"_formatUsingStreetReturnCitySpaceRegionSpaceStateReturnZIPReturnCountry",
             {"Street\nCity Region State\nZIP\nCountry"},
             {{142, {street(20), city}}, {112, {region, state}}, {82, {zip}}, {52, {country}}}, {}},
        };
    }();
    return table;
}

} // namespace

std::optional<WABKAddressEditLayout> wabkAddressEditLayout(const QString &format)
{
    for (const Row &row : rows()) {
        if (!row.formats.contains(format))
            continue;
        WABKAddressEditLayout layout;
        layout.identifier = QString::fromLatin1(row.identifier);
        for (const Line &line : row.lines)
            place(layout, line);
        if (!row.loop.isEmpty())
            layout.keyLoop = row.loop;
        layout.loopBack = row.loopBack.value_or(layout.keyLoop.first());
        return layout;
    }
    return std::nullopt;
}

QStringList wabkAddressEditFormats()
{
    QStringList formats;
    for (const Row &row : rows())
        formats << row.formats;
    return formats;
}

QString wabkAddressFieldWord(WABKAddressEditField field)
{
    static const char *words[] = {"Street", "ZIP", "State", "City", "Region", "Country"};
    return QString::fromLatin1(words[int(field)]);
}

QString wabkAddressFieldKey(WABKAddressEditField field)
{
    switch (field) {
    case F::Street:
        return platform::kABAddressStreetKey;
    case F::ZIP:
        return platform::kABAddressZIPKey;
    case F::State:
        return platform::kABAddressStateKey;
    case F::City:
        return platform::kABAddressCityKey;
    case F::Region:
        return QStringLiteral("Region");
    case F::Country:
        break;
    }
    return platform::kABAddressCountryKey;
}

std::array<bool, WABKAddressEditFieldCount> wabkAddressFieldsShown(const QString &format)
{
    std::array<bool, WABKAddressEditFieldCount> shown{};
    for (int i = 0; i < WABKAddressEditFieldCount; ++i)
        shown[i] = format.contains(wabkAddressFieldWord(F(i)));
    return shown;
}

QStringList wabkAutofillCandidates(const QStringList &values, const QString &text)
{
    QStringList candidates;
    QSet<QString> seen;
    for (const QString &value : values) {
        if (value.isEmpty() || value == text || !value.startsWith(text, Qt::CaseSensitive) || seen.contains(value))
            continue;
        seen.insert(value);
        candidates << value;
    }
    wabkSortCaseInsensitive(candidates);
    return candidates;
}
