#include "WABSourceListDelegate.h"

#include "platform/ui/PaletteColors.h"

#include "WABListAppearance.h"
#include "WABListDisplay.h"
#include "WABNodeListModel.h"

#include <QPainter>
#include <QPainterPath>

WABSourceListDelegate::WABSourceListDelegate(int rowHeight, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_rowHeight(rowHeight)
{
}

QSize WABSourceListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const bool header = index.data(WABNodeListModel::HeaderRole).toBool();
    const bool first = index.data(WABNodeListModel::FirstRowRole).toBool();
    size.setHeight(header && !first ? m_rowHeight + 4 : m_rowHeight);
    return size;
}

QRect WABSourceListDelegate::actionRect(const QRect &row)
{
    return QRect(row.right() - 4 - 12, row.center().y() - 6, 12, 12);
}

int WABSourceListDelegate::drawStateMark(QPainter *painter, const QRect &row, bool progress, bool offline,
                                         bool selected)
{
    if (!progress && !offline)
        return row.right() - 4;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (progress) {
        painter->setPen(QPen(selected ? Qt::white : QColor(90, 90, 90), 2));
        painter->drawArc(QRectF(actionRect(row)), 90 * 16, 270 * 16);
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(220, 60, 50));
        painter->drawEllipse(QRectF(actionRect(row)));
    }
    painter->restore();
    return row.right() - 4 - 16;
}

QRect WABSourceListDelegate::badgeRect(const QRect &row, int count, const QFont &font)
{
    if (count <= 0)
        return {};
    const QFontMetrics metrics(font);
    const int width = std::max(20, metrics.horizontalAdvance(QString::number(count)) + 10);
    const int height = std::min(row.height() - 4, metrics.height() + 2);
    return QRect(row.right() - width - 6, row.center().y() - height / 2 + 1, width, height);
}

void WABSourceListDelegate::drawIcon(QPainter *painter, const QRectF &rect, const QString &name,
                                     const QColor &categoryColor)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect.adjusted(1, 1, -1, -1);
    const QColor ink(70, 90, 130);
    if (name.contains(QLatin1String("Group")) || name == QLatin1String("smallAB")) {
        // Folder-like card stack; smart groups get a gear dot, enterprise groups a roof.
        painter->setPen(QPen(ink, 1));
        painter->setBrush(name.startsWith(QLatin1String("Smart")) ? QColor(160, 120, 220) : QColor(120, 160, 220));
        painter->drawRoundedRect(r.adjusted(0, r.height() * 0.2, 0, 0), 2, 2);
        painter->setBrush(Qt::white);
        painter->drawEllipse(QPointF(r.center().x(), r.center().y() + r.height() * 0.1), r.width() * 0.18,
                             r.width() * 0.18);
        if (name.startsWith(QLatin1String("Enter"))) {
            painter->setBrush(QColor(220, 140, 60));
            painter->drawRect(QRectF(r.left(), r.top(), r.width() * 0.4, r.height() * 0.35));
        }
    } else if (name.contains(QLatin1String("roject")) || name.contains(QLatin1String("Process"))) {
        painter->setPen(QPen(ink, 1));
        painter->setBrush(QColor(240, 190, 80));
        painter->drawRect(r.adjusted(0, r.height() * 0.25, 0, -r.height() * 0.1));
    } else if (name == QLatin1String("LastImport")) {
        painter->setPen(QPen(ink, 1.5));
        painter->drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom() - 3));
        painter->drawLine(QPointF(r.left() + 3, r.bottom() - 6), QPointF(r.center().x(), r.bottom() - 2));
        painter->drawLine(QPointF(r.right() - 3, r.bottom() - 6), QPointF(r.center().x(), r.bottom() - 2));
    } else if (name == QLatin1String("contactsNoCategory")) {
        // A person outlined only: contacts without a category.
        painter->setPen(QPen(QColor(140, 150, 170), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(QRectF(r.center().x() - r.width() * 0.2, r.top(), r.width() * 0.4, r.height() * 0.45));
        painter->drawChord(QRectF(r.left() + 1, r.center().y(), r.width() - 2, r.height()), 0, 180 * 16);
    } else if (!name.isEmpty()) {
        // A person: head and shoulders.
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(110, 130, 170));
        painter->drawEllipse(QRectF(r.center().x() - r.width() * 0.2, r.top(), r.width() * 0.4, r.height() * 0.45));
        painter->drawChord(QRectF(r.left() + 1, r.center().y(), r.width() - 2, r.height()), 0, 180 * 16);
    }
    if (categoryColor.isValid()) {
        painter->setPen(QPen(Qt::white, 1));
        painter->setBrush(categoryColor);
        painter->drawEllipse(QRectF(r.right() - 6, r.bottom() - 6, 7, 7));
    }
    painter->restore();
}

void WABSourceListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    painter->save();
    const QRect row = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const bool header = index.data(WABNodeListModel::HeaderRole).toBool();
    if (const QVariant background = index.data(Qt::BackgroundRole); background.typeId() == QMetaType::QColor)
        painter->fillRect(row, background.value<QColor>());
    if (index.data(WABNodeListModel::HighlightRole).toBool())
        painter->fillRect(row, QColor(255, 245, 140));
    if (selected)
        painter->fillRect(row, option.palette.highlight());

    // The lists' small size, in pixels (11 points came out a third larger
    // than the other lists of the window).
    QFont font = WABListTextFont(option.font, WABListRowSize().pointSize);
    if (header) {
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(QColor(110, 120, 135));
        painter->drawText(row.adjusted(6, 0, -4, -2), Qt::AlignLeft | Qt::AlignBottom, index.data().toString());
        painter->restore();
        return;
    }

    const bool offline = index.data(WABNodeListModel::OfflineRole).toBool();
    const bool progress = index.data(WABNodeListModel::ProgressRole).toBool();
    const int iconSize = std::min(16, row.height() - 4);
    const QRectF iconRect(row.left() + 4, row.center().y() - iconSize / 2.0, iconSize, iconSize);
    drawIcon(painter, iconRect, index.data(WABNodeListModel::ImageRole).toString(),
             index.data(WABNodeListModel::CategoryColorRole).value<QColor>());

    int right = row.right() - 4;
    const int count = index.data(WABNodeListModel::NumberRole).toInt();
    QFont badgeFont = font;
    badgeFont.setBold(true);
    badgeFont.setPixelSize(10);
    if (progress || offline) {
        right = drawStateMark(painter, row, progress, offline, selected);
    } else if (count > 0) {
        const QRect badge = badgeRect(QRect(row.left(), row.top(), right - row.left() + 1, row.height()), count,
                                      badgeFont);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(selected ? QColor(Qt::white) : QColor(130, 145, 175));
        painter->drawRoundedRect(badge, badge.height() / 2.0, badge.height() / 2.0);
        painter->setFont(badgeFont);
        painter->setPen(selected ? QColor(50, 100, 190) : QColor(Qt::white));
        painter->drawText(badge, Qt::AlignCenter, QString::number(count));
        right = badge.left() - 4;
    }
    if (index.data(WABNodeListModel::SearchMarkRole).toBool()) {
        // A small magnifier: the node keeps a search.
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(selected ? Qt::white : QColor(100, 100, 100), 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(QRectF(right - 12, row.center().y() - 6, 8, 8));
        painter->drawLine(QPointF(right - 5, row.center().y() + 1), QPointF(right - 1, row.center().y() + 5));
        right -= 16;
    }
    painter->setFont(font);
    painter->setPen(selected ? option.palette.highlightedText().color() : offline ? QColor(150, 150, 150) : platform::textFor(QColor(Qt::black), option.palette));
    const QRect textRect(int(iconRect.right()) + 5, row.top(), right - int(iconRect.right()) - 5, row.height());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, textRect.width()));
    painter->restore();
}
