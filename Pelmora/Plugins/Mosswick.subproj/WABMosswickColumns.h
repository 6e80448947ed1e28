#pragma once

#include "WABTableColumns.h"

// The seventeen columns of the shared tasks table (identifiers TASK_*) and
// their saved layout.
namespace WABMosswickColumns {

using Column = WABTableColumns::Column;
using Shown = WABTableColumns::Shown;

// The columns, in the order they are made.
const QList<Column> &all();
const Column *column(const QString &identifier);
// Shown when nothing is stored.
QStringList defaultIdentifiers();
// The stored order and widths, or the defaults.
QList<Shown> arrange(const QVariant &storedIdentifiers, const QVariant &storedWidths);
// What "Reset To Default" keeps of the shown columns.
QStringList resetToDefaults(const QStringList &shown);

} // namespace WABMosswickColumns
