#pragma once

#include "WCLKLaneNode.h"

#include "WBRKEvent.h"
#include "WBRKTodo.h"

#include <QPointer>
#include <QString>

#include <type_traits>

// One box of the hour grid: an event's piece in one day column, in minutes
// of that day (bound 1440). It also carries the lane counts the drawing uses:
// xsizefactor, the lanes of its column as kept by the placement (then
// lowered by the widening over free lanes), and xfactor, the lane count the
// hour grid records for drawing.
class WCLKEventCalendarNode : public WCLKLaneNode<WCLKEventCalendarNode>
{
public:
    static constexpr bool countsLanes = true;
    static constexpr qint64 kMinutesPerDay = 1440;

    qint64 column() const { return m_column; }
    void setColumn(qint64 column) { m_column = column; }
    qint64 xfactor() const { return m_xfactor; }
    void setXFactor(qint64 factor) { m_xfactor = factor; }
    qint64 xsizefactor() const { return m_xsizefactor; }
    void setXSizeFactor(qint64 factor) { m_xsizefactor = factor; }
    void increaseSizeFactor() { ++m_xsizefactor; }

    WBRKEvent *eventData() const { return m_event.data(); }
    void setEventData(WBRKEvent *event);
    WBRKEvent *displayedEvent() const { return eventData(); }
    void setDisplayedEvent(WBRKEvent *event) { setEventData(event); }
    bool hasItem() const { return !m_event.isNull(); }

    qint64 bound() const { return kMinutesPerDay; }
    std::unique_ptr<WCLKEventCalendarNode> makeFreeNode(const WCLKEventCalendarNode &placed) const;
    QString description() const;

private:
    qint64 m_column = 0;
    qint64 m_xfactor = 1;
    qint64 m_xsizefactor = 1;
    QPointer<WBRKEvent> m_event;
};

// A node whose lanes end at maxNode: day columns of the all-day strip, cells
// of the month grids. Item is the record a node stands for, held by Holder:
// a guarded pointer for nodes kept across changes of the records, a plain
// one for nodes that live only within one layout (setting up a guard for
// each of thousands of records costs a visit to each).
template<class Derived, class Item, class Holder = QPointer<Item>>
class WCLKBoundedNode : public WCLKLaneNode<Derived>
{
public:
    static constexpr bool countsLanes = false;

    qint64 maxNode() const { return m_maxNode; }
    void setMaxNode(qint64 bound) { m_maxNode = bound; }

    Item *item() const
    {
        if constexpr (std::is_pointer_v<Holder>)
            return m_item;
        else
            return m_item.data();
    }
    void setItem(Item *item) { m_item = item; }
    bool hasItem() const { return item() != nullptr; }

    qint64 bound() const { return m_maxNode; }
    std::unique_ptr<Derived> makeFreeNode(const Derived &placed) const
    {
        auto node = std::make_unique<Derived>();
        node->setMaxNode(placed.maxNode());
        return node;
    }

private:
    qint64 m_maxNode = 0;
    Holder m_item{};
};

// A bar of the all-day strip, in day columns (bound = days shown).
class WCLKEventAllDayNode : public WCLKBoundedNode<WCLKEventAllDayNode, WBRKEvent>
{
public:
    WBRKEvent *eventData() const { return item(); }
    void setEventData(WBRKEvent *event) { setItem(event); }
    WBRKEvent *displayedEvent() const { return item(); }
    void setDisplayedEvent(WBRKEvent *event) { setItem(event); }
    QString description() const;
};

// A line of the event month view, in month cells (row × 7 + weekday).
class WCLKEventMonthNode : public WCLKBoundedNode<WCLKEventMonthNode, WBRKEvent>
{
public:
    WBRKEvent *eventData() const { return item(); }
    void setEventData(WBRKEvent *event) { setItem(event); }
    WBRKEvent *displayedEvent() const { return item(); }
    void setDisplayedEvent(WBRKEvent *event) { setItem(event); }
    QString description() const;
};

// A line of the task month view, from the task's start to its due date.
class WCLKTaskMonthNode : public WCLKBoundedNode<WCLKTaskMonthNode, WBRKTodo>
{
public:
    WBRKTodo *taskData() const { return item(); }
    void setTaskData(WBRKTodo *task) { setItem(task); }
    WBRKTodo *displayedTask() const { return item(); }
    void setDisplayedTask(WBRKTodo *task) { setItem(task); }
    QString description() const;
};

// Logs that no box of a calendar view shows the event whose title was to be
// edited in place. The event is named by its record id: its title and other
// contents stay out of the log.
void WCLKLogMissingNode(const WBRKEvent *event);
