#include "WABTaskRowDelegate.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABTaskArtwork.h"
#include "WABTaskValueTransformers.h"

#include "WABColumnIdentifiers.h"
#include "WABTaskCellText.h"

#include "WABListDisplay.h"
#include "WBRKCalendarConstants.h"
#include "WBRKTodo.h"
#include "WTKImage.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ArrangedObjectsModel.h"

#include <QPainter>

QStringList WABTaskRowDelegate::columns()
{
    return {QStringLiteral("TASK_STATUS"), QStringLiteral("TASK_TITLE"), QStringLiteral("TASK_PRIORITY"),
            QStringLiteral("TASK_DUEDATE")};
}

WABTaskRowDelegate::WABTaskRowDelegate(QObject *parent, QStringList columns)
    : QStyledItemDelegate(parent)
    , m_columns(columns.isEmpty() ? WABTaskRowDelegate::columns() : std::move(columns))
{
}

void WABTaskRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *task =
        qobject_cast<WBRKTodo *>(index.data(platform::ArrangedObjectsModel::ObjectRole).value<QObject *>());
    if (!task)
        return;
    const QString column = m_columns.value(index.column());
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect, selected ? QColor(56, 117, 215)
                                            : (index.row() % 2 ? QColor(237, 243, 254) : QColor(Qt::white)));
    const int status = task->status().toInt();
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    WABCategory *category = categories ? categories->categoryForUniqueId(task->primaryCategoryId()) : nullptr;
    if (category && category == categories->noneCategory())
        category = nullptr;
    if (column == TASK_TYPEIMAGE) {
        // A dot of the category's colour on the type image.
        const QImage image = category ? WABTaskArtwork::labelDot(category->color())
                                      : WABTaskArtwork::image(WABTaskArtwork::LocalAll);
        const QRect target(QPoint(0, 0), QSize(16, 16));
        painter->drawImage(target.translated(option.rect.center() - target.center()), image);
        painter->restore();
        return;
    }
    if (column == QLatin1String("TASK_STATUS")) {
        // Tasks without a label keep the plain box.
        const QColor tint = category ? category->color() : QColor(Qt::lightGray);
        const int flag = WABTaskValueTransformers::statusFlag(
            status, int(platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("3.2_TaskStatusMode"))));
        const QImage box = flag == 1    ? WTKImage::checkedImageWithColor(tint)
                           : flag == -1 ? WTKImage::mixedImageWithColor(tint)
                                        : WTKImage::emptyImageWithColor(tint);
        const QRect target(QPoint(0, 0), box.size());
        painter->drawImage(target.translated(option.rect.center() - target.center()), box);
        painter->restore();
        return;
    }
    const WABTaskListDisplay display;
    const WABListCellLook look = display.cellLook(task, column, option.rect.width(), QDateTime::currentDateTime(),
                                                  WABListDisplaySettings::fromUserDefaults());
    QString text = column == TASK_TITLE ? task->summary() : WABTaskCellText::text(task, column, QDateTime::currentDateTime());
    if (column == TASK_LABEL)
        // Subscribed tasks show no category.
        text = category && !task->objectForKey(QStringLiteral("subscribeInfo")) ? category->name() : QString();
    QFont font = option.font;
    font.setPixelSize(12);
    font.setStrikeOut(look.lined);
    painter->setFont(font);
    painter->setPen(selected ? QColor(Qt::white) : QColor(Qt::black));
    const QRect textRect = option.rect.adjusted(4, 0, -4, 0);
    // The narrow flag columns centre their sign.
    const Qt::Alignment alignment = option.rect.width() <= 24 ? Qt::AlignCenter : (Qt::AlignVCenter | Qt::AlignLeft);
    painter->drawText(textRect, alignment,
                      QFontMetrics(font).elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
}

QSize WABTaskRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 20);
}
