#pragma once

#include <QString>

#include <functional>

class QTableView;
class WBRKCalendarElement;
class WBRKEvent;

// The action button an occurrence's title carries in an event list (drawn
// by WABListCellPainter::drawActionButton): a press on it opens the
// occurrence's series.
namespace WABSourceButtons {

// Watches the presses on the list's viewport. `columnAt` names the column
// of a model column (the title is "summary"), `eventAt` gives the event of
// a row, `openSource` is given the series of a pressed occurrence. The
// press is taken only on the button of an occurrence's title.
void watch(QTableView *table, std::function<QString(int column)> columnAt, std::function<WBRKEvent *(int row)> eventAt,
           std::function<void(WBRKEvent *source)> openSource);
// The same for any list of dated records whose title column is named
// `titleColumn` (a task list's "TASK_TITLE"): `openSource` is given the
// source of a pressed occurrence.
void watch(QTableView *table, std::function<QString(int column)> columnAt,
           std::function<WBRKCalendarElement *(int row)> recordAt,
           std::function<void(WBRKCalendarElement *source)> openSource, const QString &titleColumn);

} // namespace WABSourceButtons
