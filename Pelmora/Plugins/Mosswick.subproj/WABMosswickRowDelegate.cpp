#include "WABMosswickRowDelegate.h"

#include "WABColumnIdentifiers.h"
#include "WABMosswickTableModel.h"
#include "WABListCellPainter.h"
#include "WTKCheckButtonCell.h"
#include "WTKItemTracker.h"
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

void WABMosswickRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString column = columnAt(index);
    if (column == TASK_TITLE) {
        paintTitle(painter, option, index);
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
        // A row being tracked shows the level under the mouse.
        const int level = WTKItemTracker::displayedValueIn(option.widget, index, index.data(Qt::EditRole).toInt());
        WABListCellPainter::drawPriority(painter, option.rect, *m_priorityCell, level,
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

void WABMosswickRowDelegate::paintTitle(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem text = option;
    text.font.setStrikeOut(index.data(WABMosswickTableModel::TitleStruckOutRole).toBool());
    if (index.data(WABMosswickTableModel::SourceButtonRole).toBool()) {
        // The button at the right of an occurrence's title, on the row's
        // ground; the text keeps the rest of the cell.
        paintBackground(painter, option, index);
        text.rect = WABListCellPainter::drawActionButton(painter, option.rect, option.rect,
                                                         option.state & QStyle::State_Selected);
    }
    QStyledItemDelegate::paint(painter, text, index);
}

bool WABMosswickRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                         const QModelIndex &index)
{
    const QString column = columnAt(index);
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
        // The press starts the level cell's tracking along the bar; the
        // level under the release is given to the task. The row is selected
        // by the view all the same.
        auto *view = qobject_cast<QAbstractItemView *>(const_cast<QWidget *>(option.widget));
        if (type != QEvent::MouseButtonPress || !(flags & Qt::ItemIsEditable) || !view)
            return false;
        const int before = index.data(Qt::EditRole).toInt();
        WTKItemTracker::of(view)->start(
            view, index, before,
            [](const QPointF &point, const QRectF &cell) { return wtkSliderValueAtX(point.x(), cell); },
            [](QAbstractItemView *, const QModelIndex &tracked, int level) {
                if (auto *target = const_cast<QAbstractItemModel *>(tracked.model()))
                    target->setData(tracked, level, Qt::EditRole);
            });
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
