#pragma once

#include <QColor>

class QObject;

// The background of a row of a record table that takes no colour of its
// own: white, or on odd rows the table's alternate colour when the
// appearance preferences tint alternate rows.
QColor WABPlainRowBackground(const QObject *table, int row);
