#pragma once

#include "WBRKCalendarElement.h"

#include "WFKCalendar.h"

#include <QTimeZone>
#include <QVariantList>

#include <optional>

namespace platform {
class PersistentStore;
}
class WBRKSpotlightQueue;

// An event (entity "Event"): a calendar element with a start and an end.
//
// Its dates take one of three forms:
// - zoned: `dtstart` and `dtend` are instants, the zone names say in which
//   zone the wall-clock times were entered (seconds are dropped);
// - all-day: `allDay` is set, both zone names are "GMT" and the dates are
//   12:00:00 GMT of the first and of the last day;
// - floating: no zone names; the dates are the instants whose GMT fields are
//   the floating wall-clock fields.
//
// A recurring source event keeps its detached occurrences in "recurevents"
// and its generated (in-memory) occurrences in an occurrence cache of object
// ids; a detached occurrence reaches its source through "event", a generated
// one through the source's object id or, failing that, by unique id.
class WBRKEvent : public WBRKCalendarElement
{
    Q_OBJECT

public:
    using Components = WFKCalendar::Components;

    explicit WBRKEvent(QObject *parent = nullptr);
    ~WBRKEvent() override;

    // Plain accessors.
    QDateTime dtstart() const override;
    void setDtstart(const QDateTime &date);
    QDateTime dtend() const;
    void setDtend(const QDateTime &date);
    QString dtstartTimezone() const;
    void setDtstartTimezone(const QString &name);
    QString dtendTimezone() const;
    void setDtendTimezone(const QString &name);
    // The VTIMEZONE text of the zones the file the event came from defined
    // itself (their zone names are the rules built from them), written back
    // with the event; empty for system zones.
    QString timezoneDefinition() const;
    void setTimezoneDefinition(const QString &definition);
    // The definitions that place the event's times: its own, or its
    // source's for a generated occurrence, which keeps none.
    QString zoneDefinitions() const;
    // The TZID to write for one of the event's zone names: the definition's
    // own TZID for a zone the file defined, else the name.
    QString tzidForZoneName(const QString &zoneName) const;
    // The definitions a calendar carrying the event's component needs: its
    // own, and those of its source for an occurrence.
    QStringList timezoneDefinitionsToWrite() const;
    bool allDay() const;
    void setAllDay(bool allDay);
    bool isBirthday() const;
    void setIsBirthday(bool isBirthday);
    bool isFloating() const;

    // Setting a date with its form: all-day keeps the GMT calendar day at
    // 12:00:00 GMT; otherwise the wall-clock time to the minute that `date`
    // shows in the default zone, read in `zone` (the default zone when none
    // is given), with the name of that zone. An editor passes what the user
    // typed; a time entered for Tokyo is kept as that time in Tokyo.
    void setDtstart(const QDateTime &date, const QTimeZone &zone, bool allDay);
    void setDtend(const QDateTime &date, const QTimeZone &zone, bool allDay);
    using WBRKCalendarElement::setRecurrenceId;
    void setRecurrenceId(const QDateTime &date, const QTimeZone &zone, bool allDay);
    // The same for a date that already is the instant (the readers, the
    // expansion): kept as given, seconds dropped.
    void setDtstartInstant(const QDateTime &date, const QTimeZone &zone, bool allDay);
    void setDtendInstant(const QDateTime &date, const QTimeZone &zone, bool allDay);
    void setRecurrenceIdInstant(const QDateTime &date, bool allDay);

    icaltimetype dtstartAsIcaltime() const override;
    icaltimetype dtendAsIcaltime() const;

    // The start and the end on the local clock: a floating event keeps its
    // wall-clock fields as GMT, which are read here as local time (10:00
    // floating is 10:00 wherever the reader is); other events as stored.
    QDateTime localDtstart() const;
    QDateTime localDtend() const;

    Components floatingStartDateComponents() const;
    void setFloatingStartDateComponents(const Components &components);
    Components floatingEndDateComponents() const;
    void setFloatingEndDateComponents(const Components &components);
    Components allDayStartDateComponents() const { return floatingStartDateComponents(); }
    Components allDayEndDateComponents() const { return floatingEndDateComponents(); }
    std::optional<Components> floatingRecurrenceIdDateComponents() const;
    void setFloatingRecurrenceIdDateComponents(const std::optional<Components> &components);

    // Source and occurrences.
    WBRKEvent *event() const;
    using QObject::event; // the accessor leaves QObject's event handler visible
    void setEvent(WBRKEvent *source) { setEvent(source, true); }
    void setEvent(WBRKEvent *source, bool notify);
    WBRKCalendarElement *sourceCalendarElement() const override;
    using WBRKCalendarElement::setSourceCalendarElement;
    void setSourceCalendarElement(WBRKCalendarElement *source, bool notify) override;

