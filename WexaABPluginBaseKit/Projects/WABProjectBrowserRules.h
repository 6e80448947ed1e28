#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class WABProject;
struct WABListCellLook;

// The decisions of the project browser's list, as plain functions.
namespace WABProjectBrowserRules {

// Only "priority" and "status" are edited in place.
bool isEditableColumn(const QString &identifier);
// Type select is off in columns of codes, dates, marks and categories.
bool allowsTypeSelect(const QString &identifier);

// Text sizes (pixels) of a row size code: the size every list of the
// modules takes for it (WABListRowSize) and the bold title's: 12 for the
// small size, 13 for the middle one, 14 for the large one; rows are always
// 32 high, for the title and the process below it.
struct RowFonts
{
    int regularSize;
    int boldSize;
};
RowFonts rowFonts(const QString &sizeCode);
constexpr int kRowHeight = 32;

// The date shown in the "dtstart", "dtend" and "completedDate" cells:
// "Today", "Tomorrow", "Yesterday" or the short date, without the time;
// empty for no date.
bool isDateColumn(const QString &identifier);
QString dateCellTitle(const QDateTime &date);
QString dateCellTitle(const QDateTime &date, const QDateTime &now);

// What the list's cell of a project shows in the columns the browser draws
// itself: the date title of the date columns, the note picture
// ("HasNote.tiff") of "hasNote" for a project with a note. Other columns
// answer an empty look: they show the list's own value.
WABListCellLook cellLook(const WABProject *project, const QString &identifier, const QDateTime &now);
// The bold "summary" column and the pictured "hasNote" column are drawn by
// the browser too.
bool isDrawnColumn(const QString &identifier);

} // namespace WABProjectBrowserRules
