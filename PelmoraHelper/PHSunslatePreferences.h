#pragma once

#include "PHHotKeyCenter.h"
#include "PHWeather.h"

#include <QWidget>

#include <array>
#include <functional>

class PHKeyComboField;
class WTKCheckButton;
class QComboBox;
class QLabel;
class QProgressBar;
class QTimer;

namespace platform {
class UserDefaults;
}

// The preferences tab of the Sunslate window: the three key combinations,
// the task filter, the clock size and time zone, the temperature unit and
// the weather city. The keys idle while the tab is shown; leaving it stores
// everything, closing the window in it restores the keys as they were. The
// city typed is looked up 3 seconds after the last key (at once on Return)
// without blocking; the tab says that the text is sent.
class PHSunslatePreferences : public QWidget
{
    Q_OBJECT

public:
    PHSunslatePreferences(PHHotKeyCenter &hotKeys, platform::UserDefaults &defaults, QWidget *parent = nullptr);
    ~PHSunslatePreferences() override;

    // How a city is looked up (true when the lookup started); its answer
    // comes back through showCities, and citySearchEnded follows it.
    void setCitySearch(std::function<bool(const QString &typed)> search) { m_search = std::move(search); }
    void showCities(const QList<PHWeather::City> &cities);
    // The lookup is over: the progress indicator stops.
    void citySearchEnded();

    // Reads the stored values and switches the keys off (the tab is entered).
    void refreshContents();
    bool isEditing() const { return m_open; }

    PHKeyComboField *comboField(PHHotKeyCenter::Action action) const { return m_fields[int(action)]; }
    QComboBox *cityBox() const { return m_city; }
    QComboBox *timeZoneBox() const { return m_timeZone; }
    QLabel *cityNotice() const { return m_cityNotice; }
    // Runs while a city is being looked up.
    QProgressBar *searchIndicator() const { return m_searching; }
    // The filter's three boxes are HUD check boxes.
    WTKCheckButton *completedCheck() const { return m_completed; }

    // Leaving the tab: the keys take the combinations shown and every
    // setting is stored.
    void savePreferences();
    // The window closes with the tab shown: the keys come back unchanged and
    // nothing is stored.
    void cancelPreferences();

private:
    void typed(PHHotKeyCenter::Action action, const platform::hotkeys::KeyCombo &combo);
    void searchNow();
    bool eventFilter(QObject *watched, QEvent *event) override;

    PHHotKeyCenter &m_hotKeys;
    platform::UserDefaults &m_defaults;
    std::array<PHKeyComboField *, PHHotKeyCenter::actionCount> m_fields{};
    WTKCheckButton *m_completed;
    WTKCheckButton *m_cancelled;
    WTKCheckButton *m_highPriority;
    QComboBox *m_clockSize;
    QComboBox *m_timeZone;
    QComboBox *m_temperature;
    QComboBox *m_city;
    QLabel *m_cityNotice;
    QProgressBar *m_searching;
    QTimer *m_searchDelay;
    QList<PHWeather::City> m_cities;
    std::function<bool(const QString &)> m_search;
    QString m_lastSearched;
    bool m_open = false;
};
