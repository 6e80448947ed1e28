#pragma once

#include "PHHotKeyCenter.h"
#include "PHWeather.h"

#include <QWidget>

#include <array>
#include <functional>

class PHKeyComboField;
class QCheckBox;
class QComboBox;
class QLabel;
class QTimer;

namespace platform {
class UserDefaults;
}

// The Sunslate preferences: the three key combinations and the follow-up
// key, the task filter, the clock size and time zone, the temperature unit
// and the weather city. The keys idle while the window is open; OK stores everything, Cancel
// nothing. The city typed is looked up 3 seconds after the last key (at once
// on Return) without blocking; the window says that the text is sent.
class PHPreferencesWindow : public QWidget
{
    Q_OBJECT

public:
    PHPreferencesWindow(PHHotKeyCenter &hotKeys, platform::UserDefaults &defaults, QWidget *parent = nullptr);
    ~PHPreferencesWindow() override;

    // How a city is looked up; its answer comes back through showCities.
    void setCitySearch(std::function<void(const QString &typed)> search) { m_search = std::move(search); }
    void showCities(const QList<PHWeather::City> &cities);

    // Reads the stored values and switches the keys off (the window opens).
    void refreshContents();

    PHKeyComboField *comboField(PHHotKeyCenter::Action action) const { return m_fields[int(action)]; }
    QComboBox *followUpBox() const { return m_followUp; }
    QComboBox *cityBox() const { return m_city; }
    QComboBox *timeZoneBox() const { return m_timeZone; }
    QLabel *cityNotice() const { return m_cityNotice; }
    QCheckBox *completedCheck() const { return m_completed; }

public Q_SLOTS:
    void ok();
    void cancel();

Q_SIGNALS:
    void saved();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void typed(PHHotKeyCenter::Action action, const platform::hotkeys::KeyCombo &combo);
    void searchNow();

    PHHotKeyCenter &m_hotKeys;
    platform::UserDefaults &m_defaults;
    std::array<PHKeyComboField *, PHHotKeyCenter::actionCount> m_fields{};
    QComboBox *m_followUp;
    QCheckBox *m_completed;
    QCheckBox *m_cancelled;
    QCheckBox *m_highPriority;
    QComboBox *m_clockSize;
    QComboBox *m_timeZone;
    QComboBox *m_temperature;
    QComboBox *m_city;
    QLabel *m_cityNotice;
    QTimer *m_searchDelay;
    QList<PHWeather::City> m_cities;
    std::function<void(const QString &)> m_search;
    QString m_lastSearched;
    bool m_open = false;
};
