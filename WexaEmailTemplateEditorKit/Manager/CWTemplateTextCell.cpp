#include "CWTemplateTextCell.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QIcon>
#include <QPainter>

#include <cmath>

QSizeF cwTemplateCellImageSize(const QSizeF &size)
{
    if (size.isEmpty())
        return {};
    return size.scaled(QSizeF(24, 24), Qt::KeepAspectRatio);
}

CWTemplateTextCellLayout cwTemplateTextCellLayout(const QRectF &frame, const QSizeF &imageSize, const QSizeF &statusSize,
                                                  qreal titleHeight, qreal subtitleHeight)
{
    CWTemplateTextCellLayout out;
    QRectF rest = frame;
    const qreal h = frame.height();
    if (!imageSize.isEmpty()) {
        out.image = QRectF(rest.x() + 3, rest.y() + std::ceil((h - imageSize.height()) / 2), imageSize.width(),
                           imageSize.height());
        rest.setLeft(rest.left() + imageSize.width() + 6);
    }
    if (!statusSize.isEmpty()) {
        const qreal slice = statusSize.width() + 6;
        out.status = QRectF(rest.right() - slice + 3, rest.y() + std::ceil((h - statusSize.height()) / 2),
                            statusSize.width(), statusSize.height());
        rest.setRight(rest.right() - slice);
    }
    if (h == 32) {
        out.title = QRectF(rest.x() + 3, rest.y() + std::floor((16 - titleHeight) / 2), rest.width() - 6, titleHeight);
        out.subtitle = QRectF(rest.x() + 3, rest.y() + 16 + std::floor((16 - subtitleHeight) / 2), rest.width() - 6,
                              subtitleHeight);
    }
    return out;
}

bool CWTemplateTextCell::highlightedTextIsWhite(const QWidget *table)
{
    if (!table || !table->isActiveWindow())
        return false;
    // The table has the keys, itself or through the field renaming a row in it.
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == table || table->isAncestorOf(focus));
}

QRect cwTemplateCellEditorRect(const QRect &frame, const QSizeF &imageSize)
{
    // The slice is 8 points wider than the icon, so 8 points without one.
    const int slice = (imageSize.isEmpty() ? 0 : int(imageSize.width())) + 8;
    return frame.adjusted(slice, 0, 0, -16);
}

void CWTemplateTextCell::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QIcon icon = index.data(ImageRole).value<QIcon>();
    const QSizeF imageSize = icon.isNull() ? QSizeF() : cwTemplateCellImageSize(QSizeF(icon.actualSize(QSize(256, 256))));
    editor->setGeometry(cwTemplateCellEditorRect(option.rect, imageSize));
}

void CWTemplateTextCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The view's own background and highlight first.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    const QWidget *view = option.widget;
    QStyle *style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, view);

    const QIcon icon = index.data(ImageRole).value<QIcon>();
    const QIcon status = index.data(StatusImageRole).value<QIcon>();
    const QSizeF imageSize = icon.isNull() ? QSizeF() : cwTemplateCellImageSize(QSizeF(icon.actualSize(QSize(256, 256))));
    const QSizeF statusSize = status.isNull() ? QSizeF() : QSizeF(status.actualSize(QSize(16, 16)));
    QFont titleFont = option.font;
    titleFont.setBold(true);
    titleFont.setPointSize(11);
    QFont subtitleFont = option.font;
    subtitleFont.setPointSize(10);
    const CWTemplateTextCellLayout layout = cwTemplateTextCellLayout(
        option.rect, imageSize, statusSize, QFontMetricsF(titleFont).height(), QFontMetricsF(subtitleFont).height());

    painter->save();
    if (!layout.image.isEmpty())
        icon.paint(painter, layout.image.toRect());
    if (!layout.status.isEmpty())
        status.paint(painter, layout.status.toRect());
    if (!layout.title.isEmpty()) {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QColor title = selected && highlightedTextIsWhite(view) ? QColor(Qt::white) : QColor(Qt::black);
        const QColor subtitle = selected ? title : m_subTitleColor;
        painter->setFont(titleFont);
        painter->setPen(title);
        painter->drawText(layout.title, Qt::AlignLeft | Qt::AlignTop,
                          QFontMetricsF(titleFont).elidedText(index.data().toString(), Qt::ElideRight, layout.title.width()));
        const QString sub = index.data(SubtitleRole).toString();
        if (!sub.isEmpty()) {
            painter->setFont(subtitleFont);
            painter->setPen(subtitle);
            painter->drawText(layout.subtitle, Qt::AlignLeft | Qt::AlignTop,
                              QFontMetricsF(subtitleFont).elidedText(sub, Qt::ElideMiddle, layout.subtitle.width()));
        }
    }
    painter->restore();
}

QSize CWTemplateTextCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 32);
}
