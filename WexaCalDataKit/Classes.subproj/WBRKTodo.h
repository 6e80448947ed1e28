#pragma once

#include "WBRKCalendarElement.h"

// A task (entity "Todo"): a calendar element with a due date. A detached
// occurrence reaches its source through "todo"; a generated one through the
// source's object id.
class WBRKTodo : public WBRKCalendarElement
{
    Q_OBJECT

public:
    explicit WBRKTodo(QObject *parent = nullptr);

    QDateTime dtstart() const override;
    void setDtstart(const QDateTime &date);
    QDateTime due() const;
    void setDue(const QDateTime &date);

    WBRKTodo *todo() const;
    WBRKCalendarElement *sourceCalendarElement() const override;
    using WBRKCalendarElement::setSourceCalendarElement;
    void setSourceCalendarElement(WBRKCalendarElement *source, bool notify) override;
};
