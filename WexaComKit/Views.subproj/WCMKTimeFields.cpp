#include "WCMKTimeFields.h"

#include "WCMKConstants.h"
#include "WCMKEditionRules.h"
#include "WCMKKindPanel_p.h"

#include <QDateEdit>
#include <QTimeEdit>

WCMKTimeFields::WCMKTimeFields(QObject *parent)
    : QObject(parent)
    , m_date(WCMKKindPanel::datePopUp())
    , m_start(WCMKKindPanel::timeField())
    , m_end(WCMKKindPanel::timeField())
    , m_duration(WCMKKindPanel::timeField())
{
    connect(m_start, &QTimeEdit::timeChanged, this, &WCMKTimeFields::startOrEndChanged);
    connect(m_end, &QTimeEdit::timeChanged, this, &WCMKTimeFields::startOrEndChanged);
    connect(m_duration, &QTimeEdit::timeChanged, this, &WCMKTimeFields::durationChanged);
    connect(m_date, &QDateEdit::dateChanged, this, [this] {
        if (!m_updating)
            m_touched = true;
    });
}

void WCMKTimeFields::load(const QDateTime &start, int seconds)
{
    const QDateTime shown = start.isValid() ? start.toLocalTime() : QDateTime::currentDateTime();
    m_updating = true;
    m_storedSeconds = qMax(0, seconds);
    m_date->setDate(shown.date());
    const QTime begin(shown.time().hour(), shown.time().minute(), shown.time().second());
    m_start->setTime(begin);
    m_duration->setTime(QTime(0, 0).addSecs(m_storedSeconds % (24 * 3600)));
    m_end->setTime(WCMKEditionRules::endTime(begin, m_storedSeconds));
    m_touched = false;
    m_updating = false;
}

QDateTime WCMKTimeFields::startDate() const
{
    return QDateTime(m_date->date(), m_start->time());
}

int WCMKTimeFields::durationSeconds() const
{
    // Untouched fields give back the stored length, even one of a day or more.
    return m_touched ? QTime(0, 0).secsTo(m_duration->time()) : m_storedSeconds;
}

void WCMKTimeFields::startOrEndChanged()
{
    if (m_updating)
        return;
    m_touched = true;
    m_updating = true;
    m_duration->setTime(QTime(0, 0).addSecs(WCMKEditionRules::durationSeconds(m_start->time(), m_end->time())));
    m_updating = false;
}

void WCMKTimeFields::durationChanged()
{
    if (m_updating)
        return;
    m_touched = true;
    m_updating = true;
    m_end->setTime(WCMKEditionRules::endTime(m_start->time(), QTime(0, 0).secsTo(m_duration->time())));
    m_updating = false;
}

QString WCMKTimeFields::problem() const
{
    if (!m_date->date().isValid())
        return WCMKLocalized(QStringLiteral("The communication needs a date."));
    if (!m_start->time().isValid() || !m_duration->time().isValid())
        return WCMKLocalized(QStringLiteral("The communication needs a start time and a duration."));
    return {};
}
