#pragma once

#include "platform/foundation/SortDescriptor.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

class QHeaderView;
class QTableView;

// The columns of a browser's table and their saved layout: which columns
// show, in which order and how wide. Each table gives its own column list;
// the layout rules are the same for all.
namespace WABTableColumns {

struct Column
{
    QString identifier;
    QString header;      // the header text (empty: the image only)
    int minWidth = 0;
    int width = 0;       // initial width; 0: as wide as the header (a column of
                         // one width then grows to its title; see widthLimits)
    int maxWidth = 0;
    bool editable = false;
};

struct Shown
{
    QString identifier;
    std::optional<int> width; // the stored width, clamped to the column's range
};

const Column *find(const QList<Column> &columns, const QString &identifier);

// The identifier of a table's column: the one its header gives
// (WTKColumnIdentifierRole), else the key path an arranged-objects model
// shows in it; empty for neither.
QString identifierOfColumn(const QTableView &table, int column);

// The columns to show from the stored list and widths: the stored order
// when a list is stored (unknown and repeated identifiers skipped), the
// defaults otherwise; a stored width sizes the column at its index.
QList<Shown> arrange(const QList<Column> &columns, const QStringList &defaults, const QVariant &storedIdentifiers,
                     const QVariant &storedWidths);

// The shown columns without the dropped ones, in order ("Reset to defaults").
QStringList without(const QStringList &shown, const QStringList &dropped);

// The least and the greatest width of a column whose header needs
// `headerWidth` to show its title whole: its own limits, except that a
// column of one width given no first width takes the title's width where
// that is more, so that its title is never cut.
std::pair<int, int> widthLimits(const Column &column, int headerWidth);

// The width a column starts with when nothing is stored: its first width
// (twice its minimum when it has none), or the width its header needs to
// show its title whole (`headerWidth`) where that is more, never past the
// column's maximum (see widthLimits).
int initialWidth(const Column &column, int headerWidth = 0);

// Sizes the header's sections after the shown columns (the stored width,
// else the initial one); a column of one width is not resized by the user.
void applyWidths(QHeaderView *header, const QList<Column> &columns, const QList<Shown> &shown);
// What is stored at quit: the shown identifiers and their widths.
std::pair<QVariantList, QVariantList> storedLayout(const QHeaderView *header, const QStringList &identifiers);

// The same for a table whose model has every column (`modelIdentifiers`, in
// model order) and hides those not shown, so that the column menu can show
// them again: the shown columns go to the front in their order with their
// widths (the initial width when none is stored), every other one is hidden.
void applyShown(QHeaderView *header, const QList<Column> &columns, const QStringList &modelIdentifiers,
                const QList<Shown> &shown);
// The shown columns in display order and their widths.
std::pair<QVariantList, QVariantList> storedShownLayout(const QHeaderView *header, const QStringList &modelIdentifiers);

// A table's sort as it is stored (a list of key, ascending and comparison
// entries) and read back. Keys in unstored sort values worked out in memory
// and are left out both ways; an unreadable value reads as no sort.
QVariant storedSortDescriptors(const QList<platform::SortDescriptor> &descriptors, const QStringList &unstored);
// The sort after a click on a column's header: a click on the column sorted
// first turns its direction; any other column comes first, ascending, and
// its former place is dropped. A descriptor without key leaves the sort.
QList<platform::SortDescriptor> sortAfterClick(const QList<platform::SortDescriptor> &current,
                                               const platform::SortDescriptor &clicked);
QList<platform::SortDescriptor> sortDescriptors(const QVariant &stored, const QStringList &unstored);

// Holds the header's sections within their columns' limits whenever they are
// resized (by the user, a restored layout or the program); `columnAt` gives
// the column of a logical index, none for a section without limits. Sections
// of one width are fixed. The stretched last section is left to the header.
void keepWithinLimits(QHeaderView *header, std::function<std::optional<Column>(int logical)> columnAt);
// Brings every section within its column's limits at once: for after a
// change of the width a title needs, such as a sort indicator shown.
void boundSections(QHeaderView *header, const std::function<std::optional<Column>(int logical)> &columnAt);

} // namespace WABTableColumns
