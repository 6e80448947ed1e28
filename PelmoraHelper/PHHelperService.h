#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QVariantMap>

#include <memory>

class PHController;

namespace platform {
class DistributedNotificationListener;
}

// The helper's face on the session bus (see platform/ipc/HelperProtocol.h):
// owns the helper's well-known name, answers the main program's methods and
// the notifications it posts, and reports the Sunslate window. Requests
// without data come from any process of this user; the hot-key settings only
// from the main program's name owner, checked.
class PHHelperService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.norvale.Pelmora.Helper")

public:
    explicit PHHelperService(const QDBusConnection &bus, QObject *parent = nullptr);
    ~PHHelperService() override;

    // Takes the name; false when another helper has it (this copy leaves).
    bool claim();
    void setController(PHController *controller) { m_controller = controller; }

    // The hot-key settings of the main program's pane, checked: each
    // combination a {keyCode, modifiers} map of small integers, the follow-up
    // tag 0 to 2. False (and nothing emitted) for anything else.
    static bool isValidHotKeySettings(const QVariantMap &userInfo);

public Q_SLOTS:
    Q_SCRIPTABLE QString Version();
    Q_SCRIPTABLE void Quit();
    Q_SCRIPTABLE bool ReleaseStores();
    Q_SCRIPTABLE void ToggleSunslate();
    Q_SCRIPTABLE void NewTaskQuickEntry();
    Q_SCRIPTABLE void NewEventQuickEntry();
    // A global key's action ran (the desktop's binding started the program
    // with its switch): it goes through the hot keys, which may be off.
    Q_SCRIPTABLE void HotKey(const QString &identifier);

Q_SIGNALS:
    Q_SCRIPTABLE void SunslateWindowDidBecomeFront();
    Q_SCRIPTABLE void SunslateWindowDidClose();

    void quitRequested();
    void toggleSunslateRequested();
    void taskQuickEntryRequested();
    void eventQuickEntryRequested();
    void hotKeyPressed(const QString &identifier);
    void disableHotKeysRequested();
    void enableHotKeysRequested();
    void hotKeySettingsChanged(const QVariantMap &userInfo);

public:
    // Reports posted both as signals of this interface and as the
    // notifications the main program observes.
    void reportSunslateFront();
    void reportSunslateClosed();

private Q_SLOTS:
    void notificationReceived(const QDBusMessage &message);

private:
    bool callerIsSameUser();

    QDBusConnection m_bus;
    std::unique_ptr<platform::DistributedNotificationListener> m_notifications;
    PHController *m_controller = nullptr;
    bool m_claimed = false;
};
