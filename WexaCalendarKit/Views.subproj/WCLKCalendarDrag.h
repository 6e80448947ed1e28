#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

class QMimeData;
class QWidget;
class WBRKEvent;

// The drag types of the calendar views and the strict readers of what a drag
// brings. Anything may arrive from another program, so every value is read
// through the pasteboard table's size limits, lists must hold strings only
// and are capped, and a record URI must name one of our own stores.
namespace WCLKCalendarDrag {

inline constexpr char kUidEventType[] = "WABUIDEvent";
inline constexpr char kUriEventType[] = "WABURIEvent";
inline constexpr char kDurationType[] = "EventDurationProperty";
inline constexpr char kUriTaskType[] = "WABURITask";
inline constexpr char kUriComType[] = "WABURICom";
// Written by the mail program's plug-in on the Mac; nothing produces it here.
inline constexpr char kMailBundleType[] = "NVMailBundlePasteboardType";
inline constexpr char kPeopleUidsType[] = "ABPeopleUIDsPboardType";
inline constexpr char kVCardType[] = "Apple VCard pasteboard type";
inline constexpr qsizetype kMaxListCount = 1000;

// Registers the types above in the pasteboard table (once).
void registerTypes();

// A record URI "x-coredata://<store uuid>/<Entity>/p<number>" taken apart.
struct RecordURI
{
    QString storeIdentifier;
    QString entity;
    qint64 key = 0;
};
// Nothing for malformed text, or for a store not in `ownStores` (when given).
std::optional<RecordURI> parseRecordURI(const QString &text, const QStringList &ownStores = {});

// The drag data of one event: its unique id, its URI as a one-element list,
// and the number of day columns it covers.
QMimeData *mimeDataForEvent(const WBRKEvent &event, int columns);
// A list of strings under a type; nothing unless every element is a string
// and there are at most kMaxListCount of them.
std::optional<QStringList> stringList(const QMimeData *data, const char *type);
QString string(const QMimeData *data, const char *type);
// "EventDurationProperty": whole day columns, 1 or more; nothing when absent or bad.
std::optional<int> duration(const QMimeData *data);
bool hasAnyType(const QMimeData *data, const QList<const char *> &types);

// Runs the drag of an event out of a view, with its picture as the drag
// pixmap (Qt's drag reports no moves, so no floating window follows it).
void startEventDrag(QWidget *source, WBRKEvent *event, int columns, const QColor &color);

} // namespace WCLKCalendarDrag
