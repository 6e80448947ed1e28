#include "WABGroupRowDelegate.h"

#include "WABFilterRowArtwork.h"
#include "WABListDisplay.h"
#include "WABNodeListModel.h"
#include "WABSourceListDelegate.h"

#include "WFKColorAdditions.h"
#include "WTKButtonCellBase.h"

#include <QPainter>

WABGroupRowDelegate::WABGroupRowDelegate(QObject *parent)
    : WTKImageTextCellDelegate(parent)
{
    WTKImageTextCell &shared = cell();
    shared.setDrawPatternBackground(true);
    shared.setFont(WTKButtonCellBase::systemFont(11));
    shared.setBoldFont(WTKButtonCellBase::systemFont(11, true));
    WABFilterRowArtwork::setFindButtonImages(shared);
    setWillDisplayCell([](WTKImageTextCell &row, const QModelIndex &index) {
        const bool header = index.data(WABNodeListModel::HeaderRole).toBool();
        // The outline indents its levels itself.
        row.setTabulationWidth(0);
        row.setFont(WTKButtonCellBase::systemFont(11, header));
        const bool highlighted = !header && index.data(WABNodeListModel::HighlightRole).toBool();
        row.setDrawBezierBackground(highlighted);
        row.setSelectedBgColor(highlighted ? QColor(Qt::yellow) : QColor());
        row.setGroupPattern(header);
        row.setTopAligned(header);
        if (header) {
            row.setDeltaTopAlignment(index.data(WABNodeListModel::FirstRowRole).toBool() ? 5 : 10);
            row.setTextColor(WFKColorAdditions::groupTextColor());
            row.setImage({});
            row.setSecondPartTitle({});
            row.setShowActionCell(false);
            return;
        }
        row.setTextColor(Qt::black);
        const int count = index.data(WABNodeListModel::NumberRole).toInt();
        row.setSecondPartTitle(count > 0 ? QString::number(count) : QString());
        row.setImage(rowImage(index.data(WABNodeListModel::ImageRole).toString(),
                              index.data(WABNodeListModel::CategoryColorRole).value<QColor>()));
        row.setShowActionCell(index.data(WABNodeListModel::SearchMarkRole).toBool());
    });
}

QImage WABGroupRowDelegate::rowImage(const QString &name, const QColor &categoryColor)
{
    const QImage icon = WABSourceListDelegate::iconImage(name, QColor());
    // The dot fills the 9-point square at the icon's lower right, at the
    // colour's alpha as the model gives it (0.7 for a group or a category,
    // the colour's own for an enterprise group), under the toolkit's gloss.
    if (!categoryColor.isValid() || icon.isNull())
        return icon;
    return WABListDisplay::dotOnImage(icon, categoryColor, QRectF(7, 7, 9, 9));
}

void WABGroupRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A row coloured by its group's category lies on that colour.
    if (const QVariant background = index.data(Qt::BackgroundRole); background.typeId() == QMetaType::QColor)
        painter->fillRect(option.rect, background.value<QColor>());
    WTKImageTextCellDelegate::paint(painter, option, index);
}

QSize WABGroupRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool header = index.data(WABNodeListModel::HeaderRole).toBool();
    const bool first = index.data(WABNodeListModel::FirstRowRole).toBool();
    return {WTKImageTextCellDelegate::sizeHint(option, index).width(), header && !first ? 24 : 20};
}
