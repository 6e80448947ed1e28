#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// What the Sunslate remembers of a store between uses: the last search and
// the dates last shown. Setting an empty value keeps the previous one.
class PHSunslateCalendarElementModel : public QObject
{
    Q_OBJECT

public:
    // Opening a store turns the alarm scheduler on: the helper's reminders
    // fire from its timers.
    explicit PHSunslateCalendarElementModel(QObject *parent = nullptr);

    QString lastSearch() const { return m_lastSearch; }
    void setLastSearch(const QString &text);
    QDateTime lastCalendarDate() const { return m_lastCalendarDate; }
    void setLastCalendarDate(const QDateTime &date);
    QDateTime lastMonthCalendarDate() const { return m_lastMonthCalendarDate; }
    void setLastMonthCalendarDate(const QDateTime &date);
    QDateTime lastWeekCalendarDate() const { return m_lastWeekCalendarDate; }
    void setLastWeekCalendarDate(const QDateTime &date);

    virtual bool isReadOnly() const { return false; }
    virtual bool saveDataSource() { return true; }

protected:
    // The three dates that are still unset become now.
    void fillUnsetDates(const QDateTime &now);

private:
    QString m_lastSearch;
    QDateTime m_lastCalendarDate;
    QDateTime m_lastMonthCalendarDate;
    QDateTime m_lastWeekCalendarDate;
};
