#pragma once

#include "WCLKRecurrenceRule.h"
#include "WTKRowView.h"

#include <QDateTime>

class QAbstractButton;
class QComboBox;
class QDateEdit;
class QLabel;
class QSpinBox;

// The recurrence editor of the inspectors, shown in edit mode only: the
// frequency, the interval, the weekdays (weekly), the day of the month
// (monthly) and the end (never, after a number of times, on a day). Its
// "rule" property is the rule text, written by libical; a change by the user
// announces ruleEdited.
class WCLKRecurrenceRowView : public WTKRowView
{
    Q_OBJECT
    Q_PROPERTY(QString rule READ rule WRITE setRule NOTIFY ruleEdited USER true)
    // The start of the record: a weekly rule without weekdays shows its day.
    Q_PROPERTY(QDateTime startDate READ startDate WRITE setStartDate)
public:
    enum class End { Never, AfterCount, OnDate };

    explicit WCLKRecurrenceRowView(const QRect &frame, qreal leftWidth = 90, QWidget *parent = nullptr);

    QString rule() const;
    void setRule(const QString &text);
    WCLKRecurrenceRule recurrenceRule() const;
    QDateTime startDate() const { return m_start; }
    void setStartDate(const QDateTime &start);

    QComboBox *frequencyPopUp() const { return m_frequency; }
    QSpinBox *intervalField() const { return m_interval; }
    // Toggle buttons, Monday first.
    QList<QAbstractButton *> weekdayBoxes() const { return m_weekdays; }
    QSpinBox *monthDayField() const { return m_monthDay; }
    QComboBox *endPopUp() const { return m_end; }
    QSpinBox *countField() const { return m_count; }
    QDateEdit *untilField() const { return m_until; }

    void setEdited(bool flag) override;
    bool canBeHidden() const override { return !m_edited; }
    bool mustBeHidden() const override;
    void setMaxWidth(qreal width) override;

Q_SIGNALS:
    void ruleEdited();

private:
    void showRule(const WCLKRecurrenceRule &rule);
    void userChanged();
    void updateVisibility();

    QComboBox *m_frequency = nullptr;
    QSpinBox *m_interval = nullptr;
    QLabel *m_every = nullptr;
    QList<QAbstractButton *> m_weekdays;
    QLabel *m_onDay = nullptr;
    QSpinBox *m_monthDay = nullptr;
    QComboBox *m_end = nullptr;
    QSpinBox *m_count = nullptr;
    QDateEdit *m_until = nullptr;
    bool m_edited = false;
    bool m_filling = false;
    QDateTime m_start;
    WCLKRecurrenceRule::Frequency m_shownFrequency = WCLKRecurrenceRule::Frequency::None;
};
