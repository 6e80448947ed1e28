#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

namespace platform {

// Preferences in layered domains. Lookup order, highest first: the suites
// added with addSuiteNamed (the latest added first), the application domain,
// the registration domain. Each persistent domain is one XML property list,
// <folder>/<domain>.plist (folder $XDG_CONFIG_HOME/Pelmora), written atomically.
//
// Changes are kept in memory and written by synchronize(), or, once
// setWritesChangesWhenMade(true), also at the next turn of the event loop
// after they are made (the shared instance does so, and synchronizes when the
// application is about to quit); synchronize() also reloads domains that have
// no unsaved change. Every change of a value posts
// "NSUserDefaultsDidChangeNotification" through the default NotificationCenter,
// with this object as sender. Thread-safe.
class UserDefaults
{
public:
    static constexpr const char *didChangeNotification = "NSUserDefaultsDidChangeNotification";

    // Domain "com.norvale.Pelmora" unless set with setApplicationDomain before first use.
    static UserDefaults &standardUserDefaults();
    static void setApplicationDomain(const QString &domain);

    // A separate instance, e.g. for tests; an empty folder means the standard one.
    explicit UserDefaults(const QString &applicationDomain, const QString &folder = {});
    ~UserDefaults();
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    QString applicationDomain() const;

    void registerDefaults(const QVariantMap &defaults);

    QVariant objectForKey(const QString &key) const;
    QString stringForKey(const QString &key) const;      // strings and numbers; else empty
    bool boolForKey(const QString &key) const;           // also "YES"/"1" strings and numbers
    qint64 integerForKey(const QString &key) const;
    double doubleForKey(const QString &key) const;
    QVariantList arrayForKey(const QString &key) const;  // empty unless an array
    QVariantMap dictionaryForKey(const QString &key) const;
    QByteArray dataForKey(const QString &key) const;

    // Into the application domain. An invalid value removes the key; a value
    // with no property-list form is refused (logged, nothing changes).
    void setObject(const QVariant &value, const QString &key);
    void setBool(bool value, const QString &key);
    void setInteger(qint64 value, const QString &key);
    void setDouble(double value, const QString &key);
    // Stores the opposite of boolForKey(key): an absent key becomes true.
    void complementBoolForKey(const QString &key);
    void removeObjectForKey(const QString &key);

    void addSuiteNamed(const QString &domain);
    void removeSuiteNamed(const QString &domain);

    QVariantMap persistentDomainForName(const QString &name) const;
    void setPersistentDomain(const QVariantMap &domain, const QString &name);
    void removePersistentDomainForName(const QString &name);

    // Writes changed domains, reloads the others; false when a write failed.
    bool synchronize();
    // Whether each change is written to its file at the next turn of the
    // application's event loop (the changes made until then in one write);
    // domains without unsaved changes are not reloaded then.
    void setWritesChangesWhenMade(bool flag);

    // Every key visible through the layers, with its winning value.
    QVariantMap dictionaryRepresentation() const;

    // All the defaults hold, in memory and in their folder's domain files,
    // to be put back with restore(): the test main puts them back after each
    // test, so no test sees the settings another left.
    class Snapshot
    {
    public:
        Snapshot();
        ~Snapshot();
        Snapshot(const Snapshot &);
        Snapshot &operator=(const Snapshot &);

    private:
        friend class UserDefaults;
        struct Data;
        std::shared_ptr<const Data> d;
    };
    Snapshot snapshot() const;
    // What restore() does with the registered defaults. Kept: those
    // registered since the snapshot stay, as the objects that registered them
    // (made once, living on) read them; the settings are put back all the same.
    enum class Registrations { Restored, Kept };
    // Posts the change notification when anything visible changed.
    void restore(const Snapshot &snapshot, Registrations registrations = Registrations::Restored);

private:
    void scheduleWrite();
    void writeChanges();

    struct Private;
    std::unique_ptr<Private> d;
};

// The shared defaults, read and written from all over the program.
inline UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}

} // namespace platform
