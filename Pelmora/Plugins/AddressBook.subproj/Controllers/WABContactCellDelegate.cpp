#include "WABContactCellDelegate.h"

#include "WABContactTableModel.h"
#include "WABInstantMessagingController.h"
#include "WABSourceListDelegate.h"
#include "WABAppearanceView.h"

#include "WCKGlobals.h"
#include "WTKButtonCellBase.h"
#include "WTKStarSliderCell.h"
#include "WTKTableHeaderPopUpButton.h"

#include "Pelmora/Controllers/WABStringTables.h"

#include "platform/addressbook/ABGlobals.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace {

// The marks of a cell drawn once into a pixmap and then copied: every row
// of a list shows one of a few star ratings and kinds of card, and a shape
// filled with antialiasing costs many times the copy. The key holds what the
// mark shows; the cell's size and the place of its centre in it (a cell
// partly above the view rounds its centre otherwise) complete it.
struct MarkKey
{
    int kind = 0; // 0: stars, 1: type icon
    int value = 0;
    QRgb color = 0;
    QSize size;
    QPoint center;
    qreal ratio = 1;
    bool operator==(const MarkKey &) const = default;
};

size_t qHash(const MarkKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.kind, key.value, key.color, key.size.width(), key.size.height(), key.center.x(),
                      key.center.y(), key.ratio);
}

template<class Draw>
void drawMark(QPainter *painter, const QRect &cell, MarkKey key, Draw draw)
{
    static QHash<MarkKey, QPixmap> marks;
    key.size = cell.size();
    key.center = cell.center() - cell.topLeft();
    key.ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    auto found = marks.constFind(key);
    if (found == marks.constEnd()) {
        // Columns resized step by step make new sizes: what is kept stays small.
        if (marks.size() >= 256)
            marks.clear();
        QPixmap pixmap(key.size * key.ratio);
        pixmap.setDevicePixelRatio(key.ratio);
        pixmap.fill(Qt::transparent);
        QPainter into(&pixmap);
        draw(&into, QRect(QPoint(0, 0), key.size));
        into.end();
        found = marks.insert(key, pixmap);
    }
    painter->drawPixmap(cell.topLeft(), *found);
}

} // namespace

std::optional<int> WABContactCellDelegate::ratingAt(int x, int cellWidth)
{
    // The star cell's bar, 65 points centred in the cell: left of it 0,
    // right of it 5; nothing outside the cell.
    if (x < 0 || x >= cellWidth)
        return std::nullopt;
    return wtkSliderValueAtX(x, QRectF(0, 0, cellWidth, 1));
}

void WABContactCellDelegate::drawStars(QPainter *painter, const QRect &cell, int rating, bool)
{
    // The toolkit's star slider cell draws every row, with the row's rating
    // (a selected row shows the same pictures on its band).
    static WTKStarSliderCell stars;
    stars.setObjectValue(qBound(0, rating, 5));
    WTKSliderDrawContext context;
    context.flipped = true;
    painter->save();
    stars.draw(*painter, QRectF(cell), context);
    painter->restore();
}

QImage WABContactCellDelegate::typeIcon(int kind, const QColor &category)
{
    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    const QRectF rect(0, 0, 16, 16);
    QPainter painter(&icon);
    if (kind == 1) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(70, 80, 100), 1));
        painter.setBrush(QColor(150, 160, 180));
        painter.drawRect(rect.adjusted(3, 2, -3, 0));
        painter.setBrush(QColor(235, 240, 250));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 2; ++col)
                painter.drawRect(QRectF(rect.left() + 5 + col * 4, rect.top() + 4 + row * 4, 2, 2));
    } else {
        WABSourceListDelegate::drawIcon(&painter, rect, QStringLiteral("Person16"), QColor());
        if (kind == 2) {
            // The "me" card: a small badge.
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(60, 130, 220));
            painter.drawEllipse(QRectF(rect.left(), rect.bottom() - 6, 6, 6));
        }
    }
    painter.end();
    // The category's mark as every record list puts it on its icons: the
    // glossed 9-point dot at the lower right.
    return category.isValid() ? WABAppearanceView::labelOnImage(icon, category) : icon;
}

