#pragma once

#include "WABFilterRows.h"

#include <QStyledItemDelegate>

class WBRKCalendarElementGroup;

// Draws the rows of a filter list by their kind: the header in the group
// look (bold, grey, engraved, set lower), the other rows indented after
// their icon; 20 points high, a header below the first row 24.
class WABFilterRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    WABFilterRowDelegate(WABFilterKind kind, QObject *parent = nullptr);

    // What the list reads of a group row.
    static WABFilterRow rowOf(const WBRKCalendarElementGroup *group);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    WABFilterKind m_kind;
};
