#pragma once

#include "WABListDisplay.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>

#include <optional>

class QAbstractItemModel;

// What every cell of a list drawing reads alike: the moment and the list
// display switches. Reading them per cell asks the local zone (a file look)
// and the preferences thousands of times a drawing; a list model keeps one
// of these instead. The values are read again after a second, when the
// preferences change, and when the model resets or lays out its rows.
class WABListCellContext : public QObject
{
public:
    explicit WABListCellContext(QAbstractItemModel *model);

    // The moment in the default zone, and the display switches.
    const QDateTime &now() const { return values().now; }
    const WABListDisplaySettings &settings() const { return values().settings; }
    // Reads both again at the next cell.
    void forget() { m_values.reset(); }

private:
    struct Values
    {
        QDateTime now;
        WABListDisplaySettings settings;
    };
    const Values &values() const;

    mutable std::optional<Values> m_values;
    mutable QElapsedTimer m_age;
};