void WABContactCellDelegate::drawTypeIcon(QPainter *painter, const QRect &cell, int kind, const QColor &category)
{
    const int side = std::min(16, cell.height() - 2);
    const QRectF rect(cell.center().x() - side / 2.0, cell.center().y() - side / 2.0, side, side);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(rect, typeIcon(kind, category));
    painter->restore();
}

void WABContactCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString identifier = index.model()->headerData(index.column(), Qt::Horizontal,
                                                         WABContactTableModel::IdentifierRole).toString();
    const bool selected = option.state & QStyle::State_Selected;
    if (identifier == platform::kABPersonFlags || identifier == kWCKRatingProperty
        || identifier == QLatin1String("hasNote") || identifier == QLatin1String("CONTACT_STATUS")) {
        if (selected)
            painter->fillRect(option.rect, option.palette.highlight());
        else if (const QVariant background = index.data(Qt::BackgroundRole); background.isValid())
            painter->fillRect(option.rect, background.value<QColor>());
    }
    if (identifier == platform::kABPersonFlags) {
        const int kind = index.data(WABContactTableModel::PersonKindRole).toInt();
        const QColor category = index.data(WABContactTableModel::CategoryColorRole).value<QColor>();
        drawMark(painter, option.rect, {.kind = 1, .value = kind * 2 + category.isValid(), .color = category.rgba()},
                 [&](QPainter *into, const QRect &cell) { drawTypeIcon(into, cell, kind, category); });
        return;
    }
    if (identifier == kWCKRatingProperty) {
        const int rating = index.data(WABContactTableModel::RatingRole).toInt();
        drawMark(painter, option.rect, {.kind = 0, .value = rating, .color = selected},
                 [&](QPainter *into, const QRect &cell) { drawStars(into, cell, rating, selected); });
        return;
    }
    if (identifier == QLatin1String("hasNote")) {
        if (index.data(WABContactTableModel::HasNoteRole).toBool()) {
            painter->save();
            const QRectF note(option.rect.center().x() - 5, option.rect.center().y() - 6, 10, 12);
            painter->setPen(QPen(selected ? Qt::white : QColor(120, 110, 60), 1));
            painter->setBrush(selected ? QColor(255, 255, 255, 60) : QColor(255, 240, 150));
            painter->drawRect(note);
            painter->drawLine(QPointF(note.left() + 2, note.top() + 4), QPointF(note.right() - 2, note.top() + 4));
            painter->drawLine(QPointF(note.left() + 2, note.top() + 7), QPointF(note.right() - 2, note.top() + 7));
            painter->restore();
        }
        return;
    }
    if (identifier == QLatin1String("CONTACT_STATUS")) {
        // Presence: nothing for a contact connected nowhere.
        const auto *model = qobject_cast<const WABContactTableModel *>(index.model());
        const WCKPersonPtr person = model ? model->personAtRow(index.row()) : nullptr;
        const QImage image = person ? WABInstantMessagingController::sharedInstance()->statusImageForPerson(*person)
                                    : QImage();
        if (!image.isNull())
            painter->drawImage(QPointF(option.rect.center().x() - image.width() / 2.0,
                                       option.rect.center().y() - image.height() / 2.0),
                               image);
        return;
    }
    if (identifier == QLatin1String("EnterpriseGroupRole")) {
        paintRolePopUp(painter, option, index);
        return;
    }
    if (const QString second = index.data(WABContactTableModel::SecondPartRole).toString(); !second.isEmpty()) {
        paintWithSecondPart(painter, option, index, second);
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

void WABContactCellDelegate::paintWithSecondPart(QPainter *painter, const QStyleOptionViewItem &option,
                                                 const QModelIndex &index, const QString &second) const
{
    // The title at the left, cut to leave room for the second part, which
    // stands at the right end in the title's own colour.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QFontMetrics metrics(cell.font);
    constexpr int margin = 4;
    const int secondWidth = metrics.horizontalAdvance(second);
    const int titleRoom = std::max(0, cell.rect.width() - secondWidth - 3 * margin);
    cell.text = metrics.elidedText(cell.text, cell.textElideMode, titleRoom);
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);
    const bool selected = option.state & QStyle::State_Selected;
    const QVariant foreground = index.data(Qt::ForegroundRole);
    const QColor ink = selected ? cell.palette.color(QPalette::HighlightedText)
                       : foreground.canConvert<QColor>() && foreground.value<QColor>().isValid()
                           ? foreground.value<QColor>()
                           : cell.palette.color(QPalette::Text);
    painter->save();
    painter->setFont(cell.font);
    painter->setPen(ink);
    painter->drawText(cell.rect.adjusted(margin, 0, -margin, 0), Qt::AlignRight | Qt::AlignVCenter, second);
    painter->restore();
}

