#include "WABTaskRowDelegate.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABTaskValueTransformers.h"

#include "WABListDisplay.h"
#include "WBRKCalendarConstants.h"
#include "WBRKTodo.h"
#include "WTKCheckButtonCell.h"
#include "WTKTableView.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ArrangedObjectsModel.h"

#include <QHash>
#include <QPainter>

QStringList WABTaskRowDelegate::columns()
{
    return {QStringLiteral("TASK_STATUS"), QStringLiteral("TASK_TITLE"), QStringLiteral("TASK_PRIORITY"),
            QStringLiteral("TASK_DUEDATE")};
}

QString WABTaskRowDelegate::columnOf(const QModelIndex &index)
{
    // Tables show their own choice of attributes: the column is named by
    // the attribute its model shows.
    static const QHash<QString, QString> byKey{{QStringLiteral("status"), QStringLiteral("TASK_STATUS")},
                                               {QStringLiteral("summary"), QStringLiteral("TASK_TITLE")},
                                               {QStringLiteral("priority"), QStringLiteral("TASK_PRIORITY")},
                                               {QStringLiteral("due"), QStringLiteral("TASK_DUEDATE")},
                                               {QStringLiteral("completedDate"), QStringLiteral("TASK_COMPLETEDDATE")}};
    if (const auto *rows = qobject_cast<const platform::ArrangedObjectsModel *>(index.model()))
        return byKey.value(rows->columnKeyPaths().value(index.column()));
    return columns().value(index.column());
}

void WABTaskRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *task =
        qobject_cast<WBRKTodo *>(index.data(platform::ArrangedObjectsModel::ObjectRole).value<QObject *>());
    if (!task)
        return;
    const QString column = columnOf(index);
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect, selected ? QColor(56, 117, 215) : rowBackground(index.row()));
    const int status = task->status().toInt();
    if (column == QLatin1String("TASK_STATUS")) {
        const platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
        WABCategoryController *categories = WABCategoryController::sharedInstance();
        WABCategory *category = categories ? categories->categoryForUniqueId(task->primaryCategoryId()) : nullptr;
        // Tasks without a label keep the uncoloured box of the chosen style.
        const QColor tint = category && category != categories->noneCategory() ? category->color() : QColor();
        const int flag = WABTaskValueTransformers::statusFlag(
            status, int(defaults.integerForKey(QStringLiteral("3.2_TaskStatusMode"))));
        WTKCheckButtonCell cell;
        cell.setColoredButtonMode(int(defaults.integerForKey(QStringLiteral("TaskCheckBoxButtonMode"))));
        cell.setColor(tint);
        const QImage box =
            cell.imageForState(flag == 1 ? WTKOnState : flag == -1 ? WTKMixedState : WTKOffState, false);
        const QRect target(QPoint(0, 0), box.size());
        painter->drawImage(target.translated(option.rect.center() - target.center()), box);
        painter->restore();
        return;
    }
    const WABTaskListDisplay display;
    const WABListCellLook look = display.cellLook(task, column, option.rect.width(), QDateTime::currentDateTime(),
                                                  WABListDisplaySettings::fromUserDefaults());
    QString text = look.mainTitle;
    if (column == QLatin1String("TASK_TITLE"))
        text = task->summary();
    else if (column == QLatin1String("TASK_PRIORITY"))
        text = QString(qBound(0, task->priority().toInt(), 5), QChar(0x2605));
    // The table's font carries the size the appearance preferences chose.
    QFont font = option.font;
    font.setStrikeOut(look.lined);
    painter->setFont(font);
    painter->setPen(selected ? QColor(Qt::white) : QColor(Qt::black));
    const QRect textRect = option.rect.adjusted(4, 0, -4, 0);
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                      QFontMetrics(font).elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
}

QColor WABTaskRowDelegate::rowBackground(int row) const
{
    if (row % 2 == 0)
        return Qt::white;
    // Alternate rows are tinted only as the appearance preferences say.
    if (const auto *table = qobject_cast<const WTKTableView *>(parent())) {
        const QColor tint = table->bgAlternateColor();
        return table->usesAlternatingRowBackgroundColors() && tint.isValid() ? tint : QColor(Qt::white);
    }
    const auto *view = qobject_cast<const QAbstractItemView *>(parent());
    return view && view->alternatingRowColors() ? view->palette().color(QPalette::AlternateBase) : QColor(Qt::white);
}

QSize WABTaskRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 20);
}
