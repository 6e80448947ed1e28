#pragma once

#include <QString>
#include <QVariantMap>

// The helper's hot keys as the main program and the helper exchange them: a
// key code of the Mac virtual-key table and a modifier mask in the Carbon
// encoding, kept in that form in the helper's defaults and in the
// "PHUserDefaultsDidChangeExternallyNotification" payload. One table maps the
// codes to Qt keys and the modifiers to the Linux keys: Command is Ctrl,
// Control is Super, Option is Alt, Shift is Shift.
namespace platform::hotkeys {

inline constexpr const char *helperDefaultsDomain = "com.norvale.Pelmora.Helper";
inline constexpr const char *sunslateKey = "PHSunslateKeyHotKeyIdentifier";
inline constexpr const char *taskQuickEntryKey = "PHTaskQuickEntryHotKeyIdentifier";
inline constexpr const char *eventQuickEntryKey = "PHEventQuickEntryHotKeyIdentifier";
inline constexpr const char *followUpKey = "kPHQuickEntryFollowUpKeyTag";
inline constexpr const char *disableNotification = "PHDisableHotKeysHandlingNotification";
inline constexpr const char *enableNotification = "PHEnableHotKeysHandlingNotification";
inline constexpr const char *changedNotification = "PHUserDefaultsDidChangeExternallyNotification";

enum CarbonModifier { Command = 256, Shift = 512, Option = 2048, Control = 4096 };

struct KeyCombo
{
    int keyCode = -1;
    int modifiers = -1;

    static KeyCombo clear() { return {}; }
    bool isValid() const { return keyCode >= 0 && modifiers != 0 && modifiers != -1; }
    bool isClear() const { return keyCode == -1 && modifiers == -1; }
    bool operator==(const KeyCombo &other) const = default;

    // {keyCode, modifiers}; an empty or missing dictionary reads as clear,
    // a negative key code as -1 and modifiers below 1 as -1.
    QVariantMap plist() const;
    static KeyCombo fromPlist(const QVariant &value);

    // "Ctrl+Super+R" (Command, Option, Control, Shift order); "(None)" when
    // not valid.
    QString displayString() const;
};

// The defaults the helper uses when its defaults hold none: Ctrl+Super (the
// Mac's Control-Command) with R, T and W.
KeyCombo defaultSunslate();
KeyCombo defaultTaskQuickEntry();
KeyCombo defaultEventQuickEntry();

// Mac key code of a Qt key (Qt::Key value), -1 when the table lacks it, and back.
int macKeyCodeForQtKey(int qtKey);
int qtKeyForMacKeyCode(int keyCode);
// Carbon mask of Qt keyboard modifiers (Qt::KeyboardModifiers value).
int carbonModifiers(int qtModifiers);
// A combination from a key event's key and modifiers; clear for a key
// outside the table.
KeyCombo comboFromQtKey(int qtKey, int qtModifiers);

} // namespace platform::hotkeys
