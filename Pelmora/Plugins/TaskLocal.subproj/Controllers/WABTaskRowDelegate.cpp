#include "WABTaskRowDelegate.h"

#include "WABTrimmedValueTransformer.h"
#include "WABTableRowColors.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABTaskArtwork.h"
#include "WABTaskStatusRules.h"
#include "WABTaskValueTransformers.h"

#include "WABColumnIdentifiers.h"
#include "WABTaskCellText.h"

#include "WABLabelRowColors.h"
#include "WABListCellPainter.h"
#include "WABListDisplay.h"
#include "WBRKCalendarConstants.h"
#include "WBRKTodo.h"
#include "WTKCheckButtonCell.h"
#include "WTKItemTracker.h"
#include "WTKLevelSliderCell.h"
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

WABTaskRowDelegate::WABTaskRowDelegate(QObject *parent, QStringList columns)
    : QStyledItemDelegate(parent)
    , m_columns(std::move(columns))
{
}

WABTaskRowDelegate::~WABTaskRowDelegate() = default;

namespace {

// The text of a cell of a text column; `look` is the cell's look when the
// caller has it already (paint() has), read here otherwise.
QString textOfCell(const WBRKTodo *task, const QString &column, const QDateTime &now, const WABListCellLook *look)
{
    if (!task || column == TASK_TYPEIMAGE || column == QLatin1String("TASK_STATUS"))
        return {};
    if (column == TASK_LABEL) {
        // Subscribed tasks show no category.
        if (task->objectForKey(QStringLiteral("subscribeInfo")))
            return {};
        // The name of the task's category drawn over what the label
        // transformer gives: an id the store does not know, or one of a
        // category of another kind, names the "No Category" entry.
        WABCategoryController *categories = WABCategoryController::sharedInstance();
        WABCategory *category =
            categories ? categories->categoryForUniqueId(task->primaryCategoryId(), WABCategory::taskCategoryType)
                       : nullptr;
        return category ? category->name() : QString();
    }
    // The flag columns show the base's pictures.
    const QString imageName = look ? look->imageName
                                   : WABTaskListDisplay()
                                         .cellLook(task, column, 0, now, WABListDisplaySettings::fromUserDefaults())
                                         .imageName;
    if (!imageName.isEmpty())
        return {};
    return column == TASK_TITLE ? WABTrimmedValueTransformer::oneLine(task->summary())
                                : WABTaskCellText::text(task, column, now);
}

} // namespace

WABTaskRowDelegate::Settings WABTaskRowDelegate::Settings::fromUserDefaults()
{
    const platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    Settings settings;
    settings.checkBoxMode = int(defaults.integerForKey(QStringLiteral("TaskCheckBoxButtonMode")));
    settings.colorWithLabel = defaults.boolForKey(QStringLiteral("ColorWithLabel"));
    settings.completedLightened = defaults.boolForKey(QStringLiteral("TaskLightened"));
    settings.cancelledLightened = defaults.boolForKey(QStringLiteral("3.2_TaskCancelledLightened"));
    settings.colorText = defaults.boolForKey(QStringLiteral("WABLabelControllerColorText"));
    settings.colorBackground = defaults.boolForKey(QStringLiteral("WABLabelControllerColorBackground"));
    settings.brightness = defaults.doubleForKey(QStringLiteral("WABLabelControllerColorBrightness"));
    return settings;
}

WABTaskRowDelegate::RowLook WABTaskRowDelegate::rowLook(const WBRKTodo *task, const QColor &label,
                                                        const Settings &settings, bool selectedInFocus,
                                                        bool quickEdited)
{
    RowLook look;
    if (!task)
        return look;
    const int status = task->status().toInt();
    const bool completedLight = status == WBRKStatusCompleted && settings.completedLightened;
    const bool lightened = completedLight || (status == WBRKStatusCancelled && settings.cancelledLightened);
    look.text = WABLabelRowColors::textColor(label, settings.colorText, quickEdited, lightened);
    // A row without a category id, or of the "0" id (no category), is never tinted.
    if (const QString id = task->primaryCategoryId(); !id.isEmpty() && id != QLatin1String("0"))
        look.background = WABLabelRowColors::backgroundColor(label, settings.colorBackground, settings.brightness);
    const auto halfIf = [](QColor color, bool half) {
        if (half)
            color.setAlphaF(0.5f);
        return color;
    };
    if (settings.checkBoxMode == 0 && selectedInFocus)
        look.statusColor = QColor(Qt::white);
    else if (label.isValid() && (settings.colorWithLabel || settings.statusAlwaysInLabelColour))
        look.statusColor = halfIf(label, completedLight);
    else if (completedLight)
        look.statusColor = halfIf(QColor(settings.statusAlwaysInLabelColour ? Qt::black : Qt::white), true);
    look.statusEnabled = !quickEdited && WABTaskStatusRules::statusBoxEnabled(task);
    return look;
}

QString WABTaskRowDelegate::cellText(const WBRKTodo *task, const QString &column, const QDateTime &now)
{
    return textOfCell(task, column, now, nullptr);
}

QString WABTaskRowDelegate::columnAt(const QModelIndex &index) const
{
    return m_columns.isEmpty() ? columnOf(index) : m_columns.value(index.column());
}

void WABTaskRowDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const auto *task =
        qobject_cast<WBRKTodo *>(index.data(platform::ArrangedObjectsModel::ObjectRole).value<QObject *>());
    if (task)
        option->text = cellText(task, columnAt(index), QDateTime::currentDateTime());
}

void WABTaskRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *task =
        qobject_cast<WBRKTodo *>(index.data(platform::ArrangedObjectsModel::ObjectRole).value<QObject *>());
    if (!task)
        return;
    const QString column = columnAt(index);
    const bool selected = option.state & QStyle::State_Selected;
    const int status = task->status().toInt();
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    WABCategory *category =
        categories ? categories->categoryForUniqueId(task->primaryCategoryId(), WABCategory::taskCategoryType) : nullptr;
    if (category && category == categories->noneCategory())
        category = nullptr;
    const WBRKTodo *edited = m_quickEdited ? m_quickEdited() : nullptr;
    const bool quickEdited = edited && edited->uniqueId() == task->uniqueId();
    const auto *table = qobject_cast<const QWidget *>(parent());
    const bool inFocus = table && table->isActiveWindow() && table->hasFocus();
    Settings settings = Settings::fromUserDefaults();
    settings.statusAlwaysInLabelColour = m_statusAlwaysInLabelColour;
    const RowLook rows = rowLook(task, category ? category->color() : QColor(), settings, selected && inFocus,
                                 quickEdited);
    painter->save();
    painter->fillRect(option.rect, selected                  ? QColor(56, 117, 215)
                                   : rows.background.isValid() ? rows.background
                                                               : rowBackground(index.row()));
    if (column == TASK_TYPEIMAGE) {
        // The type's picture, with a dot of the category's colour.
        const bool subscribed = task->objectForKey(QStringLiteral("subscribeInfo")) != nullptr;
        const QImage image = WABTaskArtwork::typeImage(
            WABTaskArtwork::typeImageName(task->type(), task->isInvitation(), subscribed),
            category ? category->color() : QColor());
        const QRect target(QPoint(0, 0), QSize(16, 16));
        painter->drawImage(target.translated(option.rect.center() - target.center()), image);
        painter->restore();
        return;
    }
    if (column == QLatin1String("TASK_STATUS")) {
        const platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
        const int flag = WABTaskValueTransformers::statusFlag(
            status, int(defaults.integerForKey(QStringLiteral("3.2_TaskStatusMode"))));
        if (!m_statusCell)
            m_statusCell = std::make_unique<WTKCheckButtonCell>();
        // A box that cannot be ticked here is dimmed.
        WABListCellPainter::drawStatusBox(painter, option.rect, *m_statusCell, flag,
                                          int(defaults.integerForKey(QStringLiteral("TaskCheckBoxButtonMode"))),
                                          rows.statusColor, rows.statusEnabled);
        painter->restore();
        return;
    }
    if (column == TASK_PRIORITY) {
        // The level squares a click on the row sets (the controller maps the
        // click along this same bar).
        if (!m_priorityCell)
            m_priorityCell = std::make_unique<WTKLevelSliderCell>();
        // A row being tracked shows the level under the mouse.
        const int level = WTKItemTracker::displayedValueIn(option.widget, index, task->priority().toInt());
        WABListCellPainter::drawPriority(painter, option.rect, *m_priorityCell, level,
                                         table && table->hasFocus());
        painter->restore();
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    const WABListCellLook look = WABTaskListDisplay().cellLook(task, column, option.rect.width(), now,
                                                               WABListDisplaySettings::fromUserDefaults());
    // The flag columns: the base's pictures (alarm, recurrence, note, warning).
    if (WABListCellPainter::drawImage(painter, option.rect, look.imageName)) {
        painter->restore();
        return;
    }
    const QString text = textOfCell(task, column, now, &look);
    // The table's font carries the size the appearance preferences chose.
    QFont font = option.font;
    font.setStrikeOut(look.lined);
    painter->setFont(font);
    painter->setPen(selected && !quickEdited ? QColor(Qt::white) : rows.text);
    QRect textRect = option.rect.adjusted(4, 0, -4, 0);
    // The category column shows the category's picture before its name.
    if (column == TASK_LABEL && !text.isEmpty() && categories)
        if (WABCategory *label =
                categories->categoryForUniqueId(task->primaryCategoryId(), WABCategory::taskCategoryType))
            textRect = WABListCellPainter::drawLeadingImage(painter, option.rect, textRect, label->image());
    // An occurrence's title carries the button that opens its source.
    if (column == TASK_TITLE && (m_titleActionButton || look.showActionCell))
        textRect = WABListCellPainter::drawActionButton(painter, option.rect, textRect, selected);
    // The narrow flag columns centre their sign.
    const Qt::Alignment alignment = option.rect.width() <= 24 ? Qt::AlignCenter : (Qt::AlignVCenter | Qt::AlignLeft);
    painter->drawText(textRect, alignment,
                      QFontMetrics(font).elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
}

QColor WABTaskRowDelegate::rowBackground(int row) const
{
    return WABPlainRowBackground(parent(), row);
}

QSize WABTaskRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 20);
}
