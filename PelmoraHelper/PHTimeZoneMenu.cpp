#include "PHTimeZoneMenu.h"

#include "PHStrings.h"

#include <QFile>
#include <QFileInfo>

namespace PHTimeZoneMenu {

namespace {

struct City
{
    const char *name;
    const char *zone;
};

struct Region
{
    const char *header;
    QList<City> cities;
};

const QList<Region> &regions()
{
    static const QList<Region> all{
        {"-- America --", {
            {"Asuncion", "America/Asuncion"}, {"Bogota", "America/Bogota"}, {"Brasilia", "Brazil/East"},
            {"Buenos Aires", "America/Buenos_Aires"}, {"Caracas", "America/Caracas"}, {"Cayenne", "America/Cayenne"},
            {"Georgetown", "America/Guyana"}, {"La Paz", "America/La_Paz"}, {"Lima", "America/Lima"},
            {"Montevideo", "America/Montevideo"}, {"Paramaribo", "America/Paramaribo"},
            {"Quito", "America/Guayaquil"}, {"Recife", "America/Recife"}, {"Rio de Janeiro", "Brazil/East"},
            {"San Juan", "America/Puerto_Rico"}, {"Santiago", "America/Santiago"},
            {"Sao Paulo", "America/Sao_Paulo"}
        }},
        {"-- Europe --", {
            {"Amsterdam", "Europe/Amsterdam"}, {"Athens", "Europe/Athens"}, {"Belgrade", "Europe/Belgrade"},
            {"Berlin", "Europe/Berlin"}, {"Brussels", "Europe/Brussels"}, {"Bucharest", "Europe/Bucharest"},
            {"Budapest", "Europe/Budapest"}, {"Cardiff", "Europe/London"}, {"Copenhagen", "Europe/Copenhagen"},
            {"Cork", "Europe/Dublin"}, {"Dublin", "Europe/Dublin"}, {"Edinburgh", "Europe/London"},
            {"Geneva", "Europe/Zurich"}, {"Helsinki", "Europe/Helsinki"}, {"Istanbul", "Asia/Istanbul"},
            {"Kiev", "Europe/Kiev"}, {"Lisbon", "Europe/Lisbon"}, {"Ljubljana", "Europe/Ljubljana"},
            {"London", "Europe/London"}, {"Madrid", "Europe/Madrid"}, {"Moscow", "Europe/Moscow"},
            {"Munich", "Europe/Berlin"}, {"Oslo", "Europe/Oslo"}, {"Paris", "Europe/Paris"},
            {"Prague", "Europe/Prague"}, {"Roma (Rome)", "Europe/Rome"}, {"Sofia", "Europe/Sofia"},
            {"St. Petersburg", "Europe/Moscow"}, {"Stockholm", "Europe/Stockholm"}, {"Vienna", "Europe/Vienna"},
            {"Volgograd", "Europe/Moscow"}, {"Warsaw", "Europe/Warsaw"}, {"Zagreb", "Europe/Zagreb"},
            {"Zurich", "Europe/Zurich"}
        }},
        {"-- Pacific --", {
            {"Guam", "Pacific/Guam"}, {"Honolulu", "Pacific/Honolulu"}, {"Nouméa", "Pacific/Noumea"},
            {"Pago Pago", "Pacific/Pago_Pago"}, {"Wellington", "Pacific/Auckland"}
        }},
        {"-- Atlantic --", {
            {"Grytviken", "Atlantic/South_Georgia"}, {"Ponta Delgada", "Atlantic/Azores"},
            {"Reykjavik", "Atlantic/Reykjavik"}
        }},
        {"-- Africa --", {
            {"Accra", "Africa/Accra"}, {"Addis Ababa", "Africa/Addis_Ababa"}, {"Algiers", "Africa/Algiers"},
            {"Asmera", "Africa/Asmera"}, {"Bamako", "Africa/Bamako"}, {"Bangui", "Africa/Bangui"},
            {"Cairo", "Africa/Cairo"}, {"Cape Town", "Africa/Johannesburg"}, {"Conakry", "Africa/Conakry"},
            {"Dakar", "Africa/Dakar"}, {"Dar es Salaam", "Africa/Dar_es_Salaam"}, {"Djibouti", "Africa/Djibouti"},
            {"Douala", "Africa/Douala"}, {"Freetown", "Africa/Freetown"}, {"Harare", "Africa/Harare"},
            {"Kampala", "Africa/Kampala"}, {"Khartoum", "Africa/Khartoum"}, {"Kinshasa", "Africa/Kinshasa"},
            {"Lagos", "Africa/Lagos"}, {"Luanda", "Africa/Luanda"}, {"Lusaka", "Africa/Lusaka"},
            {"Maputo", "Africa/Maputo"}, {"Mogadishu", "Africa/Mogadishu"}, {"Monrovia", "Africa/Monrovia"},
            {"Nairobi", "Africa/Nairobi"}, {"Ndjamena", "Africa/Ndjamena"}, {"Nouakchott", "Africa/Nouakchott"},
            {"Ouagadougou", "Africa/Ouagadougou"}, {"Rabat", "Africa/Rabat"}, {"Tripoli", "Africa/Tripoli"},
            {"Tunis", "Africa/Tunis"}
        }},
        {"-- North/America --", {
            {"Adak", "America/Adak"}, {"Anchorage", "America/Anchorage"}, {"Atlanta", "US/Eastern"},
            {"Austin", "US/Central"}, {"Boston", "US/Eastern"}, {"Calgary", "Canada/Mountain"},
            {"Chicago", "America/Chicago"}, {"Columbus", "US/Eastern"}, {"Cupertino", "US/Pacific"},
            {"Dallas", "US/Central"}, {"Denver", "America/Denver"}, {"Detroit", "America/Detroit"},
            {"Guatemala", "America/Guatemala"}, {"Halifax", "Canada/Atlantic"}, {"Havana", "America/Havana"},
            {"Indianapolis", "America/Indianapolis"}, {"Knoxville", "US/Eastern"},
            {"Los Angeles", "America/Los_Angeles"}, {"Managua", "America/Managua"}, {"Manchester", "US/Eastern"},
            {"Memphis", "US/Central"}, {"Mexico City", "America/Mexico_City"}, {"Miami", "US/Eastern"},
            {"Minneapolis", "US/Central"}, {"Montréal", "America/Montreal"}, {"New York", "America/New_York"},
            {"Nuuk", "America/Godthab"}, {"Ottawa", "Canada/Eastern"}, {"Panama", "America/Panama"},
            {"Philadelphia", "US/Eastern"}, {"Phoenix", "America/Phoenix"},
            {"Port-au-Prince", "America/Port-au-Prince"}, {"Portland", "US/Pacific"},
            {"Regina", "Canada/Saskatchewan"}, {"Salt Lake City", "US/Mountain"}, {"San Diego", "US/Pacific"},
            {"San Francisco", "US/Pacific"}, {"San José", "America/Costa_Rica"},
            {"San Salvador", "America/El_Salvador"}, {"Santo Domingo", "America/Santo_Domingo"},
            {"Seattle", "US/Pacific"}, {"St. John's", "Canada/Newfoundland"}, {"St. Louis", "US/Central"},
            {"Tegucigalpa", "America/Tegucigalpa"}, {"Toronto", "Canada/Eastern"},
            {"Vancouver", "America/Vancouver"}, {"Washington, D.C.", "US/Eastern"}, {"Winnipeg", "America/Winnipeg"}
        }},
    };
    return all;
}

// The computer's own zone, as the system is set (not a zone given to this
// process): the link /etc/localtime points through, else /etc/timezone.
QTimeZone computerTimeZone()
{
    const QString target = QFileInfo(QStringLiteral("/etc/localtime")).symLinkTarget();
    const qsizetype at = target.indexOf(QLatin1String("zoneinfo/"));
    if (at >= 0) {
        const QTimeZone zone(target.mid(at + 9).toUtf8());
        if (zone.isValid())
            return zone;
    }
    QFile named(QStringLiteral("/etc/timezone"));
    if (named.open(QIODevice::ReadOnly)) {
        const QTimeZone zone(named.readAll().trimmed());
        if (zone.isValid())
            return zone;
    }
    return QTimeZone::systemTimeZone();
}

} // namespace

QList<Item> items()
{
    QList<Item> list{{PHLocalized("Computer Time Zone"), QString::fromLatin1(computerZone)},
                     {PHLocalized("Pelmora Time Zone"), QString::fromLatin1(pelmoraZone)}};
    for (const Region &region : regions()) {
        list.append({PHLocalized(region.header), {}});
        for (const City &city : region.cities)
            list.append({PHLocalized(city.name), QString::fromLatin1(city.zone)});
    }
    return list;
}

std::optional<QTimeZone> zoneFor(const QString &zone)
{
    if (zone.isEmpty())
        return std::nullopt;
    if (zone == QLatin1String(pelmoraZone))
        return QTimeZone::systemTimeZone();
    if (zone == QLatin1String(computerZone))
        return computerTimeZone();
    const QTimeZone named(zone.toUtf8());
    if (!named.isValid())
        return std::nullopt;
    return named;
}

} // namespace PHTimeZoneMenu
