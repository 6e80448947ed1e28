#include "WBRKIcalPointers.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <libical/ical.h>

void WBRKIcalComponentDeleter::operator()(icalcomponent *component) const
{
    icalcomponent_free(component);
}

void WBRKIcalPropertyDeleter::operator()(icalproperty *property) const
{
    icalproperty_free(property);
}

void WBRKReleaseCalendarInBackground(std::shared_ptr<icalcomponent> calendar)
{
    if (!calendar)
        return;
    if (!QCoreApplication::instance()) {
        calendar.reset();
        return;
    }
    // The task's copy is the hold let go: the caller's is moved into it.
    QThreadPool::globalInstance()->start([calendar = std::move(calendar)]() mutable { calendar.reset(); });
}
