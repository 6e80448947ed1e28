#include "WABTaskSourceListRowDelegate.h"

#include "platform/ui/PaletteColors.h"


#include "WABFilterRowArtwork.h"
#include "WABFilterRows.h"
#include "WBRKTodoGroup.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ArrangedObjectsModel.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

const WBRKTodoGroup *groupAt(const QModelIndex &index)
{
    return qobject_cast<WBRKTodoGroup *>(index.data(platform::ArrangedObjectsModel::ObjectRole).value<QObject *>());
}

} // namespace

WABTaskSourceListRowDelegate::WABTaskSourceListRowDelegate(RowImages images, QObject *parent)
    : WTKImageTextCellDelegate(parent)
    , m_images(std::move(images))
{
}

QImage WABTaskSourceListRowDelegate::rowImage(WABTaskSourceRows::RowImage image, const QString &key) const
{
    QImage shown = m_images ? m_images(image, key) : QImage();
    if (!shown.isNull())
        return shown;
    // The filter lists' own icons of contact rows, where the module draws none.
    using WABTaskSourceRows::RowImage;
    switch (image) {
    case RowImage::Person:
        return WABFilterRowArtwork::image(QStringLiteral("Person16"));
    case RowImage::Company:
        return WABFilterRowArtwork::image(QStringLiteral("Company16"));
    case RowImage::UnknownPerson:
        return WABFilterRowArtwork::image(QStringLiteral("unknownPerson"));
    default:
        return {};
    }
}

WABTaskSourceRows::Display WABTaskSourceListRowDelegate::displayAt(const QModelIndex &index) const
{
    const WBRKTodoGroup *group = groupAt(index);
    if (!group)
        return {};
    const bool showItems = m_countRule == WABTaskSourceRows::CountRule::OneOrMoreWhileShowItems
                           && platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("ShowItems"));
    WABTaskSourceRows::Display display =
        WABTaskSourceRows::displayFor(group->order(), group->isSelectable(), group->name(), group->reference(),
                                      WABTaskSourceRows::countText(m_countRule, group->nbElements(), showItems),
                                      !group->search().isEmpty(), m_stringsTable);
    display.rowButton = display.rowButton && m_rowButtonAction;
    if (display.heading && m_headingTexts.contains(group->order()))
        display.text = m_headingTexts.value(group->order());
    if (!display.heading && m_titles) {
        const QString title = m_titles(group);
        if (!title.isEmpty())
            display.text = title;
    }
    return display;
}

QString WABTaskSourceListRowDelegate::toolTipAt(const QModelIndex &index) const
{
    const WBRKTodoGroup *group = groupAt(index);
    return group && m_toolTips ? m_toolTips(group) : QString();
}

bool WABTaskSourceListRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                             const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!event || event->type() != QEvent::ToolTip || !m_toolTips)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString tip = toolTipAt(index);
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), tip, view);
    return true;
}

void WABTaskSourceListRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    const WBRKTodoGroup *group = groupAt(index);
    if (!group)
        return;
    const WABTaskSourceRows::Display display = displayAt(index);
    const bool selected = (option.state & QStyle::State_Selected) && !display.heading;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor selectionColor(56, 105, 187);
    if (selected) {
        QLinearGradient band(option.rect.topLeft(), option.rect.bottomLeft());
        band.setColorAt(0, QColor(104, 149, 214));
        band.setColorAt(1, selectionColor);
        painter->fillRect(option.rect, band);
    }
    QFont font = option.font;
    font.setPixelSize(11);
    QRect text = option.rect.adjusted(4, 0, -4, 0);
    if (display.heading) {
        font.setBold(true);
        painter->setFont(font);
        text.setTop(option.rect.top() + (index.row() == 0 ? 5 : 10));
        painter->setPen(Qt::white);
        painter->drawText(text.translated(0, 1), Qt::AlignLeft | Qt::AlignTop, display.text);
        painter->setPen(QColor(0x6f, 0x7a, 0x87));
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop, display.text);
        painter->restore();
        return;
    }
    text.setLeft(option.rect.left() + 16);
    // A subscription row is known by its address, the other rows by their reference.
    const QString key = display.image == WABTaskSourceRows::RowImage::Subscription ? group->refUID() : group->reference();
    const QImage image = rowImage(display.image, key);
    if (!image.isNull()) {
        painter->drawImage(QRect(text.left(), option.rect.top() + (option.rect.height() - 16) / 2, 16, 16), image);
        text.setLeft(text.left() + 20);
    }
    // The accessories at the right end; the count and the text end left of them.
    int end = option.rect.right() - 4;
    if (display.findMark) {
        const QRect mark = WABTaskSourceRows::findMarkRect(option.rect);
        painter->drawImage(mark, WABFilterRowArtwork::findImage(selected));
        end = mark.left() - 4;
    }
    if (display.rowButton) {
        const QRect button = WABTaskSourceRows::rowButtonRect(option.rect, display.findMark);
        WABFilterRowArtwork::drawRowButton(*painter, QRectF(button), selected, selectionColor);
        end = button.left() - 4;
    }
    if (display.findMark || display.rowButton)
        text.setRight(end - 4);
    if (!display.badge.isEmpty()) {
        QFont bold = font;
        bold.setBold(true);
        const int width = QFontMetrics(bold).horizontalAdvance(display.badge) + 12;
        const QRect badge(end - width, option.rect.top() + 3, width, option.rect.height() - 6);
        painter->setPen(Qt::NoPen);
        painter->setBrush(selected ? QColor(Qt::white) : QColor(140, 155, 180));
        painter->drawRoundedRect(badge, badge.height() / 2.0, badge.height() / 2.0);
        painter->setFont(bold);
        painter->setPen(selected ? selectionColor : QColor(Qt::white));
        painter->drawText(badge, Qt::AlignCenter, display.badge);
        text.setRight(badge.left() - 4);
    }
    painter->setFont(font);
    painter->setPen(selected ? QColor(Qt::white) : platform::textFor(QColor(Qt::black), option.palette));
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(font).elidedText(display.text, Qt::ElideRight, text.width()));
    painter->restore();
}

bool WABTaskSourceListRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                               const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (!press && event->type() != QEvent::MouseButtonDblClick)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    auto *mouse = static_cast<QMouseEvent *>(event);
    const WABTaskSourceRows::Display display = displayAt(index);
    if (mouse->button() != Qt::LeftButton || !display.rowButton
        || !WABTaskSourceRows::rowButtonHit(option.rect, display.findMark, mouse->position()))
        return false;
    // The second press of a double click is the button's too: it neither
    // opens the row's contact a second time nor reaches the table.
    if (press)
        m_rowButtonAction(const_cast<QWidget *>(option.widget));
    return true;
}

QSize WABTaskSourceListRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const WBRKTodoGroup *group = groupAt(index);
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(),
                 WABFilterRowHeight(group ? group->isSelectable() : true, index.row()));
}
