#pragma once

#include "WABRecordPasteboard.h"
#include "WBRKDayWindows.h"

#include <QDate>
#include <QList>
#include <QMimeData>
#include <QStringList>
#include <QVariantList>

#include <optional>

class WBRKEvent;
class WBRKEventManager;

// Events inserted from iCalendar texts (pasted, duplicated), and the
// pasteboard form copied events travel in.
namespace WABEventInsertion {

inline const QString icsPasteboardType = QStringLiteral("WABInternalEventIcsRepresentationPboardType");
inline const QString categoryPasteboardType = QStringLiteral("WABInternalCategoryPboardType");
// What a pasteboard may bring: so many events, each text so long.
inline constexpr int maximumEvents = WABRecordPasteboard::maximumRecords;
inline constexpr int maximumTextLength = WABRecordPasteboard::maximumTextLength;

// The whole days from the event's start day to `destination`: the start's
// day as the calendars show it, read in the default zone (an all-day or a
// floating event keeps its own day, stored in GMT).
int dayShift(const WBRKEvent *event, const QDate &destination);
// Moves the event's start and end by whole days, keeping their times of day
// in the default zone (an all-day event its days, a floating event its
// wall-clock times) and so its length.
void shiftByDays(WBRKEvent *event, int days);
// Where on the destination day an inserted event starts: at its own time
// of day (the own events' paste), or at the day's first minute with its
// length in hours and minutes kept (a paste into a peer's calendar).
enum class DestinationTime { OwnTime, DayStart };
// Starts the event at the first minute of the day, read in the zone its day
// is read in, and ends it its former hours and minutes later.
void moveToDayStart(WBRKEvent *event, const QDate &day);

struct Result
{
    QList<WBRKEvent *> inserted;
    bool refused = false; // the category list did not pair with the texts
};

// Inserts each text that holds a start date and parses as a VEVENT: a new
// unique id, no invitation flag, no recurrence id, the paired primary
// category (an empty entry is none; the text's own category id is not read), moved onto `destination` (as `time`
// says) with its length kept, alarms started (made safe as for outside
// data), occurrences expanded in `windows`.
Result insertEvents(WBRKEventManager *store, const QStringList &icsTexts,
                    const std::optional<QVariantList> &categoryIds, const std::optional<QDate> &destination,
                    const WBRKDayWindows &windows, DestinationTime time = DestinationTime::OwnTime);

// The pasteboard of copied events: the texts of each, the iCalendar list and
// the paired category list (an empty string for none).
QMimeData *mimeDataForEvents(const QList<WBRKEvent *> &events);
// The lists read back; nothing for a pasteboard without the iCalendar list
// or whose lists break the schema (not lists of strings, too long, a
// category list of another length).
struct Pasted
{
    QStringList icsTexts;
    std::optional<QVariantList> categoryIds;
};
std::optional<Pasted> readPasteboard(const QMimeData *data);

} // namespace WABEventInsertion
