#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QStyledItemDelegate>
#include "platform/ui/Painting.h"

// Where the template table's cell puts its parts in a frame: the icon in a
// slice of its width + 6 at the left, the status flag likewise at the right,
// and, only in a row exactly 32 high, the title line and 16 below it the
// subtitle line, 3 in from the remaining room.
struct CWTemplateTextCellLayout
{
    QRectF image;    // empty without an image
    QRectF status;   // empty without a status image
    QRectF title;    // empty unless the row is 32 high
    QRectF subtitle; // empty unless the row is 32 high
};
// Where the rename field of a row goes: the frame less the icon's width + 8
// points at the left and less 16 points of height (the title line).
QRect cwTemplateCellEditorRect(const QRect &frame, const QSizeF &imageSize);
CWTemplateTextCellLayout cwTemplateTextCellLayout(const QRectF &frame, const QSizeF &imageSize, const QSizeF &statusSize,
                                                  qreal titleHeight, qreal subtitleHeight);
// An image's size fitted into 24 x 24 with its proportions kept.
QSizeF cwTemplateCellImageSize(const QSizeF &size);

// The cell of the template table: the mode icon, the name in bold over the
// subject, and the invitation flag at the right. Selected rows draw white
// text while the table has the focus, black otherwise.
class CWTemplateTextCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    enum Role {
        SubtitleRole = Qt::UserRole + 40, // QString
        ImageRole,                        // QIcon: the mode icon
        StatusImageRole,                  // QIcon: the invitation flag (none: no flag)
    };

    using QStyledItemDelegate::QStyledItemDelegate;

    // A selected row's texts are white while the table, or the field
    // renaming one of its rows, has the keys of the active window; black
    // otherwise.
    static bool highlightedTextIsWhite(const QWidget *table);

    void setSubTitleColor(const QColor &color) { m_subTitleColor = color; }
    QColor subTitleColor() const { return m_subTitleColor; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Renaming in place: the field lies over the title line, right of the icon.
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QColor m_subTitleColor = platform::namedGray();
};
