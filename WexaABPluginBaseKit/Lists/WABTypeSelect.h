#pragma once

#include "platform/foundation/SortDescriptor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemView;
class QTableView;

// Type-select in the browsers' lists: typing selects the next row whose
// cell in the column the list is sorted by shows text that starts with what
// was typed. The text compared is the one the cell shows (a status's name,
// a formatted value), not the stored value behind it.
namespace WABTypeSelect {

// What the cells of a column show, row by row: the text the view's item
// delegate gives each cell from its value (the model's value as text when
// the delegate is not a styled one).
QStringList shownTexts(const QAbstractItemView &view, int column);

// The row type-select picks for the typed text in a table sorted by the
// descriptors: -1 without a sort, without a column for the first key, when
// that column (its identifier, else the key) is not allowed, without a
// selected row, or without a match.
int rowForTypedText(const QTableView &table, const QList<platform::SortDescriptor> &sorts, const QString &typed,
                    const std::function<bool(const QString &column)> &allowsColumn);

} // namespace WABTypeSelect
