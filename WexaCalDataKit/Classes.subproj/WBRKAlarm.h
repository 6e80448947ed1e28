#pragma once

#include "WBRKIcalPointers.h"

#include "WBRKSelfCheckingRecord.h"

#include <QDateTime>

#include <QPointer>

#include <optional>

class QTimeZone;
class WBRKTodo;
class WBRKCalendarElement;
namespace platform {
class PersistentStore;
}
class WBRKEvent;

// A relative trigger split into calendar units (negative before the owner).
struct WBRKTriggerComponents
{
    int days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;

    bool operator==(const WBRKTriggerComponents &) const = default;
};

// One reminder of a task or an event (entity "Alarm"): how (mode), when (a
// trigger relative to the owner or an absolute date) and with what (a sound,
// a file, an address). The fire date follows the trigger and the owner: it
// is computed again whenever either is set.
class WBRKAlarm : public WBRKSelfCheckingRecord<platform::ManagedObject>
{
    Q_OBJECT

public:
    explicit WBRKAlarm(QObject *parent = nullptr);
    ~WBRKAlarm() override;

    QString uniqueId() const;
    void setUniqueId(const QString &uniqueId);
    QVariant mode() const;
    void setMode(const QVariant &mode);
    QString email() const;
    void setEmail(const QString &email);
    QString audioPath() const;
    void setAudioPath(const QString &path);
    QString filePath() const;
    void setFilePath(const QString &path);
    QString triggerDuration() const;
    void setTriggerDuration(const QString &duration);
    // Whether the relative trigger counts from the owner's end (an event's
    // end, a task's due date) rather than from its start.
    bool triggerRelatedToEnd() const;
    void setTriggerRelatedToEnd(bool relatedToEnd);
    QDateTime triggerDateTime() const;
    void setTriggerDateTime(const QDateTime &date);
    // The wall-clock reading of the date in the default zone, taken as a
    // reading in the given zone.
    void setTriggerDateTime(const QDateTime &date, const QTimeZone &timeZone);
    QDateTime fireDateTime() const;
    void setFireDateTime(const QDateTime &date);
    bool fired() const;
    void setFired(bool fired);
    QDateTime modificationDate() const;

    WBRKTodo *todo() const;
    void setTodo(WBRKTodo *todo);
    WBRKEvent *event() const;
    using QObject::event; // the accessor leaves QObject's event handler visible
    void setEvent(WBRKEvent *event);
    WBRKTodo *referredTodo() const { return todo(); }
    WBRKEvent *referredEvent() const { return event(); }

    // The relative trigger in days, hours, minutes and seconds (weeks count
    // as seven days); nothing without a relative trigger.
    std::optional<WBRKTriggerComponents> triggerDurationComponents() const;
    void setTriggerDurationComponents(const std::optional<WBRKTriggerComponents> &components);
    static std::optional<WBRKTriggerComponents> componentsFromDuration(const QString &duration);

    // The fire date: the absolute trigger, or the owner's base date moved by
    // the relative trigger. With resetFired, a fire date in the past clears
    // "fired".
    void rebuildFireDateTime() { rebuildFireDateTimeAndFired(true); }
    // A new alarm like this one (mode, sound, file, address, trigger: the
    // duration when there is one) for `owner`, in `store` when one is
    // given, with its fire date built and scheduled in place of this one.
    // What an occurrence, generated or detached, takes from its source.
    WBRKAlarm *copyFor(WBRKCalendarElement *owner, platform::PersistentStore *store);
    void rebuildFireDateTimeAndFired(bool resetFired);
    static QDateTime fireDateFor(const QDateTime &base, const WBRKTriggerComponents &trigger);

    // Alarms taken from imported or received data must not open files or run
    // procedures: such an alarm becomes a display alarm.
    void makeSafeForImport();
    static int safeImportedMode(int mode);

    // A new VALARM component; the caller owns it.
    WBRKIcalComponentPtr alarm() const { return _createAlarmComponent(); }
    WBRKIcalComponentPtr _createAlarmComponent() const;
    QString icsStringRepresentation() const;

    void awakeFromInsert() override;
    void willSave() override;
    // A refresh may bring another trigger from the store: the components
    // worked out from the old one go with the values.
    void didTurnIntoFault() override;
    // Remembers the owner: a deleted alarm is scheduled until its deletion is
    // saved, and stopping its owner's alarms must reach it.
    void prepareForDeletion() override;
    // The task or event the alarm belonged to when it was deleted.
    platform::ManagedObject *ownerAtDeletion() const { return m_ownerAtDeletion; }
    // Removes an alarm without owner, of a reply copy or with both a
    // relative and an absolute trigger; gives the others their fire date;
    // always true.
    bool validateConsistency(platform::ObjectStoreError *error, int fixInconsistency) override;

    void didChangeValueForKey(const QString &key) override;

private:
    QDateTime baseDate() const;

    mutable std::optional<WBRKTriggerComponents> m_components;
    bool m_rebuilding = false;
    QPointer<platform::ManagedObject> m_ownerAtDeletion;
};
