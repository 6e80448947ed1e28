#include "WCLKDayGridLayout.h"

#include "WBRKEventCalendarExtensions.h"

#include "WFKCalendar.h"

#include <QDate>

namespace {

QDate dateOf(int day)
{
    return QDate(day / 10000, (day / 100) % 100, day % 100);
}

int dayOf(const QDate &date)
{
    return date.year() * 10000 + date.month() * 100 + date.day();
}

} // namespace

int WCLKNextDay(int day)
{
    return dayOf(dateOf(day).addDays(1));
}

int WCLKPreviousDay(int day)
{
    return dayOf(dateOf(day).addDays(-1));
}

void WCLKDayColumns::setNumberOfDays(int numberOfDays)
{
    m_numberOfDays = std::max(0, numberOfDays);
    m_columns.clear();
}

void WCLKDayColumns::setDayAsInt(int day, int column)
{
    m_columns.insert(day, column);
}

std::optional<int> WCLKDayColumns::columnWithDate(int day) const
{
    const auto it = m_columns.constFind(day);
    if (it == m_columns.constEnd())
        return std::nullopt;
    return *it;
}

int WCLKDayColumns::dayAtColumn(int column) const
{
    for (auto it = m_columns.cbegin(); it != m_columns.cend(); ++it) {
        if (it.value() == column)
            return it.key();
    }
    return 0;
}

int WCLKDayColumns::firstDay() const
{
    return m_columns.isEmpty() ? 0 : m_columns.firstKey();
}

int WCLKDayColumns::lastDay() const
{
    return m_columns.isEmpty() ? 0 : m_columns.lastKey();
}

WCLKEventSpan WCLKEventSpan::of(WBRKEvent *event)
{
    return of(event, WFKCalendar::defaultTimeZone());
}

WCLKEventSpan WCLKEventSpan::of(WBRKEvent *event, const QTimeZone &zone)
{
    using namespace WBRKEventCalendarExtensions;
    WCLKEventSpan span;
    span.event = event;
    span.startDay = dtstartAsInt(*event, zone);
    span.endDay = dtendAsInt(*event, zone);
    span.startMinutes = dtstartHourMinuteAsInt(*event, zone);
    span.endMinutes = dtendHourMinuteAsInt(*event, zone);
    span.allDay = event->allDay();
    span.floating = event->isFloating();
    return span;
}

WCLKEventSpan WCLKEventSpan::endingBeforeMidnight() const
{
    WCLKEventSpan span = *this;
    if (span.endMinutes == 0 && span.endDay > span.startDay) {
        span.endDay = WCLKPreviousDay(span.endDay);
        span.endMinutes = 1440;
    }
    return span;
}

WCLKHourGridColumns WCLKLayoutHourGrid(const QList<WCLKEventSpan> &events, const WCLKDayColumns &days,
                                       WCLKHourGridPass pass)
{
    const int n = days.numberOfDays();
    WCLKHourGridColumns columns;
    columns.resize(std::size_t(n));
    if (n == 0 || days.isEmpty())
        return columns;
    const int firstShown = days.firstDay(), lastShown = days.lastDay();
    for (const WCLKEventSpan &given : events) {
        if (given.allDay || !given.event)
            continue;
        const WCLKEventSpan span = given.endingBeforeMidnight();
        const int endDay = span.endDay;
        const int endMinutes = span.endMinutes;
        if (endDay < firstShown || span.startDay > lastShown)
            continue;
        const std::optional<int> s = days.columnWithDate(span.startDay);
        const std::optional<int> e = days.columnWithDate(endDay);
        const int first = s.value_or(0);
        const int last = e.value_or(n - 1);
        if (first > last)
            continue;
        for (int c = first; c <= last; ++c) {
            auto node = std::make_unique<WCLKEventCalendarNode>();
            node->setEventData(span.event);
            if (s && c == *s) {
                node->setStartNode(span.startMinutes);
                node->setStartDrawMode(WCLKDrawMode::ClosedStart);
            } else {
                node->setStartNode(0);
                node->setStartDrawMode(WCLKDrawMode::OpenStart);
            }
            if (e && c == *e) {
                qint64 end = endMinutes;
                if (pass == WCLKHourGridPass::Full && s && *s == *e && end - span.startMinutes < 15)
                    end = span.startMinutes + 15;
                node->setEndNode(end);
                node->setEndDrawMode(WCLKDrawMode::ClosedEnd);
            } else {
                node->setEndNode(1440);
                node->setEndDrawMode(WCLKDrawMode::OpenEnd);
            }
            node->setColumn(c);
            WCLKEventCalendarNode::placeInRootNodes(std::move(node), columns[std::size_t(c)]);
        }
    }
    return columns;
}

void WCLKAdjustXSizeFactorForNodes(WCLKHourGridColumns &columns, WCLKWidenedLanes widened)
{
    for (auto &roots : columns) {
        const auto lanes = qint64(roots.size());
        if (lanes < 2)
            continue;
        for (std::size_t i = 0; i < roots.size(); ++i) {
            for (WCLKEventCalendarNode *node = roots[i].get(); node; node = node->next()) {
                node->setXFactor(lanes);
                if (!node->hasItem() || (i > 0 && widened == WCLKWidenedLanes::FirstOnly))
                    continue;
                qint64 k = node->xsizefactor();
                for (std::size_t j = i + 1; j < roots.size(); ++j) {
                    if (node->overlapsItemOfLane(roots[j].get()))
                        break;
                    node->setXSizeFactor(--k);
                }
            }
        }
    }
}

WCLKLaneRoots<WCLKEventAllDayNode> WCLKLayoutAllDayStrip(const QList<WCLKEventSpan> &events,
                                                         const WCLKDayColumns &days, WCLKHourGridPass pass)
{
    WCLKLaneRoots<WCLKEventAllDayNode> roots;
    const int n = days.numberOfDays();
    if (n == 0 || days.isEmpty())
        return roots;
    for (const WCLKEventSpan &span : events) {
        if (!span.allDay || !span.event)
            continue;
        int d1 = span.startDay, d2 = span.endDay;
        if (d1 > d2)
            std::swap(d1, d2);
        if (d2 < days.firstDay() || d1 > days.lastDay())
            continue;
        const std::optional<int> a = days.columnWithDate(d1);
        const std::optional<int> e = days.columnWithDate(d2);
        auto node = std::make_unique<WCLKEventAllDayNode>();
        node->setEventData(span.event);
        node->setStartNode(a.value_or(0));
        node->setStartDrawMode(a ? WCLKDrawMode::ClosedStart : WCLKDrawMode::OpenStart);
        node->setEndNode(e ? *e + 1 : n);
        node->setEndDrawMode(e ? WCLKDrawMode::ClosedEnd : WCLKDrawMode::OpenEnd);
        if (pass == WCLKHourGridPass::EndTime && node->startNode() == n - 1
            && WBRKEventCalendarExtensions::durationAsInt(*span.event) == 1)
            node->setEndDrawMode(WCLKDrawMode::ClosedEnd);
        node->setMaxNode(n);
        WCLKEventAllDayNode::placeInRootNodes(std::move(node), roots);
    }
    return roots;
}