    // The generated occurrences of a source (nothing for an occurrence).
    // The generated occurrences, every one (in the compact form those not
    // made yet are made first).
    QList<WBRKEvent *> occurences();
    // Those made so far: what the expansion itself works on.
    QList<WBRKEvent *> madeOccurences();
    // Records that no generated occurrence of this source is in the store
    // yet (its store's occurrence side is new), so that madeOccurences()
    // does not search the store; nothing once they are known.
    void noteNoOccurrencesMade();
    void addOccurencesObject(WBRKEvent *occurrence);
    void addOccurencesObjects(const QList<WBRKEvent *> &occurrences);
    void removeOccurencesObject(WBRKEvent *occurrence);
    void removeOccurencesObjects(const QList<WBRKEvent *> &occurrences);
    // Detached occurrences go to "recurevents", generated ones to the cache.
    QList<WBRKEvent *> recurevents() const;
    void addRecureventsObject(WBRKEvent *occurrence);
    void addRecurevents(const QList<WBRKEvent *> &occurrences);
    void removeRecureventsObject(WBRKEvent *occurrence);
    void removeRecurevents(const QList<WBRKEvent *> &occurrences);

    // Values for views: an occurrence shows its source's data.
    QList<WBRKAttendee *> showAttendees() const;
    QList<WBRKAlarm *> showAlarms() const;
    // Category records as maps with "uniqueId"; {"uniqueId": "0"} alone when
    // there are none.
    QVariantList showCategories() const;
    QString showRecurrence() const;

    platform::ManagedObject *replyevent() const;
    void setReplyevent(platform::ManagedObject *reply);
    platform::ManagedObject *subscribeInfo() const;
    void setSubscribeInfo(platform::ManagedObject *info);

    // Length in minutes (whole days for an all-day event), and as text.
    int duration() const;
    QString durationAsString() const;
    QString durationAsPrettyPrintString() const;

    static QSet<QString> keyPathsForValuesAffectingValueForKey(const QString &key);
    // The view values above by key ("showRecurrence"), then the element's.
    QVariant valueForKey(const QString &key) const override;

    bool validateConsistency(platform::ObjectStoreError *error, int fixInconsistency) override;
    void awakeFromInsert() override;
    void prepareForDeletion() override;

    // --- iCalendar (WBRKElementIcal) -----------------------------------------
    WBRKIcalComponentPtr _createCoreComponent() const override;
    void loadFromComponent(icalcomponent *component, platform::PersistentStore *store, bool withAlarms,
        bool withAttendees, bool withCategory, bool enableLog) override;
    static QString summaryFromComponent(icalcomponent *component);
    static QString locationFromComponent(icalcomponent *component);
    static QString noteFromComponent(icalcomponent *component);

    // --- Display extensions ----------------------------------------------------
    // The private scratch folder of event files (iCalendar files, previews):
    // "WBRKEvent" inside the user's private temporary folder; empty when
    // that folder cannot be had safely.
    static QString fileCacheFolder();
    static void createFileCache();
    static void cleanFileCache();
    QString pasteboardRepresentation() const;
    QString prettyPrintSchedule() const;
    // "sendUpdate" and "sendInvitation" across the event's family (its
    // source, the generated and the detached occurrences of that source).
    void disableUpdate();
    void enableUpdate();
    void disableInvitation();
    void enableInvitation();
    // Recomputes the fire dates of the alarms and hands them to the scheduler.
    void startAlarms();
    void stopAlarms();

    // --- Export extension ------------------------------------------------------
    // The events as separated text in the file (WBRKElementCsv); false when
    // it cannot be written.
    static bool csvExportEvents(const QList<WBRKEvent *> &events, const QStringList &keys,
        const QString &separator, const QString &path);

    // --- Metadata files (WBRKElementMetadataFile) -----------------------------
    // The writer of the events' files.
    static WBRKSpotlightQueue &spotlightQueue();
    static const QSet<QString> &metadataPropertyKeys();
    QSet<QString> propertiesUsedForMetadataRepresentation() const override { return metadataPropertyKeys(); }
    QVariantMap metaDataRepresentation() const override;
    void updateSpotlightMetadata() override;
    // A deleted event's file is removed once the deletion is saved.
    void didSave() override;
    // A fault forgets its generated occurrences: they are fetched again.
    void didTurnIntoFault() override;

    // --- Sync dictionary form (WBRKElementSyncDictionary) ------------------
    static const QSet<QString> &attributeNamesForSync();
    static const QSet<QString> &flagNamesForSync();
    static const QSet<QString> &relationshipNamesForSync();
    static const QSet<QString> &propertyNamesForSync();

protected:
    const WBRKDependentKeys *dependentKeys() const override;

private:
    static const WBRKDependentKeys &eventDependentKeys();
    void setZonedDate(const QString &dateKey, const QString &zoneKey, const QDateTime &date,
        const QTimeZone &zone, bool allDay);
    QString durationText(bool pretty) const;
    QList<WBRKEvent *> family();
    void setFamilyFlag(const QString &key, bool value);

    std::optional<QSet<platform::ManagedObjectID>> m_occurences;
    // The removal request of a deleted event, queued once the deletion is saved.
    QVariantMap m_pendingMetadataDeletion;
};
