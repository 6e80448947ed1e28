#pragma once

#include "platform/foundation/ClassRegistry.h"

#include <QAbstractButton>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <ostream>

// Stand-ins for the program's maps component and main window, registered
// under "WABMapController" and "WABController" by the tests of map searches.
class FakeMaps : public QObject
{
    Q_OBJECT
public:
    QList<QVariantMap> searched;
    Q_INVOKABLE void searchMapAddress(const QVariantMap &address) { searched << address; }
};

class FakeMainWindow : public QObject
{
    Q_OBJECT
public:
    int contactsShown = 0;
    Q_INVOKABLE void contactButtonActivated(QObject *) { ++contactsShown; }
};

// What two clicks on a location row's marker asked for: the first with the
// main window alone, the second with the maps component as well.
struct MarkerClicks
{
    int contactsShownWithoutMaps = 0;
    int contactsShown = 0;
    QList<QVariantMap> searched;
    bool operator==(const MarkerClicks &) const = default;
};

// What a marker should ask for: nothing without the maps component, then
// the contacts shown once and one search of the location as the street.
inline MarkerClicks searchedOnce(const QString &location)
{
    return {0, 1, {QVariantMap{{QStringLiteral("Street"), location}}}};
}

inline std::ostream &operator<<(std::ostream &out, const MarkerClicks &clicks)
{
    out << "contacts shown " << clicks.contactsShownWithoutMaps << " then " << clicks.contactsShown << ", searched";
    for (const QVariantMap &address : clicks.searched)
        out << " {" << QStringList(address.keys()).join(QLatin1Char(',')).toStdString() << ": "
            << address.value(QStringLiteral("Street")).toString().toStdString() << "}";
    return out;
}

inline MarkerClicks clickMarkerWithoutAndWithMaps(QAbstractButton *marker)
{
    FakeMaps maps;
    FakeMainWindow window;
    MarkerClicks clicks;
    platform::ClassRegistry::registerClass(QStringLiteral("WABController"), [&window] { return &window; });
    marker->click();
    clicks.contactsShownWithoutMaps = window.contactsShown;
    platform::ClassRegistry::registerClass(QStringLiteral("WABMapController"), [&maps] { return &maps; });
    marker->click();
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABMapController"));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABController"));
    clicks.contactsShown = window.contactsShown;
    clicks.searched = maps.searched;
    return clicks;
}
