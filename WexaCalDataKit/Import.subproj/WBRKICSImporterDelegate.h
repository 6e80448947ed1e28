#pragma once

#include "WBRKIcalPointers.h"

#include <QString>

class WBRKCalendarElement;
class WBRKICSImporter;

// An import failure: the domain "com.wexatech.caldatakit", code 0 and a text.
struct WBRKICSImportError
{
    static inline const QString kDomain = QStringLiteral("com.wexatech.caldatakit");
    QString domain = kDomain;
    int code = 0;
    QString localizedDescription;
};

// What an iCalendar importer asks its delegate: which unique id and category
// each element gets and to which source a detached occurrence belongs. The
// pure operations are required; the others have answers that change nothing.
class WBRKICSImporterDelegate
{
public:
    virtual ~WBRKICSImporterDelegate() = default;

    virtual QString categoryUniqueIdForImportedCalendarElement(
        WBRKCalendarElement *element, WBRKICSImporter *importer)
        = 0;
    // Answers the unique id the new standalone or source element gets.
    virtual QString importerDidCreateStandaloneOrSourceCalendarElement(
        WBRKICSImporter *importer, WBRKCalendarElement *element)
        = 0;
    virtual QString importerSourceUniqueIdForDetachedTaskOccurenceWithUniqueId(
        WBRKICSImporter *importer, const QString &uniqueId)
        = 0;
    virtual QString importerSourceUniqueIdForDetachedEventOccurenceWithUniqueId(
        WBRKICSImporter *importer, const QString &uniqueId)
        = 0;
    virtual QString importerUniqueIdForNewDetachedTaskOccurenceWithUniqueId(
        WBRKICSImporter *importer, const QString &uniqueId)
        = 0;
    virtual QString importerUniqueIdForNewDetachedEventOccurenceWithUniqueId(
        WBRKICSImporter *importer, const QString &uniqueId)
        = 0;

    // The unique id that the element of an earlier import of the same item
    // (the id it was read with: X-UID, else UID) carries. The importer loads
    // the component again into that element, when the store still has it,
    // instead of making a second one. Empty: every import makes new elements.
    virtual QString importerUniqueIdOfEarlierImportWithUniqueId(WBRKICSImporter *, const QString &) { return {}; }
    virtual void importerDidImportElement(WBRKICSImporter *, WBRKCalendarElement *) { }
    // Told before the tasks, then the events, of a calendar are imported:
    // how many components come, so that what is kept for each can be sized
    // once.
    virtual void importerWillImportComponents(WBRKICSImporter *, bool areTasks, qsizetype count)
    {
        Q_UNUSED(areTasks);
        Q_UNUSED(count);
    }
    virtual bool importerShouldImportCalendarElementComponent(WBRKICSImporter *, icalcomponent *)
    {
        return true;
    }
    virtual void importerWillImportFileAtPath(WBRKICSImporter *, const QString &) { }
    virtual void importerDidImportFileAtPath(WBRKICSImporter *, const QString &) { }
    virtual void importerDidFailImportingFileAtPath(
        WBRKICSImporter *, const QString &, const WBRKICSImportError &)
    { }
    virtual void importerDidFailImportingIcsString(
        WBRKICSImporter *, const QString &, const WBRKICSImportError &)
    { }
};
