#pragma once

#include "platform/ipc/HelperHotKeys.h"

#include <QObject>
#include <QVariantMap>

#include <array>

namespace platform {
class UserDefaults;
}

// The helper's three global keys. On Linux no program may grab keys, so each
// key is an action ("PelmoraHelper --toggle-sunslate" ...) that the desktop
// binds to the combination; the helper keeps the combinations in its
// defaults in the Mac form the main program edits. A registered key is armed
// and its action runs; an unregistered or switched-off key idles.
class PHHotKeyCenter : public QObject
{
    Q_OBJECT

public:
    enum class Action { Sunslate, TaskQuickEntry, EventQuickEntry };
    static constexpr int actionCount = 3;

    explicit PHHotKeyCenter(platform::UserDefaults &defaults, QObject *parent = nullptr);

    static QString identifier(Action action);
    static std::optional<Action> actionForIdentifier(const QString &identifier);
    static platform::hotkeys::KeyCombo defaultCombo(Action action);
    // The key's name: "Sunslate HotKey", "Task QuickEntry HotKey", "Event QuickEntry HotKey".
    static QString name(Action action);
    // The command-line switch of an action: "--toggle-sunslate", "--new-task", "--new-event".
    static QString commandLineSwitch(Action action);

    // Reads each combination from the defaults (the default one when none),
    // writes it back and arms the key.
    void registerAll();

    platform::hotkeys::KeyCombo combo(Action action) const { return m_keys[int(action)].combo; }
    bool isArmed(Action action) const { return m_keys[int(action)].armed; }
    int followUpTag() const;

    // The main program's pane captures keys: every armed key idles, its
    // desktop binding lifted, and is remembered; enabling arms the
    // remembered ones again (once).
    void disableHandling();
    void enableHandling();
    // New combinations from the main program (already checked): the
    // remembered keys are forgotten, each combination given is installed,
    // armed and stored, with the follow-up tag.
    void applyExternalSettings(const QVariantMap &userInfo);
    // The helper's own editor: a combination typed for one key clears it
    // from the other two, so that none is used twice.
    void setCombo(Action action, const platform::hotkeys::KeyCombo &combo);

    // A key was pressed (its action came in): true when it was armed and
    // triggered() was emitted.
    bool press(Action action);

Q_SIGNALS:
    void triggered(PHHotKeyCenter::Action action);
    // What the desktop should bind the key's action to changed: its
    // combination while armed, the cleared one while it idles, so that a
    // resting key's combination reaches the window that captures keys.
    void bindingChanged(PHHotKeyCenter::Action action, const platform::hotkeys::KeyCombo &combo);

private:
    struct Key
    {
        platform::hotkeys::KeyCombo combo;
        bool armed = false;
    };
    void install(Action action, const platform::hotkeys::KeyCombo &combo);

    platform::UserDefaults &m_defaults;
    std::array<Key, actionCount> m_keys;
    QList<Action> m_temporarilyDisabled;
};
