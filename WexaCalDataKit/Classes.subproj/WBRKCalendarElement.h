#pragma once

#include "WBRKIcalPointers.h"

#include "WBRKSelfCheckingRecord.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVariant>

class WBRKAlarm;
class WBRKAttendee;
class WBRKDependentKeys;
class WBRKDate;
class WBRKCategory;
class WBRKOrganizer;
class WBRKManagedObjectContext;

// The common base of tasks and events: identity, texts, codes, the
// recurrence rule and the flags that tell a simple element, a source of
// occurrences and an occurrence apart, the invitation flags, the to-many
// relations to attendees, alarms, exception dates, categories and projects,
// and the modification stamp.
//
// Every change outside a transaction stamps the element: `dtstamp` moves to
// now and, unless the element is a received invitation, `sendUpdate` is set
// so the attendees get an update.
class WBRKCalendarElement : public WBRKSelfCheckingRecord<platform::ManagedObject>
{
    Q_OBJECT

public:
    // The element's kind, from its stored flags.
    enum class Kind {
        Simple,     // no rule, not an occurrence
        Source,     // carries a recurrence rule
        Detached,   // an occurrence changed on its own, stored in the file
        Generated,  // an occurrence made by the store, kept in memory
    };
    // How the rule changed last (kept in memory only).
    enum RecurrenceChange { NoChange = 0, RuleAdded = 1, RuleChanged = 2, RuleRemoved = 3 };

    explicit WBRKCalendarElement(QObject *parent = nullptr);
    ~WBRKCalendarElement() override;

    // Plain stored values.
    QString uniqueId() const;
    void setUniqueId(const QString &uniqueId) { setUniqueId(uniqueId, true); }
    // Without notify the id is written without change announcement (and so
    // without stamping).
    void setUniqueId(const QString &uniqueId, bool notify);
    QString summary() const;
    void setSummary(const QString &summary);
    // With the "DebugShouldAddUniqueIdToNote" default on, the unique id is
    // appended (or stands alone when there is no note).
    QString note() const;
    void setNote(const QString &note);
    bool hasNote() const;
    QString location() const;
    void setLocation(const QString &location);
    QString url() const;
    void setUrl(const QString &url);
    QVariant status() const;
    void setStatus(const QVariant &status);
    void setStatusFromObject(const QVariant &object);
    QVariant priority() const; // a star count 0...5
    void setPriority(const QVariant &stars);
    QVariant sequence() const;
    void setSequence(const QVariant &sequence);
    QString type() const;
    void setType(const QString &type);
    void setTypeFromObject(const QVariant &object);
    QDateTime dtstamp() const;
    // The modification stamp is an instant, kept and written in UTC.
    void setDtstamp(const QDateTime &date);
    QDateTime completedDate() const;
    void setCompletedDate(const QDateTime &date);
    int percentComplete() const;
    void setPercentComplete(int percent);
    QDateTime recurrenceId() const;
    void setRecurrenceId(const QDateTime &date);
    QDateTime recurrenceRefDate() const;
    void setRecurrenceRefDate(const QDateTime &date);
    QVariant isPrivate() const;
    void setIsPrivate(const QVariant &isPrivate);
    QString subscribeInfoSummary() const;
    void setSubscribeInfoSummary(const QString &summary);

    // Flags (NO when nothing is stored).
    bool isRecurrence() const;
    void setIsRecurrence(bool value);
    bool hasRecurrenceRule() const;
    void setHasRecurrenceRule(bool value);
    bool isInfiniteRecurrenceRule() const;
    void setIsInfiniteRecurrenceRule(bool value);
    bool isIcsDetached() const;
    void setIsIcsDetached(bool value);
    bool isSpotlighted() const;
    void setIsSpotlighted(bool value);
    bool isInvitation() const;
    void setIsInvitation(bool value);
    bool isNewInvitation() const;
    void setIsNewInvitation(bool value);
    bool isReply() const;
    void setIsReply(bool value);
    bool isAnswered() const;
    void setIsAnswered(bool value);
    bool sendUpdate() const;
    void setSendUpdate(bool value);
    bool sendInvitation() const;
    void setSendInvitation(bool value);

    Kind kind() const;

