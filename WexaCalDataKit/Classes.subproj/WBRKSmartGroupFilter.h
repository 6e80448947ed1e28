#pragma once

#include "platform/foundation/Predicate.h"

#include <QDate>
#include <QString>

// The filter predicate a smart group builds from its stored format, where
// relative-date variables ("$0_start", "$7_end") stand for days counted from
// today. The built predicate is kept for the day it was built on and built
// again for another day or another format.
class WBRKSmartGroupFilter
{
public:
    // None for an empty format; an invalid predicate (and, once for the day
    // and format, a log line naming the group) for a format that does not
    // parse.
    platform::Predicate predicateFor(const QString &format, const QDateTime &now);
    void reset();
    // Whether a predicate is kept for a day other than `today`.
    bool isStaleFor(const QDate &today) const { return m_built.isValid() && m_day != today; }

private:
    QString m_format;
    QDate m_day;
    platform::Predicate m_built;
};
