#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The columns of the shared events table and their saved layout: which
// columns show, in which order and how wide.
namespace WABHalvernColumns {

struct Column
{
    QString identifier;
    QString header;      // the header text (empty: the image only)
    int minWidth = 0;
    int width = 0;       // initial width; 0: as wide as the header
    int maxWidth = 0;
    bool editable = false;
};

// The twelve columns, in the order they are made.
const QList<Column> &all();
const Column *column(const QString &identifier);
// Shown when nothing is stored.
QStringList defaultIdentifiers();

struct Shown
{
    QString identifier;
    std::optional<int> width; // the stored width, clamped to the column's range
};

// The columns to show from the stored list and widths: the stored order
// when a list is stored (unknown identifiers skipped), the defaults
// otherwise; a stored width sizes the column at its index.
QList<Shown> arrange(const QVariant &storedIdentifiers, const QVariant &storedWidths);
// What "Reset to defaults" keeps of the shown columns.
QStringList resetToDefaults(const QStringList &shown);

} // namespace WABHalvernColumns