    // The start is stored here; the subclasses answer it.
    virtual QDateTime dtstart() const { return {}; }
    // Whether the element names instances of its own beside its rule
    // (RDATE): such an element is a source even without a rule.
    bool hasExtraInstances() const;
    // The extra instances of the series (RDATE), in the form of the start:
    // for events 12:00:00 GMT of the day when all-day, the wall-clock fields
    // as GMT when floating, instants otherwise; for tasks their stored days.
    QList<QDateTime> rdates() const;
    void setRdates(const QList<QDateTime> &dates);
    // The same with the length of each instance given as a period (RDATE;
    // VALUE=PERIOD), in seconds; -1 for one that lasts as the series' start.
    struct ExtraInstance
    {
        QDateTime start;
        qint64 seconds = -1;
        bool operator==(const ExtraInstance &) const = default;
    };
    QList<ExtraInstance> extraInstances() const;
    void setExtraInstances(const QList<ExtraInstance> &instances);
    // The start as local wall-clock time; the stamp and the completion date
    // as UTC times.
    virtual icaltimetype dtstartAsIcaltime() const;
    icaltimetype dtstampAsIcaltime() const;
    icaltimetype completedDateAsIcaltime() const;

    // The rule text (an RRULE value such as "FREQ=WEEKLY;BYDAY=MO"); empty
    // or "FREQ=NONE" means no rule.
    QString recurrence() const;
    void setRecurrence(const QString &rule);
    icalrecurrencetype recurrenceRule() const;
    // The rule as a sentence: for running text, for HTML and for display
    // (the same for tasks and events).
    QString prettyPrintRecurrenceRule() const;
    QString prettyPrintHtmlRecurrenceRule() const;
    QString prettyPrintDisplayRecurrenceRule() const;
    int recurrenceChangeType() const { return m_recurrenceChange; }
    bool recurrenceHasChanged() const { return m_recurrenceChange != NoChange; }
    // A simple element given a rule (or extra instances) becomes the source
    // of its occurrences: its flags follow what it carries. Answers whether
    // they changed. Callers that expand a series call it before asking
    // hasRecurrenceRule(), so a rule set by a window is expanded at once.
    bool takeSourceFlagsFromRule();
    static bool isRuleSet(const QString &rule); // present and not FREQ=NONE
    static bool isRuleInfinite(const QString &rule);
    // The rule as stored: a BYYEARDAY part is left out; every other part
    // (COUNT and UNTIL among them) is kept.
    static QString storableRecurrence(const QString &rule);
    static int recurrenceChangeFor(const QString &oldRule, const QString &newRule, int current);

    // The sync dictionary form (WBRKElementSyncDictionary), of the
    // element's kind; the names it carries are each kind's class operations.
    QVariantMap dictionaryRepresentation() const;
    QVariantMap relationshipsRepresentation() const;
    void loadFromDictionaryRepresentation(const QVariantMap &dictionary);
    void updateFromDictionaryRepresentation(const QVariantMap &dictionary);
    void mergeFromDictionaryRepresentation(const QVariantMap &dictionary);
    void applyRelationshipsRepresentation(const QVariantMap &dictionary);
    // Mends derived values after a merge (a task's completion date).
    virtual void validateCoherence() { }

    // The source of an occurrence (the subclasses find it).
    virtual WBRKCalendarElement *sourceCalendarElement() const { return nullptr; }
    void setSourceCalendarElement(WBRKCalendarElement *source) { setSourceCalendarElement(source, true); }
    virtual void setSourceCalendarElement(WBRKCalendarElement *source, bool notify);
    platform::ManagedObjectID sourceObjectID() const { return m_sourceObjectID; }
    void setSourceObjectID(const platform::ManagedObjectID &objectID) { m_sourceObjectID = objectID; }

    // Relationships.
    QList<WBRKAttendee *> attendees() const;
    QList<WBRKAlarm *> alarms() const;
    QList<WBRKDate *> exdates() const;
    QList<WBRKCategory *> categories() const;
    WBRKOrganizer *organizer() const;
    void setOrganizer(WBRKOrganizer *organizer);

    void addAttendeesObject(WBRKAttendee *attendee);
    void removeAttendeesObject(WBRKAttendee *attendee);
    void addAttendees(const QList<WBRKAttendee *> &attendees);
    void removeAttendees(const QList<WBRKAttendee *> &attendees);
    void intersectAttendees(const QList<WBRKAttendee *> &attendees);
    void addAlarmsObject(WBRKAlarm *alarm);
    // The alarms and those deleted from the element but not yet saved
    // (still scheduled): what stopping the element's alarms must reach.
    QList<WBRKAlarm *> alarmsWithUnsavedDeletions() const;
    void removeAlarmsObject(WBRKAlarm *alarm);
    void addAlarms(const QList<WBRKAlarm *> &alarms);
    void removeAlarms(const QList<WBRKAlarm *> &alarms);
    void intersectAlarms(const QList<WBRKAlarm *> &alarms);
    void addExdatesObject(WBRKDate *exdate);
    void removeExdatesObject(WBRKDate *exdate);
    void addExdates(const QList<WBRKDate *> &exdates);
    void removeExdates(const QList<WBRKDate *> &exdates);
    void intersectExdates(const QList<WBRKDate *> &exdates);
    void addCategoriesObject(WBRKCategory *category);
    void addCategories(const QList<WBRKCategory *> &categories);
    void removeCategoriesObject(WBRKCategory *category);
    void removeCategories(const QList<WBRKCategory *> &categories);

