#pragma once

#include "WBRKCalendarElement.h"

// An event (entity "Event"): a calendar element with a start, an end and an
// all-day flag. A detached occurrence reaches its source through "event"; a
// generated one through the source's object id.
class WBRKEvent : public WBRKCalendarElement
{
    Q_OBJECT

public:
    explicit WBRKEvent(QObject *parent = nullptr);

    QDateTime dtstart() const override;
    void setDtstart(const QDateTime &date);
    QDateTime dtend() const;
    void setDtend(const QDateTime &date);
    bool allDay() const;
    void setAllDay(bool allDay);

    WBRKEvent *event() const;
    WBRKCalendarElement *sourceCalendarElement() const override;
    using WBRKCalendarElement::setSourceCalendarElement;
    void setSourceCalendarElement(WBRKCalendarElement *source, bool notify) override;
};
