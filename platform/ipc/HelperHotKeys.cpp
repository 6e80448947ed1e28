#include "platform/ipc/HelperHotKeys.h"

#include <Qt>

namespace platform::hotkeys {

namespace {

struct KeyEntry
{
    int macCode;
    int qtKey;
    const char *name;
};

// The Mac virtual-key codes of an ANSI keyboard.
const KeyEntry keyTable[] = {
    {0, Qt::Key_A, "A"},   {1, Qt::Key_S, "S"},   {2, Qt::Key_D, "D"},   {3, Qt::Key_F, "F"},
    {4, Qt::Key_H, "H"},   {5, Qt::Key_G, "G"},   {6, Qt::Key_Z, "Z"},   {7, Qt::Key_X, "X"},
    {8, Qt::Key_C, "C"},   {9, Qt::Key_V, "V"},   {11, Qt::Key_B, "B"},  {12, Qt::Key_Q, "Q"},
    {13, Qt::Key_W, "W"},  {14, Qt::Key_E, "E"},  {15, Qt::Key_R, "R"},  {16, Qt::Key_Y, "Y"},
    {17, Qt::Key_T, "T"},  {18, Qt::Key_1, "1"},  {19, Qt::Key_2, "2"},  {20, Qt::Key_3, "3"},
    {21, Qt::Key_4, "4"},  {22, Qt::Key_6, "6"},  {23, Qt::Key_5, "5"},  {24, Qt::Key_Equal, "="},
    {25, Qt::Key_9, "9"},  {26, Qt::Key_7, "7"},  {27, Qt::Key_Minus, "-"}, {28, Qt::Key_8, "8"},
    {29, Qt::Key_0, "0"},  {30, Qt::Key_BracketRight, "]"}, {31, Qt::Key_O, "O"}, {32, Qt::Key_U, "U"},
    {33, Qt::Key_BracketLeft, "["}, {34, Qt::Key_I, "I"}, {35, Qt::Key_P, "P"}, {36, Qt::Key_Return, "Return"},
    {37, Qt::Key_L, "L"},  {38, Qt::Key_J, "J"},  {39, Qt::Key_Apostrophe, "'"}, {40, Qt::Key_K, "K"},
    {41, Qt::Key_Semicolon, ";"}, {42, Qt::Key_Backslash, "\\"}, {43, Qt::Key_Comma, ","}, {44, Qt::Key_Slash, "/"},
    {45, Qt::Key_N, "N"},  {46, Qt::Key_M, "M"},  {47, Qt::Key_Period, "."}, {48, Qt::Key_Tab, "Tab"},
    {49, Qt::Key_Space, "Space"}, {50, Qt::Key_QuoteLeft, "`"}, {51, Qt::Key_Backspace, "Backspace"},
    {53, Qt::Key_Escape, "Esc"}, {96, Qt::Key_F5, "F5"}, {97, Qt::Key_F6, "F6"}, {98, Qt::Key_F7, "F7"},
    {99, Qt::Key_F3, "F3"}, {100, Qt::Key_F8, "F8"}, {101, Qt::Key_F9, "F9"}, {103, Qt::Key_F11, "F11"},
    {109, Qt::Key_F10, "F10"}, {111, Qt::Key_F12, "F12"}, {115, Qt::Key_Home, "Home"}, {116, Qt::Key_PageUp, "PgUp"},
    {117, Qt::Key_Delete, "Del"}, {118, Qt::Key_F4, "F4"}, {119, Qt::Key_End, "End"}, {120, Qt::Key_F2, "F2"},
    {121, Qt::Key_PageDown, "PgDown"}, {122, Qt::Key_F1, "F1"}, {123, Qt::Key_Left, "Left"},
    {124, Qt::Key_Right, "Right"}, {125, Qt::Key_Down, "Down"}, {126, Qt::Key_Up, "Up"},
};

const KeyEntry *entryForMac(int code)
{
    for (const KeyEntry &entry : keyTable) {
        if (entry.macCode == code)
            return &entry;
    }
    return nullptr;
}

} // namespace

QVariantMap KeyCombo::plist() const
{
    return {{QStringLiteral("keyCode"), keyCode}, {QStringLiteral("modifiers"), modifiers}};
}

KeyCombo KeyCombo::fromPlist(const QVariant &value)
{
    const QVariantMap map = value.toMap();
    if (map.isEmpty())
        return clear();
    KeyCombo combo;
    const int code = map.value(QStringLiteral("keyCode"), -1).toInt();
    const int mask = map.value(QStringLiteral("modifiers"), -1).toInt();
    combo.keyCode = code < 0 ? -1 : code;
    combo.modifiers = mask < 1 ? -1 : mask;
    return combo;
}

QString KeyCombo::displayString() const
{
    if (!isValid())
        return QStringLiteral("(None)");
    QStringList parts;
    if (modifiers & Command)
        parts << QStringLiteral("Ctrl");
    if (modifiers & Option)
        parts << QStringLiteral("Alt");
    if (modifiers & Control)
        parts << QStringLiteral("Super");
    if (modifiers & Shift)
        parts << QStringLiteral("Shift");
    const KeyEntry *entry = entryForMac(keyCode);
    parts << (entry ? QString::fromLatin1(entry->name) : QStringLiteral("Key %1").arg(keyCode));
    return parts.join(QLatin1Char('+'));
}

KeyCombo defaultSunslate() { return {15, Command | Control}; }
KeyCombo defaultTaskQuickEntry() { return {17, Command | Control}; }
KeyCombo defaultEventQuickEntry() { return {13, Command | Control}; }

int macKeyCodeForQtKey(int qtKey)
{
    for (const KeyEntry &entry : keyTable) {
        if (entry.qtKey == qtKey)
            return entry.macCode;
    }
    return -1;
}

int qtKeyForMacKeyCode(int keyCode)
{
    const KeyEntry *entry = entryForMac(keyCode);
    return entry ? entry->qtKey : 0;
}

int carbonModifiers(int qtModifiers)
{
    int mask = 0;
    if (qtModifiers & Qt::ControlModifier)
        mask |= Command;
    if (qtModifiers & Qt::AltModifier)
        mask |= Option;
    if (qtModifiers & Qt::MetaModifier)
        mask |= Control;
    if (qtModifiers & Qt::ShiftModifier)
        mask |= Shift;
    return mask;
}

KeyCombo comboFromQtKey(int qtKey, int qtModifiers)
{
    const int code = macKeyCodeForQtKey(qtKey);
    if (code < 0)
        return KeyCombo::clear();
    return {code, carbonModifiers(qtModifiers)};
}

} // namespace platform::hotkeys
