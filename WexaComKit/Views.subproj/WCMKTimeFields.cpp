#include "WCMKTimeFields.h"

#include "WCMKConstants.h"
#include "WCMKDatePopUp.h"
#include "WCMKEditionRules.h"
#include "WCMKKindPanel_p.h"

#include "WTKTimeTextField.h"

#include "platform/foundation/NotificationCenter.h"

namespace {

// The time controls lay their fields out in the frame they are made with:
// the panel's form gives them that size.
WTKTimeTextField *makeTimeField(bool withSeconds)
{
    WTKTimeTextField *field = withSeconds ? new WTKEnhancedTimeTextField : new WTKTimeTextField;
    field->setFixedSize(field->size());
    return field;
}

} // namespace

WCMKTimeFields::WCMKTimeFields(bool withSeconds, QObject *parent)
    : QObject(parent)
    , m_date(WCMKKindPanel::datePopUp())
    , m_start(makeTimeField(withSeconds))
    , m_end(makeTimeField(withSeconds))
    , m_duration(makeTimeField(withSeconds))
    , m_withSeconds(withSeconds)
{
    // A length is hours of the 24-hour clock, never morning or afternoon.
    m_duration->setHoursWithAMPM(false);
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    const QString changed = QString::fromLatin1(WTKTimeTextFieldTimeChangedNotification);
    center.addObserver(this, changed, m_start, [this](const platform::Notification &) { startOrEndChanged(); });
    center.addObserver(this, changed, m_end, [this](const platform::Notification &) { startOrEndChanged(); });
    center.addObserver(this, changed, m_duration, [this](const platform::Notification &) { durationChanged(); });
    connect(m_date, &WCMKDatePopUp::calendarNotified, this, [this] {
        if (!m_updating)
            m_touched = true;
    });
}

WCMKTimeFields::~WCMKTimeFields()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

QTime WCMKTimeFields::timeOf(const WTKTimeTextField *field)
{
    if (!field)
        return {};
    const auto *enhanced = dynamic_cast<const WTKEnhancedTimeTextField *>(field);
    return QTime(field->hoursStringValue().toInt(), field->minutesStringValue().toInt(),
                 enhanced ? enhanced->secondStringValue().toInt() : 0);
}

void WCMKTimeFields::setTime(WTKTimeTextField *field, const QTime &time)
{
    if (!field || !time.isValid())
        return;
    const auto twoDigits = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    field->setHoursStringValue(QString::number(time.hour()));
    field->setMinutesStringValue(twoDigits(time.minute()));
    if (auto *enhanced = dynamic_cast<WTKEnhancedTimeTextField *>(field))
        enhanced->setSecondStringValue(twoDigits(time.second()));
}

void WCMKTimeFields::load(const QDateTime &start, int seconds)
{
    const QDateTime shown = start.isValid() ? start.toLocalTime() : QDateTime::currentDateTime();
    m_updating = true;
    m_storedSeconds = qMax(0, seconds);
    m_storedStart = start.isValid() ? start.toLocalTime() : QDateTime();
    m_date->showMoment(shown);
    const QTime begin(shown.time().hour(), shown.time().minute(), m_withSeconds ? shown.time().second() : 0);
    setTime(m_start, begin);
    setTime(m_duration, QTime(0, 0).addSecs(m_storedSeconds % (24 * 3600)));
    setTime(m_end, WCMKEditionRules::endTime(begin, m_storedSeconds));
    m_touched = false;
    m_updating = false;
}

QDateTime WCMKTimeFields::startDate() const
{
    // Untouched fields give back the stored start, with the seconds a chat's
    // fields do not show.
    if (!m_touched && m_storedStart.isValid())
        return m_storedStart;
    return QDateTime(m_date->date(), timeOf(m_start));
}

int WCMKTimeFields::durationSeconds() const
{
    // Untouched fields give back the stored length, even one of a day or more.
    return m_touched ? QTime(0, 0).secsTo(timeOf(m_duration)) : m_storedSeconds;
}

void WCMKTimeFields::startOrEndChanged()
{
    if (m_updating)
        return;
    m_touched = true;
    m_updating = true;
    setTime(m_duration, QTime(0, 0).addSecs(WCMKEditionRules::durationSeconds(timeOf(m_start), timeOf(m_end))));
    m_updating = false;
    Q_EMIT edited();
}

void WCMKTimeFields::durationChanged()
{
    if (m_updating)
        return;
    m_touched = true;
    m_updating = true;
    setTime(m_end, WCMKEditionRules::endTime(timeOf(m_start), QTime(0, 0).secsTo(timeOf(m_duration))));
    m_updating = false;
    Q_EMIT edited();
}

QString WCMKTimeFields::problem() const
{
    if (!m_date->date().isValid())
        return WCMKLocalized(QStringLiteral("The communication needs a date."));
    if (!timeOf(m_start).isValid() || !timeOf(m_duration).isValid())
        return WCMKLocalized(QStringLiteral("The communication needs a start time and a duration."));
    return {};
}
