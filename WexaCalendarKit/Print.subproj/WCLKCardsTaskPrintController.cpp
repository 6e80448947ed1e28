#include "WCLKCardsTaskPrintController.h"

#include "WBRKCalendarConstants.h"
#include "WBRKCalendarLabels.h"
#include "WBRKStrings.h"
#include "WBRKPriorityScale.h"
#include "WBRKTodo.h"
#include "WCLKPrintCanvasTitleLines.h"
#include "WCLKStrings.h"
#include "WEKPrintCanvasTextLine.h"
#include "WFKDateAdditions.h"

#include <QCoreApplication>

#include <algorithm>
#include <numeric>

WCLKCardsTaskPrintController::WCLKCardsTaskPrintController(QObject *parent)
    : WCLKCardsPrintController(
          [] {
              Kind kind;
              kind.viewName = QStringLiteral("WCLKTaskCardPrint");
              const auto p = [](const QString &key, const QString &label, const char *attribute) {
                  return Property{key, label, QString::fromLatin1(attribute)};
              };
              kind.properties = {
                  p(kWBRKSummaryProperty, WBRKLocalizedString(QStringLiteral("summary")), "hasSummary"),
                  p(kWBRKLocationProperty, WBRKLocalizedString(QStringLiteral("location")), "hasLocation"),
                  p(kWBRKURLProperty, WBRKLocalizedString(QStringLiteral("url")), "hasUrl"),
                  p(kWBRKDTStartProperty, WBRKLocalizedString(QStringLiteral("dtstart")), "hasDtstart"),
                  p(kWBRKDueProperty, WBRKLocalizedString(QStringLiteral("due")), "hasDue"),
                  p(kWBRKCompletedProperty, WBRKLocalizedString(QStringLiteral("completedDate")), "hasCompletedDate"),
                  p(kWBRKPrivateProperty, WBRKLocalizedString(QStringLiteral("isPrivate")), "hasPrivate"),
                  p(scheduleKey(), WCLKTranslated("Schedule (pretty printed dates)"), "hasSchedule"),
                  p(kWBRKPriorityProperty, WBRKLocalizedString(QStringLiteral("priority")), "hasPriority"),
                  p(kWBRKStatusProperty, WBRKLocalizedString(QStringLiteral("status")), "hasStatus"),
                  p(kWBRKTypeProperty, WBRKLocalizedString(QStringLiteral("type")), "hasType"),
                  p(kWBRKNoteProperty, WBRKLocalizedString(QStringLiteral("note")), "hasNote"),
                  p(kWBRKAttendeesProperty, WBRKLocalizedString(QStringLiteral("Contacts")), "hasAttendees"),
                  p(kWBRKCategoryProperty, WBRKLocalizedString(QStringLiteral("categories")), "hasCategories"),
              };
              kind.ticked = {kWBRKSummaryProperty, kWBRKStatusProperty, kWBRKPriorityProperty};
              kind.untitled = WBRKLocalizedString(QStringLiteral("No Task Title"));
              kind.boldHeadings = true;
              kind.groupButtonTitle = WCLKTranslated("Group tasks by due date");
              // The date grouping is kept in templates as for events, so that a
              // saved task template gives back the cards it showed.
              kind.savesGroup = true;
              kind.onePerPageDisablesLine = false;
              kind.allBodiesUncut = false;
              return kind;
          }(),
          parent)
{
}

void WCLKCardsTaskPrintController::setTasks(const QList<WBRKTodo *> &tasks)
{
    m_tasks = tasks;
    m_tasks.removeAll(nullptr);
}

int WCLKCardsTaskPrintController::recordCount() const
{
    return int(m_tasks.size());
}

QString WCLKCardsTaskPrintController::scheduleText(const QDate &start, const QDate &due)
{
    if (start.isValid()) {
        QString result = WCLKTranslated("Start on %1").arg(dayText(start));
        if (due.isValid())
            result += WCLKTranslated(" - Due on %1").arg(dayText(due));
        return result;
    }
    if (due.isValid())
        return WCLKTranslated("Due on %1").arg(dayText(due));
    return WCLKTranslated("None");
}

QList<int> WCLKCardsTaskPrintController::printOrder(bool grouping) const
{
    QList<int> order(m_tasks.size());
    std::iota(order.begin(), order.end(), 0);
    if (grouping) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const QDateTime x = m_tasks[a]->due(), y = m_tasks[b]->due();
            if (x.isValid() != y.isValid())
                return x.isValid();
            return x < y;
        });
    }
    return order;
}

QDate WCLKCardsTaskPrintController::groupDate(int record) const
{
    const WBRKTodo *task = m_tasks.value(record);
    return task ? WFKDateAdditions::dayOfGmtNoonDate(task->due()) : QDate();
}

const WBRKCalendarElement *WCLKCardsTaskPrintController::element(int record) const
{
    return m_tasks.value(record);
}

void WCLKCardsTaskPrintController::appendRows(int record, qreal width, const Fonts &fonts,
                                              QList<WEKPrintCanvasBodyPtr> &bodies) const
{
    const WBRKTodo &task = *m_tasks[record];
    const auto label = [](const QString &key) { return WBRKLocalizedString(key); };
    // A task's dates are days.
    const QDate start = WFKDateAdditions::dayOfGmtNoonDate(task.dtstart());
    const QDate due = WFKDateAdditions::dayOfGmtNoonDate(task.due());
    const QDate completed = WFKDateAdditions::dayOfGmtNoonDate(task.completedDate());
    if (isTicked(kWBRKDTStartProperty) && start.isValid())
        bodies << textRow(label(kWBRKDTStartProperty), dayText(start), width, fonts, true);
    if (isTicked(kWBRKDueProperty) && due.isValid())
        bodies << textRow(label(kWBRKDueProperty), dayText(due), width, fonts, true);
    if (isTicked(kWBRKCompletedProperty) && completed.isValid())
        bodies << textRow(label(kWBRKCompletedProperty), dayText(completed), width, fonts, true);
    if (isTicked(scheduleKey()))
        bodies << textRow(WCLKTranslated("Schedule"), scheduleText(start, due), width, fonts, false);
    if (isTicked(kWBRKPrivateProperty))
        bodies << checkRow(label(kWBRKPrivateProperty), task.isPrivate().toBool(), width, fonts);
    if (isTicked(kWBRKLocationProperty) && !task.location().isNull())
        bodies << textRow(label(kWBRKLocationProperty), task.location(), width, fonts, false);
    if (isTicked(kWBRKURLProperty) && !task.url().isNull())
        bodies << textRow(label(kWBRKURLProperty), task.url(), width, fonts, false);
    if (isTicked(kWBRKPriorityProperty) && task.priority().isValid()) {
        const int stars = task.priority().toInt();
        const QString text = WBRKPriorityScale::number2priority(WBRKPriorityScale::stars2number(stars));
        bodies << propertyRow(label(kWBRKPriorityProperty),
                              WCLKPrintCanvasTaskPriorityLine::textLineWithString(text, fonts.normal, Qt::black, QColor(),
                                                                                  0, stars),
                              width, fonts, false);
    }
    if (isTicked(kWBRKStatusProperty))
        bodies << textRow(label(kWBRKStatusProperty), WBRKLocalizedPropertyOrLabel(task.status().toInt()), width, fonts,
                          false);
    if (isTicked(kWBRKTypeProperty))
        bodies << textRow(label(kWBRKTypeProperty), WBRKLocalizedTypeGlobal(task.type()), width, fonts, false);
    appendBlocks(task, width, fonts, bodies);
}
