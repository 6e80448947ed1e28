#include "WCMKDatePopUp.h"

#include "WTKCalendarController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

WCMKDatePopUp::WCMKDatePopUp(QWidget *parent)
    : WTKCalendarComboBox(parent)
{
    setWeekStartsOn(platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("3_FirstDay")));
    showMoment(QDateTime());
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("WTKCalendarDateChanged"), calendarController(),
        [this](const platform::Notification &) { Q_EMIT calendarNotified(); });
}

WCMKDatePopUp::~WCMKDatePopUp()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void WCMKDatePopUp::showMoment(const QDateTime &stored)
{
    const QDateTime shown = stored.isValid() ? stored.toLocalTime() : QDateTime::currentDateTime();
    m_timeOfDay = shown.time();
    setCalendarDate(shown);
}

QDateTime WCMKDatePopUp::moment() const
{
    const QDate day = date();
    return day.isValid() ? QDateTime(day, m_timeOfDay) : QDateTime();
}
