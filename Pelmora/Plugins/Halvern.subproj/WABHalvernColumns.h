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
// The name of the picture a column's header shows ("flagged_header.tiff",
// ...); empty for the columns titled by text only.
QString headerImageName(const QString &identifier);
// What "Reset to defaults" keeps of the shown columns.
QStringList resetToDefaults(const QStringList &shown);

// The sort a click on the column's header starts: by the value the column
// shows (the attendees by their number); none for the columns whose
// picture stands for no value (alarms, comments, type).
std::optional<platform::SortDescriptor> sortDescriptorForColumn(const QString &identifier);
// The column whose value sorts first; empty when no column does.
QString columnSortedBy(const QList<platform::SortDescriptor> &descriptors);
// A first launch sorts by title ignoring case, then by unique id.
QList<platform::SortDescriptor> defaultSortDescriptors();
// The sort kept at quit and read at the next start, without the number of
// attendees and the duration, which are worked out in memory. Nothing kept
// gives the default sort.
QVariant storedSortDescriptors(const QList<platform::SortDescriptor> &descriptors);
QList<platform::SortDescriptor> sortDescriptors(const QVariant &stored);

} // namespace WABHalvernColumns
