#include "WABTaskCellText.h"

#include "WABColumnIdentifiers.h"
#include "WABListDisplay.h"
#include "WABTaskValueTransformers.h"
#include "WABTrimmedValueTransformer.h"

#include "WBRKCalendarLabels.h"
#include "WBRKTodo.h"
#include "WTKARNumericTextFields.h"

namespace WABTaskCellText {

namespace {

QString cellText(const WBRKTodo *task, const QString &column, const QDateTime &now,
                 const WABListDisplaySettings *settings)
{
    if (!task)
        return {};
    if (column == TASK_TITLE)
        return WABTrimmedValueTransformer::oneLine(task->summary());
    if (column == TASK_PEOPLE)
        return WABTaskValueTransformers::attendeesFlag(int(task->showAttendees().size()));
    if (column == TASK_BEFOREDUE)
        return task->beforedue();
    if (column == TASK_DURATION)
        return task->durationAsString();
    if (column == TASK_PRIORITY) {
        const int stars = qBound(0, task->priority().toInt(), 5);
        return QString(stars, QChar(0x2605)) + QString(5 - stars, QChar(0x00B7));
    }
    if (column == TASK_PERCENTCOMPLETE)
        // "# %;0 %;(0 %)": a negative value (a peer's or a file's) in brackets.
        return wtkPercentFormat(task->percentComplete());
    if (column == TASK_LOCATION)
        return task->location();
    if (column == TASK_URL)
        return task->url();
    if (column == TASK_TYPE)
        // The type's name, and the user's own name for it when given.
        return WBRKLocalizedTypeGlobal(task->type());
    const WABTaskListDisplay display;
    const WABListCellLook look =
        display.cellLook(task, column, 0, now, settings ? *settings : WABListDisplaySettings::fromUserDefaults());
    // The flag columns show a picture (imageName()), not a text.
    return look.mainTitle;
}

} // namespace

QString text(const WBRKTodo *task, const QString &column, const QDateTime &now)
{
    return cellText(task, column, now, nullptr);
}

QString text(const WBRKTodo *task, const QString &column, const QDateTime &now, const WABListDisplaySettings &settings)
{
    return cellText(task, column, now, &settings);
}

QString imageName(const WBRKTodo *task, const QString &column, const QDateTime &now,
                  const WABListDisplaySettings &settings)
{
    if (!task)
        return {};
    return WABTaskListDisplay().cellLook(task, column, 0, now, settings).imageName;
}

QString imageName(const WBRKTodo *task, const QString &column, const QDateTime &now)
{
    return imageName(task, column, now, WABListDisplaySettings::fromUserDefaults());
}

} // namespace WABTaskCellText