    // Category and project ids ("0" is "No Category").
    QString primaryCategoryId() const;
    // Whether a primary category is set ("0", the no-category entry, is
    // none), told without copying the id: lists ask it of thousands.
    bool hasPrimaryCategory() const;
    void setPrimaryCategoryId(const QString &categoryId);
    void setPrimaryCategory(const WBRKCategory *category);
    // The category becomes the primary one and the only one ("0" and an
    // empty id as setPrimaryCategoryId takes them, then as the only id).
    void setOnlyCategoryId(const QString &categoryId);
    QSet<QString> categoryIds() const;
    void setCategoryIds(const QSet<QString> &ids);
    void addCategoriesIds(const QSet<QString> &ids);
    void removeCategoriesIds(const QSet<QString> &ids);
    QSet<QString> projectIds() const;
    void setProjectIds(const QSet<QString> &ids);
    void addProjectsIds(const QSet<QString> &ids);
    void removeProjectsIds(const QSet<QString> &ids);

    // YES when an attendee has a role other than "no role" (one without a
    // stored role counts); then updates and invitations are worth sending.
    // The two ask the same.
    bool checkSendUpdate() const;
    bool checkSendInvitation() const { return checkSendUpdate(); }

    // Transactions suspend the stamping; endTransaction stamps once. They do
    // not nest: a second begin is refused (and logged).
    bool beginTransaction();
    bool endTransaction();
    // Ends it with that stamp rather than the current time (a reader's
    // element takes the stamp its text carries).
    bool endTransactionWithStamp(const QDateTime &stamp);
    bool isInTransaction() const { return m_inTransaction; }

    // Priority scales: stars 1...5 <-> iCalendar priority 9, 7, 5, 3, 1
    // (WBRKPriorityScale).
    static int stars2number(int stars);
    static int number2stars(int priority);
    static QString number2priority(int priority);

    // iCalendar form. The subclasses build the core component; the base adds
    // the attendees. The caller owns what is answered.
    virtual WBRKIcalComponentPtr _createCoreComponent() const { return nullptr; }
    virtual WBRKIcalComponentPtr _createComponent() const;
    WBRKIcalComponentPtr _createComponentWithAttendee(const WBRKAttendee *attendee) const;
    WBRKIcalComponentPtr component() const { return _createComponent(); }
    WBRKIcalComponentPtr componentWithAttendee(const WBRKAttendee *attendee) const
    {
        return _createComponentWithAttendee(attendee);
    }
    QString icsStringRepresentation() const;

    // Fills the element from one iCalendar component (VEVENT or VTODO) read
    // into `store`; the element itself reads nothing, its kinds do. The
    // shorter forms name some of the choices and take these for the rest:
    // alarms NO, attendees YES, category NO, log NO.
    virtual void loadFromComponent(icalcomponent *component, platform::PersistentStore *store, bool withAlarms,
                                   bool withAttendees, bool withCategory, bool enableLog)
    {
        Q_UNUSED(component);
        Q_UNUSED(store);
        Q_UNUSED(withAlarms);
        Q_UNUSED(withAttendees);
        Q_UNUSED(withCategory);
        Q_UNUSED(enableLog);
    }
    void loadFromComponentWithAlarms(icalcomponent *c, platform::PersistentStore *s, bool alarms)
    {
        loadFromComponent(c, s, alarms, true, false, false);
    }
    void loadFromComponentWithAttendees(icalcomponent *c, platform::PersistentStore *s, bool attendees)
    {
        loadFromComponent(c, s, false, attendees, false, false);
    }
    void loadFromComponentWithCategory(icalcomponent *c, platform::PersistentStore *s, bool category)
    {
        loadFromComponent(c, s, false, true, category, false);
    }
    void loadFromComponentWithAlarmsEnableLog(icalcomponent *c, platform::PersistentStore *s, bool alarms, bool log)
    {
        loadFromComponent(c, s, alarms, true, false, log);
    }
    void loadFromComponentWithAttendeesEnableLog(icalcomponent *c, platform::PersistentStore *s, bool attendees,
                                                 bool log)
    {
        loadFromComponent(c, s, false, attendees, false, log);
    }
    void loadFromComponentWithCategoryEnableLog(icalcomponent *c, platform::PersistentStore *s, bool category,
                                                bool log)
    {
        loadFromComponent(c, s, false, true, category, log);
    }
    void loadFromComponentWithAlarmsWithAttendees(icalcomponent *c, platform::PersistentStore *s, bool alarms,
                                                  bool attendees)
    {
        loadFromComponent(c, s, alarms, attendees, false, false);
    }
    void loadFromComponentWithAlarmsWithCategory(icalcomponent *c, platform::PersistentStore *s, bool alarms,
                                                 bool category)
    {
        loadFromComponent(c, s, alarms, true, category, false);
    }
    void loadFromComponentWithAttendeesWithCategory(icalcomponent *c, platform::PersistentStore *s, bool attendees,
                                                    bool category)
    {
        loadFromComponent(c, s, false, attendees, category, false);
    }
    void loadFromComponentWithAlarmsWithAttendeesWithCategory(icalcomponent *c, platform::PersistentStore *s,
                                                              bool alarms, bool attendees, bool category)
    {
        loadFromComponent(c, s, alarms, attendees, category, false);
    }

