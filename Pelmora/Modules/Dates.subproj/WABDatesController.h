#pragma once

#include "WPKPreferenceClient.h"

#include <QPointer>

#include <memory>

class QComboBox;
class QWidget;

// The "Dates" pane of the preferences window (category "Tasks & Events"):
// the first day of the week, the week numbering, the step of the day and
// week views' hour grid and the hours at which those views start and end,
// shared by tasks, events, projects and communications. They are stored as
// five integer user defaults when the window closes, and the task, event
// and communication browsers are told to apply them; they reload fully only
// when the first day or the week numbering changed.
//
// Found by the class name "WABDatesController".
class WABDatesController : public WPKPreferenceClient, public WPKPreferenceClientHelp
{
    Q_OBJECT

public:
    static inline const QString weekNumberModeKey = QStringLiteral("3_WeekNumberMode");
    static inline const QString firstDayKey = QStringLiteral("3_FirstDay");
    static inline const QString timeIntervalKey = QStringLiteral("3_TimeInterval");
    static inline const QString startHourKey = QStringLiteral("3_StartHour");
    static inline const QString endHourKey = QStringLiteral("3_EndHour");
    // Week numbering: 1 is ISO 8601 (weeks begin on Monday), 0 plain.
    static constexpr int isoWeekNumbers = 1;

    static WABDatesController *sharedInstance();
    // A pane of its own (tests).
    WABDatesController();
    ~WABDatesController() override;

    // Builds the pane and its icon item once.
    Q_INVOKABLE void setupPreferences();
    WPKIconbarPrefItem *iconbarPrefItem() override;
    QWidget *preferencesClientView() override;
    QUrl helpURL() override { return {}; }
    // Puts the controls on the pane's defaults without storing them.
    void defaultsActivated(QObject *sender) override;
    // Stores the five values shown and tells the browsers.
    Q_INVOKABLE void savePreferences() override;
    Q_INVOKABLE void loadPreferences();
    Q_INVOKABLE void applicationIsTerminating() { }

    // The week-numbering choice changed: ISO numbering selects Monday and
    // locks the first day; the notice shows for every mode but plain.
    void weekNumberActivated();

    QComboBox *weekNumberPopUpButton() const { return m_weekNumber; }
    QComboBox *firstDayPopUpButton() const { return m_firstDay; }
    QComboBox *timeIntervalPopUpButton() const { return m_timeInterval; }
    QComboBox *startHourPopUpButton() const { return m_startHour; }
    QComboBox *endHourPopUpButton() const { return m_endHour; }
    QWidget *weekNumberAlertView() const { return m_weekNumberAlert; }

    // The hour menus: start items are hours 0 ("Midnight") to 12 ("Noon"),
    // end items hours 12 ("Noon") to 24 ("Midnight").
    static QStringList startHourTitles();
    static QStringList endHourTitles();

private:
    void buildView();

    std::unique_ptr<WPKIconbarPrefItem> m_item;
    QPointer<QWidget> m_view;
    QComboBox *m_weekNumber = nullptr;
    QWidget *m_weekNumberAlert = nullptr;
    QComboBox *m_firstDay = nullptr;
    QComboBox *m_timeInterval = nullptr;
    QComboBox *m_startHour = nullptr;
    QComboBox *m_endHour = nullptr;
};
