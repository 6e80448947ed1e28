#pragma once

#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

// The clock's time-zone menu: the computer's zone, Pelmora's zone, then six
// regions, each a header followed by its cities (a city's zone by its IANA
// name, some of them legacy aliases).
namespace PHTimeZoneMenu {

// What the first two items stand for.
inline constexpr const char *computerZone = "CMP_TZ";
inline constexpr const char *pelmoraZone = "PLM_TZ";
// Where the choice is kept (the helper's defaults); Pelmora's zone without one.
inline constexpr const char *defaultsKey = "3.2_SunslateTimeZone";

struct Item
{
    QString title;
    QString zone; // empty: a region's header, which names no zone
};

QList<Item> items();

// The zone an item stands for: Pelmora's (the process's) zone, the
// computer's, or the named one. Nothing for a header or for a name this
// system does not know: the clock then keeps the zone it shows.
std::optional<QTimeZone> zoneFor(const QString &zone);

} // namespace PHTimeZoneMenu
