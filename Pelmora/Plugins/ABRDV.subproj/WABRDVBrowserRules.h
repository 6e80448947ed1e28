#pragma once

// The decisions of the shared contacts browser, apart from its widgets: the
// details pane's width, the table's row metrics, the members of an outline
// entry in sort order, and the status line of a selection.

#include "WCKPerson.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

namespace WABRDVBrowserRules {

// The details pane's width from "3.6_ContactDetailSizeIndex": 280, 330 or
// 380 for 0, 1 or 2; 280 for anything else or nothing.
int detailsPaneWidth(const QVariant &sizeIndex);

// The table's font size (pixels) and row height from "ContactFontSizeIndex":
// "0" or none small (11/18), "1" medium (13/20), anything else large (15/24).
struct RowMetrics
{
    int pointSize;
    int rowHeight;
    bool operator==(const RowMetrics &) const = default;
};
RowMetrics rowMetrics(const QString &fontSizeIndex);

// The contacts of `sorted` whose ids are in `members`, keeping the sort
// order; the walk stops once every member is found. Members missing from
// `sorted` are left out.
QList<WCKPersonPtr> sortedMembers(const QList<WCKPersonPtr> &sorted, QSet<QString> members);

// The status line for the selection: empty without a selection or a
// search; "3 contact(s) found" with a search and no selection; "1 contact
// selected", "2 contacts selected", each after "3 contact(s) found - " while
// a search is on.
QString selectionStatusLine(qsizetype displayed, qsizetype selected, const QString &search);

// The double action from "ContactDoubleActionIndex": 0 edit, 1 open in a
// window, 2 quick edit; none for anything else.
enum class DoubleAction { None, Edit, Open, QuickEdit };
DoubleAction doubleAction(const QVariant &index);

} // namespace WABRDVBrowserRules
