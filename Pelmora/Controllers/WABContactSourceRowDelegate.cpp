#include "WABContactSourceRowDelegate.h"

#include "WABNodeListModel.h"
#include "WABSourceListDelegate.h"

#include "WTKButtonCellBase.h"

#include <QPainter>

WABContactSourceRowDelegate::WABContactSourceRowDelegate(int rowHeight, QObject *buttonTarget, QObject *parent)
    : WTKImageTextCellDelegate(parent)
    , m_rowHeight(rowHeight)
{
    WTKImageTextCell &shared = cell();
    shared.setDrawPatternBackground(true);
    QFont second(QStringLiteral("Helvetica"));
    second.setBold(true);
    second.setPixelSize(11); // the toolkit's points are pixels
    shared.setSecondPartFont(second);
    const QImage normal = offlineImage(false), selected = offlineImage(true);
    shared.setRightActionButtonNormalImage(normal);
    shared.setRightActionButtonDownImage(normal);
    shared.setRightActionButtonSelectedImage(selected);
    shared.setRightActionButtonDownSelectedImage(selected);
    shared.setRightActionButtonTarget(buttonTarget);
    shared.setRightActionButtonAction("offlineButtonActivated");
    setWillDisplayCell([](WTKImageTextCell &row, const QModelIndex &index) {
        row.setFont(WTKButtonCellBase::systemFont(11));
        row.setBoldFont(WTKButtonCellBase::systemFont(11, true));
        row.setTextColor(Qt::black);
        row.setShowActionCell(false);
        // The outline indents its levels itself.
        row.setTabulationWidth(0);
        const QVariant image = index.data(WABNodeListModel::ImageRole);
        row.setImage(image.canConvert<QImage>() && !image.value<QImage>().isNull()
                         ? image.value<QImage>()
                         : WABSourceListDelegate::iconImage(image.toString(), QColor()));
        const int count = index.data(WABNodeListModel::NumberRole).toInt();
        row.setMainPartTitle(count > 0 ? index.data().toString() : QString());
        row.setSecondPartTitle(count > 0 ? QString::number(count) : QString());
        const bool progress = index.data(WABNodeListModel::ProgressRole).toBool();
        row.setShowProgressCell(progress);
        if (!progress && index.data(WABNodeListModel::OfflineRole).toBool()) {
            row.setTextColor(QColor(128, 128, 128));
            row.setShowActionCell(true);
        }
    });
}

QImage WABContactSourceRowDelegate::offlineImage(bool selected)
{
    QImage image(14, 14, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor red(220, 60, 50), white(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.setBrush(selected ? white : red);
    painter.drawEllipse(QRectF(0.5, 0.5, 13, 13));
    painter.setBrush(selected ? red : white);
    painter.drawRoundedRect(QRectF(6, 2.5, 2, 6), 1, 1);
    painter.drawEllipse(QRectF(6, 9.5, 2, 2));
    return image;
}

QSize WABContactSourceRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return {WTKImageTextCellDelegate::sizeHint(option, index).width(), m_rowHeight};
}
