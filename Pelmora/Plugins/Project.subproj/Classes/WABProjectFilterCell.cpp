#include "WABProjectFilterCell.h"

#include "WABProjectCategories.h"
#include "WABProjectLocalFilterController.h"
#include "WABProjectLocalModel.h"

#include "WABProjectGroup.h"

#include "platform/ui/ArrangedObjectsModel.h"

#include <QApplication>
#include <QPainter>

WABProjectFilterCell::WABProjectFilterCell(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QRect WABProjectFilterCell::dotRect(const QRect &row)
{
    return QRect(row.left() + 18, row.center().y() - 5, 10, 10);
}

void WABProjectFilterCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    auto *group = qobject_cast<WABProjectGroup *>(
        index.data(platform::ArrangedObjectsModel::ObjectRole).value<QObject *>());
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
    QFont font = opt.font;
    font.setPointSize(11);
    const QString name = WABProjectLocalFilterController::displayName(group);
    if (!group->isSelectable()) {
        font.setPointSize(9);
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(QColor(110, 118, 130));
        painter->drawText(row.adjusted(6, 0, -4, 0), Qt::AlignLeft | Qt::AlignBottom, name);
        painter->restore();
        return;
    }
    int textLeft = row.left() + 18;
    if (group->order() == 2) {
        const QRect dot = dotRect(row);
        const WABProjectCategories::Category category = WABProjectCategories::categoryForUniqueId(group->reference());
        if (category.isNone || !category.color.isValid()) {
            painter->setPen(QPen(QColor(140, 140, 140), 1.2));
            painter->setBrush(Qt::NoBrush);
        } else {
            painter->setPen(category.color.darker(130));
            QColor fill = category.color;
            fill.setAlphaF(0.85);
            painter->setBrush(fill);
        }
        painter->drawEllipse(QRectF(dot).adjusted(0.5, 0.5, -0.5, -0.5));
        textLeft = dot.right() + 6;
    } else if (group->order() == 0) {
        // A person is a round head, a company a square, an unknown contact a grey ring.
        const QRect mark(row.left() + 18, row.center().y() - 5, 10, 10);
        painter->setPen(Qt::NoPen);
        if (group->reference() == QLatin1String("c")) {
            painter->setBrush(QColor(120, 130, 150));
            painter->drawRect(mark.adjusted(1, 1, -1, -1));
        } else if (group->reference() == QLatin1String("p")) {
            painter->setBrush(QColor(90, 120, 170));
            painter->drawEllipse(mark);
        } else {
            painter->setPen(QPen(QColor(160, 160, 160), 1.2));
            painter->setBrush(Qt::NoBrush);
            painter->drawEllipse(QRectF(mark).adjusted(0.5, 0.5, -0.5, -0.5));
        }
        textLeft = mark.right() + 6;
    }
    painter->setFont(font);
    painter->setPen(selected ? opt.palette.color(QPalette::HighlightedText) : QColor(Qt::black));
    QRect text(textLeft, row.top(), row.right() - textLeft - 4, row.height());
    if (group->nbElements() >= 1 && group->order() == 9) {
        const QString count = QString::number(group->nbElements());
        painter->drawText(text, Qt::AlignRight | Qt::AlignVCenter, count);
        text.setRight(text.right() - QFontMetrics(font).horizontalAdvance(count) - 6);
    }
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(font).elidedText(name, Qt::ElideRight, text.width()));
    painter->restore();
}
