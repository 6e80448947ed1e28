#pragma once

#include <QStyledItemDelegate>

// Draws the rows of the contacts module's outlines: section headers in
// bold capitals, the icon (drawn here), the name, the count badge on a
// rounded background, a search mark on nodes that keep a search text, the
// category dot, the highlighted background and the offline marker.
class WABSourceListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit WABSourceListDelegate(int rowHeight, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The rectangle of the offline mark (the row's action button) in a row.
    static QRect actionRect(const QRect &row);
    // Draws a row's state mark in its action rectangle: the progress arc
    // while its source loads (it wins), else the offline mark. Answers the
    // right edge left for the rest of the row.
    static int drawStateMark(QPainter *painter, const QRect &row, bool progress, bool offline, bool selected);
    // The rectangle of the count badge in a row, for a count (empty for 0).
    static QRect badgeRect(const QRect &row, int count, const QFont &font);
    // Draws one of the outline icons by name into a square.
    static void drawIcon(QPainter *painter, const QRectF &rect, const QString &name, const QColor &categoryColor);

private:
    int m_rowHeight;
};
