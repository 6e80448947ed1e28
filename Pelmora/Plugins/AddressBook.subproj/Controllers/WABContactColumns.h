#pragma once

// The columns of the contact table: the fixed set with titles and widths,
// the custom-field columns, the value of a cell, the restore of the saved
// visible columns, the reset to defaults and the type-select search.

#include "WCKPerson.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace WABContactColumns {

struct Column
{
    QString identifier;
    QString title;
    int minWidth = 90;
    int width = -1; // -1: the table's default width
    int maxWidth = 250;
};

// A width kept within the column's least and most.
int clampedWidth(const Column &column, int width);

// The fixed columns, in their order.
const QList<Column> &fixedColumns();
// The picture a column's header shows for a title (WABHeaderArtwork's
// name): the type flag, the chat status and the comments; empty for the
// titled columns.
QString headerImageName(const QString &identifier);
// The column of a custom field label ("Primary" titled "Primary Custom Field").
Column customFieldColumn(const QString &label);
// Identifier of a custom field column: the custom field key, ":" and the label.
QString customFieldIdentifier(const QString &label);
// The custom field labels of the label store and of every person, sorted
// case-insensitively, "Primary" first when the list is not empty.
QStringList customFieldLabels(const QStringList &storedLabels, const QList<WCKPersonPtr> &people);
// The same of the labels the people hold, as peopleCustomFieldLabels()
// gathers them (on any thread: each person is read under its lock).
QStringList customFieldLabels(const QStringList &storedLabels, QSet<QString> peopleLabels);
QSet<QString> peopleCustomFieldLabels(const QList<WCKPersonPtr> &people);

// The registered visible columns.
QStringList defaultVisibleColumns();

// The value a cell shows, as text (images and stars are drawn from other roles).
// The phone formatter, when given, formats the primary phone number.
using CategoryName = std::function<QString(const QString &categoryId)>;
QVariant cellValue(const WCKPerson &person, const QString &identifier, const CategoryName &categoryName = {},
                   const std::function<QString(const QString &)> &phoneFormatter = {});

// Restore of the visible columns: for each saved identifier the table holds,
// in saved order, its width when the widths list has one at the saved index.
// Unknown identifiers are skipped (their width goes to no other column).
struct Visible
{
    QString identifier;
    std::optional<double> width;
};
QList<Visible> restoreVisible(const QStringList &saved, const QVariantList &widths, const QStringList &available);

// The columns kept by a reset, in the given order.
QStringList resetToDefaults(const QStringList &columns);
// Only the Type column cannot be hidden.
bool columnCanHide(const QString &identifier);
// Whether a column writes its text in the primary category's colour while
// the lists colour text by category: not the Type column, the Category
// column (its picture shows the category) nor the modification date, which
// stay black.
bool columnTakesCategoryTextColor(const QString &identifier);

// Whether typing searches the sort column.
bool typeSelectAllowed(const QString &sortColumn);
// The row type-select lands on, -1 for none: from the selected row, forward
// when the selected text sorts before the typed one in the list's direction,
// backward otherwise.
int typeSelectRow(const QStringList &rowTexts, int selectedRow, const QString &typed, qint64 sortingOrder);

} // namespace WABContactColumns
