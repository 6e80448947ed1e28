#pragma once

#include <QList>

// The property and format menus of the task and event CSV import sheets:
// what a column holds is a position in the property menu, and a date
// column's format a position in the format menu.
namespace WABCsvColumnMenus {

// The item at a position of a menu; the empty item ("Do not import")
// outside it.
template<class Item>
Item itemAt(const QList<Item> &menu, int position)
{
    return position >= 0 && position < menu.size() ? menu.at(position) : Item{};
}

// The column after its property became the item at `position` of `menu`:
// a property that is no date drops the format, a date property without one
// gets the default.
template<class Column, class Item>
Column withProperty(Column column, int position, const QList<Item> &menu, int doNotFormat, int defaultFormat)
{
    column.property = position;
    if (!itemAt(menu, position).isDate)
        column.format = doNotFormat;
    else if (column.format == doNotFormat)
        column.format = defaultFormat;
    return column;
}

} // namespace WABCsvColumnMenus
