#include "WABComCenterResultDelegate.h"

#include "WABComCenterArtwork.h"
#include "WABComCenterLayout.h"
#include "WABComCenterResultsModel.h"

#include "WCMKCoreRecord.h"
#include "WCMKKindArtwork.h"

#include "WFKDateFormatter.h"
#include "WFKRelativeDateFormatter.h"

#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QDateTime>
#include <QPainter>

QRect WABComCenterResultDelegate::iconRect(const QRect &cell)
{
    return QRect(cell.left() + 3, cell.top() + (cell.height() - 16) / 2, 16, 16);
}

QRect WABComCenterResultDelegate::categoryDotRect(const QRect &icon)
{
    return QRect(icon.topLeft(), QSize(7, 7));
}

QRect WABComCenterResultDelegate::readMarkRect(const QRect &cell)
{
    return QRect(cell.center().x() - 3, cell.center().y() - 3, 8, 8);
}

QRect WABComCenterResultDelegate::actionButtonRect(const QRect &cell)
{
    return QRect(cell.right() - 4 - 13, cell.top() + (cell.height() - 14) / 2, 14, 14);
}

QRect WABComCenterResultDelegate::openButtonRect(const QRect &cell, bool expandable)
{
    const QRect rightmost = actionButtonRect(cell);
    return expandable ? rightmost.translated(-(rightmost.width() + 4), 0) : rightmost;
}

QStringList WABComCenterResultDelegate::dateLines(const QDateTime &date, double columnWidth, const QDateTime &now)
{
    if (!date.isValid())
        return {QString(), QString()};
    using Form = WABComCenterLayout::DateForm;
    const Form form = WABComCenterLayout::dateFormForWidth(columnWidth);
    if (form == Form::ShortRelativeOnly)
        return {WFKRelativeDateFormatter::noTimeAndRelativeShortDateFormatter()->stringFromDate(date, now), QString()};
    WFKRelativeDateFormatter *first = form == Form::ShortRelativeWithTime
                                          ? WFKRelativeDateFormatter::noTimeAndRelativeShortDateFormatter()
                                          : WFKRelativeDateFormatter::noTimeAndRelativeLongDateFormatter();
    return {first->stringFromDate(date, now), WFKDateFormatter::shortTimeAndNoDateFormatter()->stringFromDate(date)};
}

int WABComCenterResultDelegate::twoLineHeight(const QFontMetrics &metrics)
{
    return 2 * metrics.height() + 6;
}

QSize WABComCenterResultDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), twoLineHeight(option.fontMetrics)));
    return size;
}

void WABComCenterResultDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    painter->save();
    const QRect cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
        painter->fillRect(cell, option.palette.highlight());
    } else if (const QVariant tint = index.data(Qt::BackgroundRole); tint.canConvert<QColor>()) {
        painter->fillRect(cell, tint.value<QColor>());
    }
    QColor text = selected ? option.palette.highlightedText().color() : index.data(Qt::ForegroundRole).value<QColor>();
    if (!text.isValid())
        text = Qt::black;
    const QColor secondText = selected ? text : QColor(0x60, 0x60, 0x60);
    painter->setFont(option.font);
    const int line = option.fontMetrics.height();
    const QRect inner = cell.adjusted(4, 2, -4, -2);
    // A list of expandable rows: one line each, three when expanded, drawn
    // from the top of the row.
    const QVariant expansion = index.data(WABComCenterResultsModel::ExpandedRole);
    const bool expandable = expansion.isValid();
    const bool expanded = expansion.toBool();
    const Qt::Alignment vertical = expanded ? Qt::AlignTop : Qt::AlignVCenter;

    switch (index.column()) {
    case WABComCenterResultsModel::Direction: {
        QRect icon = iconRect(cell);
        if (expanded)
            icon.moveTop(cell.top() + 1);
        painter->drawPixmap(icon, WCMKKindArtwork::directionIcon(index.data(WABComCenterResultsModel::DirectionRole).toInt()));
        const QColor category = index.data(WABComCenterResultsModel::CategoryColorRole).value<QColor>();
        if (category.isValid() && platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("WABLabelControllerColorIcon")))
            WABComCenterArtwork::drawCategoryDot(*painter, categoryDotRect(icon), category);
        painter->setPen(text);
        painter->drawText(cell.adjusted(icon.right() - cell.left() + 4, expanded ? 1 : 0, -2, 0), vertical | Qt::AlignLeft,
                          index.data().toString());
        break;
    }
    case WABComCenterResultsModel::ReadStatus: {
        const QVariant state = index.data(WABComCenterResultsModel::ReadStateRole);
        if (state.isValid())
            WABComCenterArtwork::drawReadMark(*painter, readMarkRect(cell), WABComCenterReadState::State(state.toInt()));
        break;
    }
    case WABComCenterResultsModel::Summary: {
        QRect textArea = cell.adjusted(4, expandable && !expanded ? 0 : 2, -4, expandable && !expanded ? 0 : -2);
        // An expandable row always shows its info button at the right; an
        // openable record offers the button that opens it (left of the
        // info button where there is one).
        if (expandable) {
            const QRect info = actionButtonRect(cell);
            WABComCenterArtwork::drawInfoButton(*painter, info, selected);
            textArea.setRight(info.left() - 4);
        }
        if (index.data(WABComCenterResultsModel::OpenableRole).toBool()) {
            const QRect button = openButtonRect(cell, expandable);
            WABComCenterArtwork::drawActionButton(*painter, button, selected);
            textArea.setRight(button.left() - 4);
        }
        painter->setPen(text);
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        const QString first = QFontMetrics(bold).elidedText(index.data().toString(), Qt::ElideRight, textArea.width());
        if (expandable && !expanded) {
            painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, first);
            break;
        }
        painter->drawText(QRect(textArea.left(), textArea.top(), textArea.width(), line), Qt::AlignLeft | Qt::AlignVCenter, first);
        painter->setFont(option.font);
        painter->setPen(secondText);
        const QString second = option.fontMetrics.elidedText(
            index.data(WABComCenterResultsModel::SecondLineRole).toString(), Qt::ElideRight, textArea.width());
        painter->drawText(QRect(textArea.left(), textArea.top() + line, textArea.width(), line), Qt::AlignLeft | Qt::AlignVCenter, second);
        if (expanded) {
            const QString third = option.fontMetrics.elidedText(
                index.data(WABComCenterResultsModel::ThirdLineRole).toString(), Qt::ElideRight, textArea.width());
            painter->drawText(QRect(textArea.left(), textArea.top() + 2 * line, textArea.width(), line),
                              Qt::AlignLeft | Qt::AlignVCenter, third);
        }
        break;
    }
    case WABComCenterResultsModel::Date: {
        const QStringList lines = dateLines(index.data(WABComCenterResultsModel::DateRole).toDateTime(), cell.width(),
                                            QDateTime::currentDateTime());
        painter->setPen(text);
        if (expandable && !expanded) {
            painter->drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, lines.value(0));
        } else if (lines.value(1).isEmpty()) {
            painter->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, lines.value(0));
        } else {
            // Both lines of the date take the row's text colour.
            painter->drawText(QRect(inner.left(), inner.top(), inner.width(), line), Qt::AlignLeft | Qt::AlignVCenter, lines.value(0));
            painter->drawText(QRect(inner.left(), inner.top() + line, inner.width(), line), Qt::AlignLeft | Qt::AlignVCenter, lines.value(1));
        }
        break;
    }
    case WABComCenterResultsModel::HasNote: {
        auto *model = qobject_cast<const WABComCenterResultsModel *>(index.model());
        if (model && model->recordAt(index.row()) && model->recordAt(index.row())->hasNote())
            WABComCenterArtwork::drawNoteMark(*painter, readMarkRect(cell).adjusted(-2, -2, 2, 2));
        break;
    }
    default:
        painter->setPen(text);
        painter->drawText(inner, Qt::AlignLeft | vertical,
                          option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, inner.width()));
        break;
    }
    painter->restore();
}
