#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>

#include <functional>

// The main program's side of the helper's quick entries: the InsertTask
// method on the session bus. An entry is taken only from the helper's name
// owner of the same user, and only within the size limits; the text then
// goes to the task list as one iCalendar text with its category.
class WABTaskQuickEntryReceiver : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.norvale.Pelmora.QuickEntry")

public:
    using Insert = std::function<bool(const QString &ics, const QString &categoryId)>;

    WABTaskQuickEntryReceiver(const QDBusConnection &bus, Insert insert, QObject *parent = nullptr);
    ~WABTaskQuickEntryReceiver() override;

    // False when the object path is taken on this bus.
    bool isRegistered() const { return m_registered; }

public Q_SLOTS:
    Q_SCRIPTABLE bool InsertTask(const QString &ics, const QString &primaryCategoryId);

private:
    QDBusConnection m_bus;
    Insert m_insert;
    bool m_registered = false;
};
