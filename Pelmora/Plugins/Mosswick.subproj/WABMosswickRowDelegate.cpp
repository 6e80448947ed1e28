#include "WABMosswickRowDelegate.h"

#include "WABColumnIdentifiers.h"
#include "WABListCellPainter.h"
#include "WTKCheckButtonCell.h"
#include "WTKLevelSliderCell.h"

#include "platform/foundation/UserDefaults.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>

WABMosswickRowDelegate::WABMosswickRowDelegate(QStringList columns, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_columns(std::move(columns))
{
}

WABMosswickRowDelegate::~WABMosswickRowDelegate() = default;

QColor WABMosswickRowDelegate::statusBoxColor(const QColor &modelColor, int colorMode, bool selectedInFocus)
{
    if (colorMode == 0 && selectedInFocus)
        return QColor(Qt::white);
    return modelColor;
}

Qt::CheckState WABMosswickRowDelegate::nextCheckState(Qt::CheckState state, bool tristate)
{
    if (!tristate)
        return state == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    // As the item views cycle a box of three states.
    return Qt::CheckState((int(state) + 1) % 3);
}

void WABMosswickRowDelegate::paintBackground(QPainter *painter, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    // The row's ground as the style draws it for the other cells: the
    // selection, or the label colour the model gives.
    QStyleOptionViewItem ground = option;
    initStyleOption(&ground, index);
    ground.features &= ~(QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
                         | QStyleOptionViewItem::HasDisplay);
    ground.text.clear();
    ground.icon = QIcon();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : nullptr;
    if (style)
        style->drawControl(QStyle::CE_ItemViewItem, &ground, painter, widget);
}

bool WABMosswickRowDelegate::showsTitleButton(const QModelIndex &index) const
{
    return columnAt(index) == TASK_TITLE && m_titleButtonShows && m_titleButtonShows(index.row());
}

void WABMosswickRowDelegate::paintTitleWithButton(QPainter *painter, const QStyleOptionViewItem &option,
                                                  const QModelIndex &index) const
{
    paintBackground(painter, option, index);
    // The title as the style draws it, in the room the button leaves.
    QStyleOptionViewItem text = option;
    initStyleOption(&text, index);
    text.rect = WABListCellPainter::drawActionButton(painter, option.rect, option.rect, option.state & QStyle::State_Selected);
    const QWidget *widget = option.widget;
    if (QStyle *style = widget ? widget->style() : nullptr)
        style->drawControl(QStyle::CE_ItemViewItem, &text, painter, widget);
}

void WABMosswickRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString column = columnAt(index);
    if (showsTitleButton(index)) {
        paintTitleWithButton(painter, option, index);
        return;
    }
    if (column != TASK_STATUS && column != TASK_PRIORITY) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    paintBackground(painter, option, index);
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const bool focused = view && view->isActiveWindow() && view->hasFocus();
    if (column == TASK_PRIORITY) {
        if (!m_priorityCell)
            m_priorityCell = std::make_unique<WTKLevelSliderCell>();
        WABListCellPainter::drawPriority(painter, option.rect, *m_priorityCell, index.data(Qt::EditRole).toInt(),
                                         view && view->hasFocus());
        return;
    }
    const int state = index.data(Qt::CheckStateRole).toInt();
    const int flag = state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? -1 : 0;
    const int colorMode = int(platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("TaskCheckBoxButtonMode")));
    const bool selected = option.state & QStyle::State_Selected;
    const QColor color = statusBoxColor(index.data(Qt::DecorationRole).value<QColor>(), colorMode, selected && focused);
    if (!m_statusCell)
        m_statusCell = std::make_unique<WTKCheckButtonCell>();
    WABListCellPainter::drawStatusBox(painter, option.rect, *m_statusCell, flag, colorMode, color,
                                      index.flags() & Qt::ItemIsUserCheckable);
}

bool WABMosswickRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                         const QModelIndex &index)
{
    const QString column = columnAt(index);
    if (showsTitleButton(index) && m_titleButtonPressed
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton
            && WABListCellPainter::actionButtonRect(option.rect).contains(mouse->position().toPoint())) {
            m_titleButtonPressed(index.row());
            return true;
        }
    }
    if ((column != TASK_STATUS && column != TASK_PRIORITY) || !model)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
        return false;
    const Qt::ItemFlags flags = index.flags();
    if (column == TASK_PRIORITY) {
        // The press sets the level under the mouse; the row is selected
        // by the view all the same.
        if (type != QEvent::MouseButtonPress || !(flags & Qt::ItemIsEditable))
            return false;
        model->setData(index, wtkSliderValueAtX(mouse->position().x(), QRectF(option.rect)), Qt::EditRole);
        return false;
    }
    if (!(flags & Qt::ItemIsUserCheckable))
        return false;
    // The box turns at the release; the press and a double click only select.
    if (type != QEvent::MouseButtonRelease)
        return type == QEvent::MouseButtonDblClick;
    const auto state = Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
    return model->setData(index, int(nextCheckState(state, flags & Qt::ItemIsUserTristate)), Qt::CheckStateRole);
}

QWidget *WABMosswickRowDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                              const QModelIndex &index) const
{
    if (columnAt(index) == TASK_PRIORITY)
        return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
}
