#pragma once

#include "PHHotKeyCenter.h"

#include <QObject>
#include <QPointer>

#include <memory>

class PHController;
class PHHelperService;
class PHMetadataIndex;
class PHQuickEntryController;
class PHQuickEntryDelivery;
class PHRemindersController;
class PHScheduler;
class PHStoreHost;
class PHSunslateController;
class PHWeatherService;

namespace platform {
class SleepMonitor;
class UserDefaults;
}

// The helper as a whole: its bus name, the store arbitration, reminders,
// the Sunslate, the quick entry, the hot keys and the metadata index, wired
// together.
class PHFirstRunSheet;
class QWidget;

class PHApplication : public QObject
{
    Q_OBJECT

public:
    PHApplication();
    ~PHApplication() override;

    // False when the helper should leave: another copy runs, or there is no
    // data of Pelmora at all.
    bool start();

private:
    void storesLoaded();
    void storesClosing();
    void openPreferences();
    // What a key, or Pelmora asking for what it does, brings about.
    void hitHotKey(PHHotKeyCenter::Action action);
    // The first-run help over a window (none: on its own), while it is due
    // under that key.
    void showFirstRunHelp(QWidget *over, const char *key);

    std::unique_ptr<platform::UserDefaults> m_defaults;
    std::unique_ptr<PHScheduler> m_scheduler;
    std::unique_ptr<PHStoreHost> m_host;
    std::unique_ptr<PHHelperService> m_service;
    std::unique_ptr<PHController> m_controller;
    std::unique_ptr<PHHotKeyCenter> m_hotKeys;
    std::unique_ptr<PHQuickEntryDelivery> m_delivery;
    std::unique_ptr<PHQuickEntryController> m_quickEntry;
    std::unique_ptr<PHRemindersController> m_reminders;
    std::unique_ptr<PHSunslateController> m_sunslate;
    std::unique_ptr<PHWeatherService> m_weather;
    std::unique_ptr<platform::SleepMonitor> m_sleep;
    std::unique_ptr<PHMetadataIndex> m_metadataIndex;
    QPointer<PHFirstRunSheet> m_firstRun;
};
