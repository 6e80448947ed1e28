#pragma once

#include "WTKCalendarComboBox.h"

#include <QTime>

// The day field of a communication panel: the toolkit's date combo box, its
// weeks beginning on the day the user chose for every calendar ("3_FirstDay")
// and showing today until a record gives it a day. It shows a day only: the
// time of day of the moment it was given (now's for none) is kept, so that
// the moment it gives back is the day it shows at that time, whether the day
// was picked, typed or set by the today button.
class WCMKDatePopUp : public WTKCalendarComboBox
{
    Q_OBJECT
public:
    explicit WCMKDatePopUp(QWidget *parent = nullptr);
    ~WCMKDatePopUp() override;

    // Shows the day of a stored moment, or today when there is none.
    void showMoment(const QDateTime &stored);
    // The day shown at the kept time of day; invalid while no day is shown.
    QDateTime moment() const;
    QDate date() const { return calendarDate().date(); }

Q_SIGNALS:
    // The calendar controller's date was set ("WTKCalendarDateChanged"), by
    // the user or by program.
    void calendarNotified();

private:
    QTime m_timeOfDay;
};
