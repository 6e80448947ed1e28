#pragma once

#include "WTKIChatTextCell.h"

#include <QStyledItemDelegate>

// The chat cell in Qt item views: one cell serves every row. It takes the
// row's name (display role), its picture (decoration role) and its status
// line (the role given at construction), draws the row's selection band
// and then the cell.
class WTKIChatTextCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit WTKIChatTextCellDelegate(int subtitleRole, QObject *parent = nullptr);

    const WTKIChatTextCell &cell() const { return m_cell; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // As high as a name and a status line under it (the status line starts
    // 18 points down), and at least as high as a picture of 24 points.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void prepare(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    const int m_subtitleRole;
    // Prepared for each row as it is drawn.
    mutable WTKIChatTextCell m_cell;
};
