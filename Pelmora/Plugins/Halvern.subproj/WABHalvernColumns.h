#pragma once

#include "WABTableColumns.h"

// The columns of the shared events table and their saved layout: which
// columns show, in which order and how wide.
namespace WABHalvernColumns {

using Column = WABTableColumns::Column;
using Shown = WABTableColumns::Shown;

// The twelve columns, in the order they are made.
const QList<Column> &all();
const Column *column(const QString &identifier);
// Shown when nothing is stored.
QStringList defaultIdentifiers();

// The columns to show from the stored list and widths: the stored order
// when a list is stored (unknown identifiers skipped), the defaults
// otherwise; a stored width sizes the column at its index.
QList<Shown> arrange(const QVariant &storedIdentifiers, const QVariant &storedWidths);
// What "Reset to defaults" keeps of the shown columns.
QStringList resetToDefaults(const QStringList &shown);

} // namespace WABHalvernColumns
