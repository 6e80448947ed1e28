#include "WABProjectFilterCell.h"

#include "platform/ui/PaletteColors.h"

#include "WABProjectCategories.h"
#include "WABProjectLocalFilterController.h"
#include "WABProjectLocalModel.h"

#include "WABBrowserArtwork.h"
#include "WABFilterRowArtwork.h"
#include "WABFilterRowDelegate.h"
#include "WFKColorAdditions.h"
#include "WABListDisplay.h"
#include "WABProjectGroup.h"

#include "platform/ui/ArrangedObjectsModel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

WABProjectGroup *filterCellGroup(const QModelIndex &index)
{
    return qobject_cast<WABProjectGroup *>(index.data(platform::ArrangedObjectsModel::ObjectRole).value<QObject *>());
}

// A round grey button with a white arrow: "show this contact".
void drawContactRowButton(QPainter *painter, const QRect &rect, bool selected)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(selected ? QColor(255, 255, 255, 200) : QColor(150, 150, 150));
    painter->drawEllipse(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5));
    QPainterPath arrow;
    const QPointF c = QRectF(rect).center();
    arrow.moveTo(c.x() - 1.5, c.y() - 3);
    arrow.lineTo(c.x() + 2, c.y());
    arrow.lineTo(c.x() - 1.5, c.y() + 3);
    painter->setPen(QPen(selected ? QColor(60, 90, 150) : QColor(Qt::white), 1.6, Qt::SolidLine, Qt::RoundCap,
                         Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(arrow);
}

} // namespace

WABProjectFilterCell::WABProjectFilterCell(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QImage WABProjectFilterCell::allProjectsImage()
{
    static const QImage all
        = WABBrowserArtwork::projectImage().scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return all;
}

WABFilterRowDrawing WABProjectFilterCell::drawingAt(const QModelIndex &index) const
{
    WABProjectGroup *group = filterCellGroup(index);
    return m_drawing && group ? m_drawing(index.row(), group) : WABFilterRowDrawing();
}

QRect WABProjectFilterCell::dotRect(const QRect &row)
{
    return QRect(row.left() + 18, row.center().y() - 5, 10, 10);
}

QRect WABProjectFilterCell::buttonRect(const QRect &row)
{
    return QRect(row.right() - 17, row.center().y() - 6, 13, 13);
}

QImage WABProjectFilterCell::categoryImage(const QColor &color, bool noCategory)
{
    if (noCategory) {
        // The same picture with an empty ring where a category's dot sits.
        QImage image = allProjectsImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(120, 120, 120), 1.2));
        painter.setBrush(QColor(255, 255, 255, 220));
        painter.drawEllipse(QRectF(7.5, 7.5, 8, 8));
        return image;
    }
    // The dot in the bottom right corner, at 70 % so the picture shows
    // through, with the toolkit's gloss over it.
    return WABListDisplay::dotOnImage(allProjectsImage(), color, QRectF(7, 7, 9, 9), 0.7);
}

QRect WABProjectFilterCell::findRect(const QRect &row, bool besideRowButton)
{
    const int right = besideRowButton ? buttonRect(row).left() - 3 : row.right() - 3;
    return QRect(right - 14, row.center().y() - 7, 14, 14);
}

bool WABProjectFilterCell::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                       const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        WABProjectGroup *group = filterCellGroup(index);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const WABFilterRowLook look = drawingAt(index).look;
        const QPoint at = mouse->position().toPoint();
        // Both buttons reach the filter controller's answer to a row button.
        const bool onButton = (look.showSecondAction && buttonRect(option.rect).contains(at))
            || (look.showFindButton && findRect(option.rect, look.showSecondAction).contains(at));
        if (onButton && m_rowButtonAction && mouse->button() == Qt::LeftButton) {
            m_rowButtonAction(group);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void WABProjectFilterCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    WABProjectGroup *group = filterCellGroup(index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    if (!group)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    const bool selected = opt.state & QStyle::State_Selected;
    // The lists' small size, in pixels like the other lists' rows (11
    // points came out a third larger); the headings in the same size, bold.
    QFont font = opt.font;
    font.setPixelSize(11);
    const QString name = WABProjectLocalFilterController::displayName(group);
    const WABFilterRowDrawing drawing = drawingAt(index);
    const WABFilterRowLook &look = drawing.look;
    if (look.groupPattern) {
        // A heading: bold, in the group text colour over a white emboss,
        // its text set lower from the row's top (more below the first row).
        font.setBold(look.bold);
        painter->setFont(font);
        const QRect text = row.adjusted(6 + look.tabulationWidth, look.topAligned ? look.topOffset : 0, -4, 0);
        const Qt::Alignment align = Qt::AlignLeft | (look.topAligned ? Qt::AlignTop : Qt::AlignVCenter);
        if (!platform::isDarkPalette(opt.palette)) {
            painter->setPen(Qt::white);
            painter->drawText(text.translated(0, 1), align, name);
        }
        painter->setPen(platform::textFor(WFKColorAdditions::groupTextColor(), opt.palette));
        painter->drawText(text, align, name);
        painter->restore();
        return;
    }
    int textLeft = row.left() + 18;
    if (group->order() == 2) {
        const WABProjectCategories::Category category = WABProjectCategories::categoryForUniqueId(group->reference());
        const QRect place(row.left() + 16, row.center().y() - 8, 16, 16);
        painter->drawImage(place, categoryImage(category.color, category.isNone || !category.color.isValid()));
        textLeft = place.right() + 5;
    } else if (!drawing.image.isNull()) {
        const QRect place(row.left() + look.tabulationWidth, row.center().y() - 8, 16, 16);
        painter->drawImage(place, drawing.image);
        textLeft = place.right() + 5;
    }
    int textRight = row.right() - 4;
    if (look.showSecondAction) {
        const QRect button = buttonRect(row);
        drawContactRowButton(painter, button, selected);
        textRight = button.left() - 4;
    }
    if (look.showFindButton) {
        const QRect find = findRect(row, look.showSecondAction);
        painter->drawImage(find, WABFilterRowArtwork::findImage(selected));
        textRight = find.left() - 4;
    }
    painter->setFont(font);
    painter->setPen(selected ? opt.palette.color(QPalette::HighlightedText) : platform::textFor(QColor(Qt::black), opt.palette));
    QRect text(textLeft, row.top(), textRight - textLeft, row.height());
    if (group->nbElements() >= 1 && group->order() == 9) {
        const QString count = QString::number(group->nbElements());
        painter->drawText(text, Qt::AlignRight | Qt::AlignVCenter, count);
        text.setRight(text.right() - QFontMetrics(font).horizontalAdvance(count) - 6);
    }
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(font).elidedText(name, Qt::ElideRight, text.width()));
    painter->restore();
}