void WABContactCellDelegate::paintRolePopUp(QPainter *painter, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    // A borderless pop-up of the small size: the chosen role ("None" when
    // the member has none) and the pop-up's arrows at the right.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);
    const QString role = index.data(Qt::DisplayRole).toString();
    const bool selected = option.state & QStyle::State_Selected;
    const bool dark = option.palette.color(QPalette::Base).lightness() < 128;
    const QImage &arrows = WTKTableHeaderPopUpButton::popUpArrows(selected || dark);
    const QRect cell = option.rect;
    const QRect arrowsRect(cell.right() - 4 - arrows.width(), cell.center().y() - arrows.height() / 2 + 1,
                           arrows.width(), arrows.height());
    const QRect text = cell.adjusted(4, 0, -(arrows.width() + 10), 0);
    painter->save();
    const QFont font = WTKButtonCellBase::systemFont(11);
    painter->setFont(font);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(font).elidedText(role.isEmpty() ? abString("None") : role, Qt::ElideRight,
                                                    text.width()));
    painter->drawImage(arrowsRect.topLeft(), arrows);
    painter->restore();
}

bool WABContactCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                         const QModelIndex &index)
{
    const QString identifier = model->headerData(index.column(), Qt::Horizontal, WABContactTableModel::IdentifierRole)
                                   .toString();
    if (identifier != kWCKRatingProperty)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    if (event->type() == QEvent::MouseButtonPress) {
        // The view hands the press over before it selects: what counts is
        // whether the row was selected before this click.
        const bool selected = view && view->selectionModel()
                              && view->selectionModel()->isRowSelected(index.row(), index.parent());
        m_pressedOnSelectedRow = selected ? QPersistentModelIndex(index) : QPersistentModelIndex();
        return false;
    }
    if (event->type() == QEvent::MouseMove) {
        // Dragged along the stars of the selected row, as a slider: the
        // rating follows the pointer (and no row is dragged).
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!(mouse->buttons() & Qt::LeftButton) || !m_pressedOnSelectedRow.isValid() || m_pressedOnSelectedRow != index)
            return false;
        const std::optional<int> rating
            = ratingAt(int(mouse->position().x()) - option.rect.left(), option.rect.width());
        if (rating && index.data(WABContactTableModel::RatingRole).toInt() != *rating)
            model->setData(index, *rating, Qt::EditRole);
        return true;
    }
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // A click on the stars of a row that is not selected only selects it.
    const bool wasSelected = m_pressedOnSelectedRow.isValid() && m_pressedOnSelectedRow == index;
    m_pressedOnSelectedRow = QPersistentModelIndex();
    if (!wasSelected)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const std::optional<int> rating = ratingAt(int(mouse->position().x()) - option.rect.left(), option.rect.width());
    if (!rating)
        return false;
    model->setData(index, *rating, Qt::EditRole);
    return true;
}
