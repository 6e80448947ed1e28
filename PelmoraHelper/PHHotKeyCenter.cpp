#include "PHHotKeyCenter.h"

#include "PHDebugLog.h"

#include "platform/foundation/UserDefaults.h"

#include <utility>

namespace hk = platform::hotkeys;

PHHotKeyCenter::PHHotKeyCenter(platform::UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
}

QString PHHotKeyCenter::identifier(Action action)
{
    switch (action) {
    case Action::Sunslate: return QString::fromLatin1(hk::sunslateKey);
    case Action::TaskQuickEntry: return QString::fromLatin1(hk::taskQuickEntryKey);
    case Action::EventQuickEntry: return QString::fromLatin1(hk::eventQuickEntryKey);
    }
    return {};
}

std::optional<PHHotKeyCenter::Action> PHHotKeyCenter::actionForIdentifier(const QString &identifier)
{
    for (int i = 0; i < actionCount; ++i) {
        if (PHHotKeyCenter::identifier(Action(i)) == identifier)
            return Action(i);
    }
    return std::nullopt;
}

hk::KeyCombo PHHotKeyCenter::defaultCombo(Action action)
{
    switch (action) {
    case Action::Sunslate: return hk::defaultSunslate();
    case Action::TaskQuickEntry: return hk::defaultTaskQuickEntry();
    case Action::EventQuickEntry: return hk::defaultEventQuickEntry();
    }
    return hk::KeyCombo::clear();
}

QString PHHotKeyCenter::name(Action action)
{
    switch (action) {
    case Action::Sunslate: return QStringLiteral("Sunslate HotKey");
    case Action::TaskQuickEntry: return QStringLiteral("Task QuickEntry HotKey");
    case Action::EventQuickEntry: return QStringLiteral("Event QuickEntry HotKey");
    }
    return {};
}

QString PHHotKeyCenter::commandLineSwitch(Action action)
{
    switch (action) {
    case Action::Sunslate: return QStringLiteral("--toggle-sunslate");
    case Action::TaskQuickEntry: return QStringLiteral("--new-task");
    case Action::EventQuickEntry: return QStringLiteral("--new-event");
    }
    return {};
}

void PHHotKeyCenter::install(Action action, const hk::KeyCombo &combo)
{
    Key &key = m_keys[int(action)];
    const bool bound = key.armed && key.combo == combo;
    key.combo = combo;
    key.armed = true;
    m_defaults.setObject(combo.plist(), identifier(action));
    if (!bound)
        Q_EMIT bindingChanged(action, combo);
}

void PHHotKeyCenter::registerAll()
{
    static const char *const debugFormats[] = {"Sunslate keyCombo:%1", "Task QuickEntry keyCombo:%1",
                                               "Event QuickEntry keyCombo:%1"};
    for (int i = 0; i < actionCount; ++i) {
        const QVariant stored = m_defaults.objectForKey(identifier(Action(i)));
        const hk::KeyCombo combo = stored.isValid() ? hk::KeyCombo::fromPlist(stored) : defaultCombo(Action(i));
        PHDebugLog(QString::fromLatin1(debugFormats[i]).arg(combo.displayString()));
        install(Action(i), combo);
    }
    m_defaults.synchronize();
}

int PHHotKeyCenter::followUpTag() const
{
    return int(m_defaults.integerForKey(QString::fromLatin1(hk::followUpKey)));
}

void PHHotKeyCenter::disableHandling()
{
    // A second request (Pelmora shows its pane again) keeps the keys the
    // first put aside: forgetting them would leave them off for good.
    for (int i = 0; i < actionCount; ++i) {
        if (m_keys[i].armed) {
            m_temporarilyDisabled.append(Action(i));
            m_keys[i].armed = false;
            Q_EMIT bindingChanged(Action(i), hk::KeyCombo::clear());
        }
    }
}

void PHHotKeyCenter::enableHandling()
{
    const QList<Action> resting = std::exchange(m_temporarilyDisabled, {});
    for (Action action : resting) {
        m_keys[int(action)].armed = true;
        Q_EMIT bindingChanged(action, m_keys[int(action)].combo);
    }
}

void PHHotKeyCenter::applyExternalSettings(const QVariantMap &userInfo)
{
    m_temporarilyDisabled.clear();
    for (int i = 0; i < actionCount; ++i) {
        const QString key = identifier(Action(i));
        if (!userInfo.contains(key))
            continue;
        const hk::KeyCombo combo = hk::KeyCombo::fromPlist(userInfo.value(key));
        if (Action(i) == Action::Sunslate)
            PHDebugLog(QStringLiteral("Sunslate: Sunslate Hot Key changed to:%1").arg(combo.displayString()));
        install(Action(i), combo);
    }
    const QString followUp = QString::fromLatin1(hk::followUpKey);
    if (userInfo.contains(followUp))
        m_defaults.setInteger(userInfo.value(followUp).toLongLong(), followUp);
    else
        m_defaults.removeObjectForKey(followUp);
    m_defaults.synchronize();
}

void PHHotKeyCenter::setCombo(Action action, const hk::KeyCombo &combo)
{
    for (int i = 0; i < actionCount; ++i) {
        if (Action(i) != action && combo.isValid() && m_keys[i].combo == combo)
            install(Action(i), hk::KeyCombo::clear());
    }
    install(action, combo);
    m_defaults.synchronize();
}

bool PHHotKeyCenter::press(Action action)
{
    const Key &key = m_keys[int(action)];
    if (!key.armed || !key.combo.isValid())
        return false;
    Q_EMIT triggered(action);
    return true;
}
