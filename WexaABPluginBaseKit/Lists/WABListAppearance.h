#pragma once

#include <QColor>
#include <QString>

class WTKTableView;

// The appearance preferences of the task and event lists, applied to their
// table: the text size and row height of "0", "1" or any other setting, and
// the alternating row colour (none: rows do not alternate).
void WABApplyListRowSize(WTKTableView *table, const QString &setting);
void WABApplyListAlternateColor(WTKTableView *table, const QColor &color);
