#pragma once

#include "PHSunslateDayList.h"
#include "PHStoreHost.h"
#include "PHWeather.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointer>

#include <memory>

class PHSunslateDataSource;
class PHSunslatePreferences;
class PHSunslateWindow;
class PHWeatherService;
class QMessageBox;
class QTimer;

namespace platform {
class UserDefaults;
}

// The spine of the Sunslate: the window, the displayed day, the list's
// records from the stores while the helper holds them (the no-data form
// otherwise), ticking tasks, the task filter, the clock and the weather.
class PHSunslateController : public QObject
{
    Q_OBJECT

public:
    explicit PHSunslateController(platform::UserDefaults &defaults, QObject *parent = nullptr);
    ~PHSunslateController() override;

    // What the helper tells before it starts Pelmora and quits, when
    // Pelmora's categories are not there yet (it never ran here).
    static std::unique_ptr<QMessageBox> notLaunchedAlert();

    // Shows the window, or closes it when it is visible.
    void toggleSunslateWindow();
    PHSunslateWindow *window(); // made on first use
    bool isWindowShown() const;

    // The page of the window's preferences tab (the window takes it).
    void setPreferences(std::unique_ptr<PHSunslatePreferences> preferences);
    // Shows the window when it is hidden, in its preferences tab.
    void openPreferences();
    // Enters the preferences tab, or leaves it storing what it shows.
    void setPreferencesShown(bool shown);

    // The stores arrive (a data source over them) or go (nullptr).
    void setDataSource(std::unique_ptr<PHSunslateDataSource> source);
    // The stores are about to load: the no-data form says so.
    void contextsWillLoad();

    QDate displayedDate() const { return m_date; }
    // The period listed: the displayed day, or the week or the month grid
    // the drawer's calendar shows around it.
    PHSunslateDayList::Period displayedPeriod() const { return m_period; }
    void setDisplayedDate(const QDate &date);
    PHSunslateDayList::TaskFilter taskFilter() const;
    void reload();

    // A task row's box (index into the tasks shown).
    void toggleTask(int taskIndex, bool ticked);

    void setWeatherService(PHWeatherService *service);
    void applyWeather(const PHWeather::Reading &reading);
    void updateTitle();
    // The clock's size and time zone, as the preferences keep them.
    void updateClock();
    // The size stored (0 large, any other small), small while none is.
    static int clockSize(const platform::UserDefaults &defaults);

Q_SIGNALS:
    void quickTaskRequested();
    void launchPelmoraRequested();
    // The toggle hides the window (a quick entry shown goes with it).
    void windowHiding();
    void windowBroughtToFront();
    void windowClosed();

private:
    // The drawer's calendar moved: its date and mode give the period listed.
    void calendarChanged();
    // The recurring records get their occurrences in the period (and the
    // coming week) before the list fetches; the fetches go to the debug log.
    void prepareFetch();

    platform::UserDefaults &m_defaults;
    std::unique_ptr<PHSunslateWindow> m_window;
    // Until the window is made; then it is the window's.
    std::unique_ptr<PHSunslatePreferences> m_pendingPreferences;
    PHSunslatePreferences *m_preferences = nullptr;
    std::unique_ptr<PHSunslateDataSource> m_source;
    QDate m_date = QDate::currentDate();
    PHSunslateDayList::Period m_period = PHSunslateDayList::dayPeriod(m_date);
    QList<PHSunslateDayList::Record> m_shownTasks;
    // The tasks ticked here (by unique id): they stay listed, struck
    // through, while the filter shows completed tasks, until the period
    // listed changes.
    QSet<QString> m_tickedHere;
    QPointer<PHWeatherService> m_weather;
    std::optional<qint64> m_temperature;
    QTimer *m_clockTimer;
    bool m_placed = false;
    QTimer *m_weatherTimer;
    QString m_noDataText;
};
