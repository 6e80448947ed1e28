#include "WBRKRemoteCalendarLoading.h"

#include "WABLineDecoding.h"

#include "WBRKCalendarElement.h"
#include "WBRKCalendarElementStore.h"
#include "WBRKDebugDefault_p.h"
#include "WBRKIcalReadSession.h"
#include "WBRKIcalTimeAdditions.h"
#include "WBRKIcsParameters.h"
#include "WBRKRemoteRecordReader.h"

#include "platform/foundation/Log.h"

#include <QScopeGuard>
#include <QStringDecoder>

#include <optional>

namespace WBRKRemoteCalendarLoading {

namespace {

// Line by line, as the import reads a file: one stray byte spoils no other
// line.
QString decodedText(const QByteArray &data)
{
    return QString::fromUtf8(WABLineDecoding::utf8Text(data).utf8);
}

// The text libical is given: UTF-8 (other bytes read as Mac Roman) with
// SCHEDULE-STATUS parameters renamed, which the parser refuses. Valid UTF-8
// without a byte order mark or the parameter, what peers send, is parsed as
// it came rather than decoded and encoded again.
QByteArray parseableText(const QByteArray &data)
{
    static const QByteArray kScheduleStatus = QByteArrayLiteral("SCHEDULE-STATUS=");
    if (!data.startsWith("\xEF\xBB\xBF") && !data.contains(kScheduleStatus) && QByteArrayView(data).isValidUtf8())
        return data;
    return WBRKRenamedParameters(decodedText(data), {{QLatin1StringView("SCHEDULE-STATUS="), QLatin1StringView("X-SCHEDULE-STATUS=")}})
        .toUtf8();
}

// Reads one component of the store's kind into a new element or a detached
// occurrence; answers the new element when it was kept.
WBRKCalendarElement *readComponent(WBRKCalendarElementStore &store, icalcomponent *c)
{
    if (!icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) {
        WBRKCalendarElement *element = store.insertNewElementToRead(c);
        if (!element)
            return nullptr;
        store.loadFromComponent(element, c, false, true);
        if (store.keepIfValid(element))
            return element;
        if (store.componentKind() == ICAL_VEVENT_COMPONENT) {
            // What the peer sent is its user's data: the log shows the whole
            // component only with the debug flag on, else its length.
            char *text = icalcomponent_as_ical_string_r(c);
            platform::log(QStringLiteral("*** Cannot be added to the shared Events: %1 ***")
                              .arg(wbrkLoggedText(QString::fromUtf8(text))));
            icalmemory_free_buffer(text);
        }
        return nullptr;
    }
    const char *uid = icalcomponent_get_uid(c);
    if (!uid || !*uid)
        return nullptr;
    WBRKCalendarElement *source = store.findSourceWithUniqueId(QString::fromUtf8(uid));
    if (store.loadIntoDetachedOccurrence(source, c, false, true))
        return nullptr;
    if (WBRKCalendarElement *occurrence = store.insertDetachedOccurrence(source, c, false, true))
        store.keepIfValid(occurrence);
    return nullptr;
}

// Reads the components of the store's kind into new elements and detached
// occurrences; answers the new elements that were kept.
QList<WBRKCalendarElement *> readComponents(WBRKCalendarElementStore &store, icalcomponent *root)
{
    // Zones and contacts the records name are looked up once for the file.
    const WBRKIcalReadSession session;
    const icalcomponent_kind kind = store.componentKind();
    QList<WBRKCalendarElement *> newSources;
    for (icalcomponent *c = icalcomponent_get_first_component(root, kind); c;
         c = icalcomponent_get_next_component(root, kind)) {
        if (WBRKCalendarElement *element = readComponent(store, c))
            newSources.append(element);
    }
    return newSources;
}

// Reads the records of the store's kind one at a time: the head is parsed
// first, then each record is parsed (by the plain reader when it can), put
// in the calendar (so that it finds the zones there), read and given back to
// the plain reader, which reads the next record into it when it can. The
// parsed calendar never stands in memory whole, and the elements made are
// not spread among its remains.
// Nothing, with nothing read, when the text does not cut plainly.
std::optional<QList<WBRKCalendarElement *>> readRecordByRecord(WBRKCalendarElementStore &store, const QByteArray &text)
{
    const icalcomponent_kind kind = store.componentKind();
    std::optional<WBRKRecordSplit> split = wbrkSplitRecords(text, kind);
    if (!split || split->records.isEmpty())
        return std::nullopt;
    icalcomponent *root = icalparser_parse_string(split->head.constData());
    if (!root || icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT) {
        if (root)
            icalcomponent_free(root);
        return std::nullopt;
    }
    const auto freeRoot = qScopeGuard([root] { icalcomponent_free(root); });
    const WBRKIcalReadSession session;
    WBRKRemoteRecordReader reader;
    QList<WBRKCalendarElement *> newSources;
    for (QByteArrayView rest : std::as_const(split->records)) {
        icalcomponent *record = wbrkParseRecord(reader, rest);
        if (!record)
            continue;
        if (icalcomponent_isa(record) == kind) {
            icalcomponent_add_component(root, record);
            if (WBRKCalendarElement *element = readComponent(store, record))
                newSources.append(element);
            icalcomponent_remove_component(root, record);
        }
        reader.recycle(record);
    }
    return newSources;
}

} // namespace

bool loadComponents(WBRKCalendarElementStore &store, const QByteArray &data, const WBRKDayWindows &windows)
{
    if (data.isEmpty())
        return false;
    icalerror_set_errors_are_fatal(0);
    const QByteArray text = parseableText(data);
    // Into a store that held nothing, the never-ending sources are among the
    // elements read: they are looked for there rather than among every
    // unsaved record.
    const bool intoEmptyStore = windows.kind != WBRKDayWindows::Kind::NoExpansion && store.holdsNoElements();
    std::optional<QList<WBRKCalendarElement *>> read = readRecordByRecord(store, text);
    if (!read) {
        icalcomponent *root = icalparser_parse_string(text.constData());
        if (!root)
            return false;
        read = readComponents(store, root);
        icalcomponent_free(root);
    }
    const QList<WBRKCalendarElement *> &newSources = *read;

    if (windows.kind == WBRKDayWindows::Kind::NoExpansion)
        return true;
    const QDateTime latest = windows.latest();
    const QDateTime reference = latest.isValid() ? latest : QDateTime::currentDateTime();
    const QDateTime endOfDay = WBRKIcalTimeAdditions::rightDateFromDate(reference);
    for (WBRKCalendarElement *source : intoEmptyStore ? store.findInfiniteSourcesBeforeDateAmong(endOfDay, newSources)
                                                      : store.findInfiniteSourcesBeforeDate(endOfDay))
        source->setRecurrenceRefDate(reference);
    // An empty window list wants no occurrence at all; the expansion takes
    // one as a caller's mistake, so it is not asked.
    if (windows.kind == WBRKDayWindows::Kind::Ranges && windows.ranges.isEmpty())
        return true;
    for (WBRKCalendarElement *source : newSources) {
        // Only elements with a rule have occurrences to make.
        if (!source->isDeleted() && WBRKCalendarElement::isRuleSet(source->recurrence()))
            store.resetRecurrence(source, source->isInvitation() ? 2 : 1, false, windows);
    }
    return true;
}

} // namespace WBRKRemoteCalendarLoading
