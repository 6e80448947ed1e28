#pragma once

#include "WBRKICSImporterDelegate.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

struct WBRKDayWindows;
class WBRKElementStore;
class WBRKEvent;
class WBRKEventManager;
class WBRKICSImporterManager;

// What a folder import reports; every answer is optional.
class WBRKICSImporterManagerDelegate
{
public:
    virtual ~WBRKICSImporterManagerDelegate() = default;
    virtual bool importerManagerShouldImportFileAtPath(WBRKICSImporterManager *, const QString &)
    {
        return true;
    }
    virtual void importerManagerWillImportFileAtPath(WBRKICSImporterManager *, const QString &) { }
    virtual void importerManagerDidImportFileAtPath(WBRKICSImporterManager *, const QString &) { }
    virtual void importerManagerDidFailImportingFilesAtPath(
        WBRKICSImporterManager *, const QString &, const WBRKICSImportError &)
    { }
    virtual void importerManagerDidCancelImportingFilesAtPath(WBRKICSImporterManager *, const QString &) { }
    virtual void importerManagerDidImportFilesAtPath(WBRKICSImporterManager *, const QString &) { }
};

// Imports every ".ics" and ".vcs" file of a folder. Every imported element
// gets a unique id of its own, made from the id it was read with, so that
// importing the same item again updates the element instead of adding a
// second one; the ids read of what the run imported let detached
// occurrences find their sources across the files of a run. At the
// end the imported tasks and events are expanded within one day window.
class WBRKICSImporterManager : public QObject, public WBRKICSImporterDelegate
{
    Q_OBJECT

public:
    explicit WBRKICSImporterManager(QObject *parent = nullptr);
    ~WBRKICSImporterManager() override;

    WBRKICSImporterManagerDelegate *delegate() const { return m_delegate; }
    void setDelegate(WBRKICSImporterManagerDelegate *delegate) { m_delegate = delegate; }
    QObject *todoManager() const { return m_todoManager; }
    void setTodoManager(QObject *manager) { m_todoManager = manager; }
    WBRKEventManager *eventManager() const;
    void setEventManager(WBRKEventManager *manager);
    // The store the elements of its kind go to; none of the other kind.
    void setStore(WBRKElementStore *store);
    // The unique id this run gave the series or single item read with
    // `uniqueId`; empty when it imported none.
    QString newUniqueIdForIcsUniqueId(const QString &uniqueId) const;
    QString forcedCategoryUniqueId() const { return m_forcedCategoryUniqueId; }
    void setForcedCategoryUniqueId(const QString &uniqueId) { m_forcedCategoryUniqueId = uniqueId; }
    QDateTime lowerDateBoundForRecurrenceReset() const { return m_lower; }
    void setLowerDateBoundForRecurrenceReset(const QDateTime &date) { m_lower = date; }
    QDateTime higherDateBoundForRecurrenceReset() const { return m_higher; }
    void setHigherDateBoundForRecurrenceReset(const QDateTime &date) { m_higher = date; }
    // The two bounds above become the seven days from the day of `now`.
    void setRecurrenceResetBoundsFrom(const QDateTime &now);
    // Further periods the recurring tasks (events true: events) imported
    // are expanded into, beside the one of the two bounds above.
    void setAdditionalRecurrenceWindows(bool events, const QList<std::pair<QDateTime, QDateTime>> &windows)
    {
        m_additionalWindows[events ? 1 : 0] = windows;
    }

    // Answers whether the last file imported gave an element. Asserts when
    // neither store is set.
    bool importElementsAtPath(const QString &folder);
    // The import stops before the next file.
    void cancel() { m_shouldCancel = true; }
    void _importingElementsAtPathDidFinishWithSuccess(const QString &folder, bool success);
    // Makes now, rather than when the file is done, the occurrences of the
    // imported elements among these that are no occurrences and, unless
    // `withSeries` (the file moves no occurrence of them), do not recur:
    // theirs depend on no other element of the file, and once made the
    // elements need not be read again at the end. Answers those it made
    // them for.
    QList<WBRKCalendarElement *> resetElementsNow(const QList<WBRKCalendarElement *> &elements, bool withSeries);

    // The importer's delegate.
    QString categoryUniqueIdForImportedCalendarElement(
        WBRKCalendarElement *element, WBRKICSImporter *importer) override;
    QString importerDidCreateStandaloneOrSourceCalendarElement(
        WBRKICSImporter *importer, WBRKCalendarElement *element) override;
    QString importerUniqueIdOfEarlierImportWithUniqueId(WBRKICSImporter *importer, const QString &uniqueId) override;
    QString importerSourceUniqueIdForDetachedTaskOccurenceWithUniqueId(
        WBRKICSImporter *importer, const QString &uniqueId) override;
    QString importerSourceUniqueIdForDetachedEventOccurenceWithUniqueId(
        WBRKICSImporter *importer, const QString &uniqueId) override;
    QString importerUniqueIdForNewDetachedTaskOccurenceWithUniqueId(
        WBRKICSImporter *importer, const QString &uniqueId) override;
    QString importerUniqueIdForNewDetachedEventOccurenceWithUniqueId(
        WBRKICSImporter *importer, const QString &uniqueId) override;
    void importerDidImportElement(WBRKICSImporter *importer, WBRKCalendarElement *element) override;
    void importerWillImportComponents(WBRKICSImporter *importer, bool areTasks, qsizetype count) override;
    void importerWillImportFileAtPath(WBRKICSImporter *importer, const QString &path) override;
    void importerDidImportFileAtPath(WBRKICSImporter *importer, const QString &path) override;
    void importerDidFailImportingIcsString(
        WBRKICSImporter *importer, const QString &text, const WBRKICSImportError &error) override;

private:
    WBRKICSImporterManagerDelegate *m_delegate = nullptr;
    bool m_shouldCancel = false;
    QPointer<QObject> m_todoManager;
    QPointer<QObject> m_eventManager;
    // The ids read of the series and single items this run imported: each
    // got importedUniqueId of its id (in the .cpp), so the new ids are not
    // kept, a large file's worth of them. An item read without an id got a
    // new one of its own.
    QSet<QString> m_readIds;
    QString m_idOfItemReadWithoutId;
    QString m_forcedCategoryUniqueId;
    QDateTime m_lower;
    QDateTime m_higher;
    QList<std::pair<QDateTime, QDateTime>> m_additionalWindows[2];
    // The imported elements whose occurrences are made again at the end, in
    // the order they came, each once (found by position: a large file
    // would make a search of the list quadratic).
    struct ElementsToReset
    {
        QList<QPointer<WBRKCalendarElement>> elements;
        QHash<const WBRKCalendarElement *, qsizetype> positions;
        void add(WBRKCalendarElement *element);
        // Takes it out (its place in `elements` is left empty).
        bool remove(WBRKCalendarElement *element);
        void reserveMore(qsizetype count);
        // Once the empty places are half the list, drops them and files the
        // rest again: elements made before the end leave nothing behind.
        void compact();
        qsizetype removed = 0; // the places left empty since the last compact()
    };
    // The windows the imported elements of a kind (1 events, 0 tasks) are
    // expanded into.
    WBRKDayWindows resetWindows(int kind) const;
    ElementsToReset m_tasksToReset;
    ElementsToReset m_eventsToReset;
};