    // Hooks the subclasses fill.
    virtual QVariantMap metaDataRepresentation() const { return {}; }
    virtual void updateSpotlightMetadata() {}
    virtual QSet<QString> propertiesUsedForMetadataRepresentation() const { return {}; }
    virtual bool validateSubscribeInfo(QVariant *value, platform::ObjectStoreError *error);

    // What can be repaired is repaired (the record stays); what cannot fails
    // with an error.
    bool validateConsistency(platform::ObjectStoreError *error, int fixInconsistency) override;
    static platform::ObjectStoreError errorFromOriginalError(const platform::ObjectStoreError &original,
                                                             const platform::ObjectStoreError &error);

    // Sources and simple elements come first, then detached occurrences,
    // then generated ones: -1, 0 or +1.
    int compare(const WBRKCalendarElement *other) const;

    // Key-value coding goes through the setters and getters above.
    QVariant valueForKey(const QString &key) const override;
    // Attendees as the value of a predicate's key path ("ANY
    // showAttendees.uniqueId == ..."): each as its object.
    static QVariantList attendeeObjects(const QList<WBRKAttendee *> &attendees);
    bool setValueForKey(const QVariant &value, const QString &key) override;

    void willSave() override;
    void didSave() override;
    // A fault forgets the source it found (an occurrence finds it again).
    void didTurnIntoFault() override;
    void didChangeValueForKey(const QString &key) override;
    void didChangeValueForKeyWithSetMutation(const QString &key, platform::SetMutation mutation,
                                             const QList<platform::ManagedObject *> &objects) override;

protected:
    // The values of the kind worked out from others, with the keys each
    // follows; a change of one of those keys announces them too. None by
    // default.
    virtual const WBRKDependentKeys *dependentKeys() const { return nullptr; }
    QString stringValue(const QString &key) const;
    bool flagValue(const QString &key) const;
    QDateTime dateValue(const QString &key) const;
    void setFlagValue(const QString &key, bool value);
    WBRKManagedObjectContext *calendarContext() const;
    // Runs `change` without stamping: repairs and derived values are not
    // changes of the user's.
    template<class F>
    void withoutStamping(F change)
    {
        const bool was = m_inTransaction;
        m_inTransaction = true;
        change();
        m_inTransaction = was;
    }
    // The element whose categories an operation changes: the source for an
    // occurrence, else the element.
    WBRKCalendarElement *categoryTarget();
    const WBRKCalendarElement *categoryTarget() const;

private:
    // Tells observers of the derived values that follow `key` (dependentKeys).
    void announceDependentKeys(const QString &key);
    // The primary category id alone (none for "0" or empty), announced on
    // the element and on its source; the category set is left alone.
    void storePrimaryCategoryId(const QString &categoryId);
    // The categories become those of the ids, in that order (made when the
    // context has none of an id).
    void setSortedCategoryIds(const QStringList &ids);
    void stamp(bool setSendUpdateDirectly);
    void rebuildAlarmFireDates();
    template<class T>
    void intersectObjects(const QList<T *> &keep, const QString &key);
    template<class T>
    void addObjects(const QList<T *> &objects, const QString &key);
    template<class T>
    void removeObjects(const QList<T *> &objects, const QString &key);

    bool m_inTransaction = false;
    int m_recurrenceChange = NoChange;
    platform::ManagedObjectID m_sourceObjectID;
};
