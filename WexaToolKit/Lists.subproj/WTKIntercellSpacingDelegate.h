#pragma once

#include <QSize>
#include <QStyledItemDelegate>

// The rows of a one-column list drawn as a table's with an intercell
// spacing: each row is taller by the spacing's height, its picture and text
// sit inset by half the spacing on each side, and the selection still fills
// the whole row.
class WTKIntercellSpacingDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit WTKIntercellSpacingDelegate(const QSize &spacing, QObject *parent = nullptr);

    QSize spacing() const { return m_spacing; }
    // The part of a row the cell's content is drawn in: the row less half
    // the spacing on each side (the odd point goes to the right and bottom).
    static QRect cellRect(const QRect &row, const QSize &spacing);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QSize m_spacing;
};
