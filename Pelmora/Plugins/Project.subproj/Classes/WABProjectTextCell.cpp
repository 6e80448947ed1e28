#include "WABProjectTextCell.h"

#include "WABProjectArtwork.h"
#include "WABProjectListModel.h"
#include "WABProjectListRules.h"

#include "WABListCellPainter.h"
#include "WABProject.h"
#include "WABProjectCellDelegate.h"

#include "platform/ui/ArrangedObjectsModel.h"

#include <QApplication>
#include <QDateEdit>
#include <QSpinBox>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <cmath>

namespace {

QString identifierOf(const QModelIndex &index)
{
    const auto *model = qobject_cast<const platform::ArrangedObjectsModel *>(index.model());
    return model ? model->columnKeyPaths().value(index.column()) : QString();
}

void drawCheck(QPainter *p, const QRect &cell, int flag)
{
    const QRect box(cell.center().x() - 6, cell.center().y() - 6, 12, 12);
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(QColor(120, 120, 120), 1));
    p->setBrush(Qt::white);
    p->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    if (flag == WABProjectListRules::On) {
        p->setPen(QPen(QColor(30, 110, 40), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(box.left() + 2.5, box.center().y());
        tick.lineTo(box.left() + 5, box.bottom() - 2.5);
        tick.lineTo(box.right() - 2, box.top() + 2.5);
        p->drawPath(tick);
    } else if (flag == WABProjectListRules::Mixed) {
        p->fillRect(QRect(box.left() + 3, box.center().y() - 1, 7, 3), QColor(40, 90, 180));
    }
}

void drawStars(QPainter *p, const QRect &cell, int stars, const QColor &color)
{
    p->setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 5; ++i) {
        const QPointF c(cell.left() + 8 + i * 14, cell.center().y());
        if (i < stars) {
            p->fillPath(WABProjectArtwork::starPath(c, 2.4, 5.5), color);
        } else {
            p->setPen(Qt::NoPen);
            p->setBrush(QColor(170, 170, 170));
            p->drawEllipse(c, 1.5, 1.5);
        }
    }
}

} // namespace

WABProjectTextCell::WABProjectTextCell(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QRect WABProjectTextCell::titleRect(const QRect &cell, int lineHeight)
{
    return QRect(cell.x() + 3, cell.y() + (16 - lineHeight) / 2, cell.width() - 6, lineHeight);
}

QRect WABProjectTextCell::subTitleRect(const QRect &cell, int lineHeight)
{
    return QRect(cell.x() + 3, cell.y() + 16 + (16 - lineHeight) / 2, cell.width() - 6, lineHeight);
}

void WABProjectTextCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString identifier = identifierOf(index);
    const bool selected = opt.state & QStyle::State_Selected;
    // The selection and the row's background come from the table.
    opt.text.clear();
    opt.icon = QIcon();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const QColor rowColor = index.data(Qt::ForegroundRole).value<QColor>();
    const QColor textColor = selected ? opt.palette.color(QPalette::HighlightedText)
                                      : (rowColor.isValid() ? rowColor : QColor(Qt::black));
    painter->save();
    painter->setClipRect(option.rect);
    const QRect cell = option.rect;
    if (identifier == QLatin1String("status")) {
        drawCheck(painter, cell, index.data(WABProjectListModel::StatusFlagRole).toInt());
    } else if (identifier == QLatin1String("overdue")) {
        const QString image = index.data(WABProjectListModel::OverdueImageRole).toString();
        if (!image.isEmpty())
            painter->drawPixmap(cell.center().x() - 8, cell.center().y() - 8, WABProjectArtwork::pixmap(image, 16));
    } else if (identifier == QLatin1String("hasNote")) {
        // The browser base's note picture.
        if (!index.data(WABProjectListModel::FlagImageRole).toString().isEmpty())
            WABListCellPainter::drawImage(painter, cell, QStringLiteral("HasNote.tiff"));
    } else if (identifier == QLatin1String("contacts")) {
        const QString image = index.data(WABProjectListModel::FlagImageRole).toString();
        if (!image.isEmpty())
            painter->drawPixmap(cell.center().x() - 8, cell.center().y() - 8, WABProjectArtwork::pixmap(image, 16));
    } else if (identifier == QLatin1String("priority")) {
        const auto *project
            = qobject_cast<WABProject *>(index.data(platform::ArrangedObjectsModel::ObjectRole).value<QObject *>());
        drawStars(painter, cell, project ? project->priority() : 0, selected ? textColor : QColor(60, 60, 60));
    } else {
        QRect text = cell;
        if (identifier == QLatin1String("primaryCategoryId")) {
            const QColor color = index.data(WABProjectListModel::CategoryColorRole).value<QColor>();
            const QRect swatch(cell.left() + 3, cell.center().y() - 5, 10, 10);
            if (color.isValid()) {
                painter->setRenderHint(QPainter::Antialiasing);
                painter->setPen(color.darker(140));
                painter->setBrush(color);
                painter->drawRoundedRect(QRectF(swatch).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
            } else {
                painter->setPen(QColor(150, 150, 150));
                painter->setBrush(Qt::NoBrush);
                painter->drawRect(QRectF(swatch).adjusted(0.5, 0.5, -0.5, -0.5));
            }
            text.setLeft(swatch.right() + 3);
        }
        const QString title = index.data(Qt::DisplayRole).toString();
        QFont font = opt.font;
        const QFontMetrics metrics(font);
        painter->setFont(font);
        painter->setPen(textColor);
        const QString subTitle = identifier == QLatin1String("summary")
            ? index.data(WABProjectListModel::SubTitleRole).toString()
            : QString();
        if (identifier == QLatin1String("summary") && cell.height() == 32) {
            // The browser base's title font for the list's row size.
            const QFont bold = WABProjectCellDelegate::titleFont(opt.widget, font);
            painter->setFont(bold);
            const QFontMetrics boldMetrics(bold);
            const QRect first = titleRect(text, boldMetrics.height());
            painter->drawText(first, Qt::AlignLeft | Qt::AlignVCenter,
                              boldMetrics.elidedText(title, Qt::ElideRight, first.width()));
            if (!subTitle.isEmpty()) {
                QFont small = font;
                small.setPointSizeF(qMax(6.0, font.pointSizeF() - 1));
                const QFontMetrics smallMetrics(small);
                painter->setFont(small);
                painter->setPen(selected ? textColor : QColor(128, 128, 128));
                const QRect second = subTitleRect(text, smallMetrics.height());
                painter->drawText(second, Qt::AlignLeft | Qt::AlignVCenter,
                                  smallMetrics.elidedText(subTitle, Qt::ElideMiddle, second.width()));
            }
        } else {
            const QRect line = text.adjusted(3, 0, -3, 0);
            painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(title, Qt::ElideRight, line.width()));
        }
    }
    painter->restore();
}

QWidget *WABProjectTextCell::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    const QString identifier = identifierOf(index);
    if (identifier == QLatin1String("dtstart")) {
        auto *date = new QDateEdit(parent);
        date->setCalendarPopup(true);
        date->setFrame(false);
        return date;
    }
    if (identifier == QLatin1String("percentComplete")) {
        auto *percent = new QSpinBox(parent);
        percent->setRange(0, 100);
        percent->setSuffix(QStringLiteral(" %"));
        percent->setFrame(false);
        return percent;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

QSize WABProjectTextCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(32);
    return size;
}
