#pragma once

#include <QImage>
#include <QStyledItemDelegate>

// A browser cell with a small icon left of its title. The cell keeps its
// own 16 x 16 copy of the icon; without an icon it draws as the plain cell.
class WTKBrowserImageTextCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setIconImage(const QImage &image);
    QImage iconImage() const { return m_iconImage; }

    // The icon column (6 + icon width) and the icon's rectangle in a cell frame.
    static QRectF iconColumnRect(const QRectF &frame, const QSize &icon);
    static QRectF iconRect(const QRectF &frame, const QSize &icon);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QImage m_iconImage;
};
