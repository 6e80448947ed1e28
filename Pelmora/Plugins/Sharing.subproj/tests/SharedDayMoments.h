#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

// Moments of 6 May 2030 at which to ask what is shared for a day: in a usual
// zone, and more than twelve hours from GMT, where the stored form of a day
// (12:00 GMT) lies in another local day (Chatham +12:45, Kiritimati +14 at
// both ends of its day, GMT-12).
struct SharedDayMoment
{
    const char *zone;
    QTime time;

    QDateTime at() const { return QDateTime(QDate(2030, 5, 6), time, QTimeZone(zone)); }
};

inline const SharedDayMoment kSharedDayMoments[] = {
    {"Europe/Paris", QTime(10, 0)},
    {"Pacific/Chatham", QTime(1, 30)},
    {"Pacific/Kiritimati", QTime(1, 30)},
    {"Pacific/Kiritimati", QTime(23, 30)},
    {"Etc/GMT+12", QTime(22, 30)},
};
