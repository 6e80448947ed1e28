#pragma once

#include <QList>
#include <QString>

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

// The first `named` columns of a new file take the properties from position
// 2 of the menu on (a date with the default format); the others are not
// imported. `withProperty` is the kind's withProperty over its menu.
template<class Column>
QList<Column> initialColumns(int columnCount, int named, Column (*withProperty)(Column, int))
{
    QList<Column> columns;
    for (int i = 0; i < columnCount; ++i)
        columns.append(i < named ? withProperty(Column{}, 2 + i) : Column{});
    return columns;
}

// The day layouts a date column may be read in, as the format menu names
// them, written as a date pattern (d, M, y) and in the calendar-format
// notation (%d, %m, %y, %Y). The first is also the default.
struct DateLayout
{
    const char *title;
    const char *pattern;
    const char *calendarFormat;
};
inline constexpr DateLayout dateLayouts[] = {
    {"MM/DD/YY", "MM/dd/yy", "%m/%d/%y"},       {"DD/MM/YY", "dd/MM/yy", "%d/%m/%y"},
    {"MM-DD-YY", "MM-dd-yy", "%m-%d-%y"},       {"DD-MM-YY", "dd-MM-yy", "%d-%m-%y"},
    {"MM DD YY", "MM dd yy", "%m %d %y"},       {"DD MM YY", "dd MM yy", "%d %m %y"},
    {"MM/DD/YYYY", "MM/dd/yyyy", "%m/%d/%Y"},   {"DD/MM/YYYY", "dd/MM/yyyy", "%d/%m/%Y"},
    {"MM-DD-YYYY", "MM-dd-yyyy", "%m-%d-%Y"},   {"DD-MM-YYYY", "dd-MM-yyyy", "%d-%m-%Y"},
    {"MM DD YYYY", "MM dd yyyy", "%m %d %Y"},   {"DD MM YYYY", "dd MM yyyy", "%d %m %Y"},
    {"YYYYMMDD", "yyyyMMdd", "%Y%m%d"},
};

// A kind's format menu ({title, pattern, isSeparator} items): "Do not
// format", a separator, "Default" (the first layout), then each layout
// titled with `titleSuffix` after it, its pattern the layout's `written`.
template<class Item>
QList<Item> formatMenu(const char *titleSuffix, const char *DateLayout::*written)
{
    QList<Item> menu{{QStringLiteral("Do not format"), {}},
                     {{}, {}, true},
                     {QStringLiteral("Default"), QString::fromLatin1(dateLayouts[0].*written)}};
    for (const DateLayout &layout : dateLayouts)
        menu.append({QString::fromLatin1(layout.title) + QString::fromLatin1(titleSuffix),
                     QString::fromLatin1(layout.*written)});
    return menu;
}

} // namespace WABCsvColumnMenus
