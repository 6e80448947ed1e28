#pragma once

#include <QColor>
#include <Qt>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class QDrag;
class QDragMoveEvent;
class QMimeData;
class QWidget;
class WBRKCalendarElement;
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
inline constexpr char kUidTaskType[] = "WABUIDTask";
inline constexpr char kUriComType[] = "WABURICom";
// A mail program's messages: a list of one object per message (written by a
// mail program's plug-in, or made of dropped message files or data).
inline constexpr char kMailBundleType[] = "NVMailBundlePasteboardType";
inline constexpr char kPeopleUidsType[] = "ABPeopleUIDsPboardType";
inline constexpr char kVCardType[] = "Apple VCard pasteboard type";
inline constexpr qsizetype kMaxListCount = 1000;

// Registers the types above in the pasteboard table (once).
void registerTypes();
// Whether a type name is one the pasteboard table knows (and so reads with
// its size limit): the only names a view takes for its own drags.
bool isKnownType(const QString &name);

// A record URI "x-coredata://<store uuid>/<Entity>/p<number>" taken apart.
struct RecordURI
{
    QString storeIdentifier;
    QString entity;
    qint64 key = 0;
};
// Nothing for malformed text, or for a store not in `ownStores` (when given).
std::optional<RecordURI> parseRecordURI(const QString &text, const QStringList &ownStores = {});

// The host's writer of a dragged record's data: answers true when it wrote
// the data itself, false to leave it to the view.
using HostWriter = std::function<bool(QMimeData &data)>;

// The drag data of one record: what the host writes when it writes it, else
// the record's unique id under `uidType` and its URI as a one-element list
// under `uriType`.
QMimeData *mimeDataForRecord(const WBRKCalendarElement &record, const char *uidType, const char *uriType,
                             const HostWriter &host = {});
// The drag data of one event: as mimeDataForRecord() with the event types,
// then the number of day columns it covers, whoever wrote the rest.
QMimeData *mimeDataForEvent(const WBRKEvent &event, int columns, const HostWriter &host = {},
                             const char *uidType = kUidEventType, const char *uriType = kUriEventType);
// A list of strings under a type; nothing unless every element is a string
// and there are at most kMaxListCount of them.
std::optional<QStringList> stringList(const QMimeData *data, const char *type);
// The contact unique ids a drag brings, whichever of the program's contact
// lists or pickers wrote them (a list of strings, or a property list of
// strings); empty when there are none or when any element is not a string.
QStringList peopleIds(const QMimeData *data);
// The mail messages a drop brings (platform::MailPasteboard::itemsInDrop())
// as the bytes of "NVMailBundlePasteboardType"; the host reads the objects'
// keys.
std::optional<QByteArray> mailBundle(const QMimeData *data);
QString string(const QMimeData *data, const char *type);
// "EventDurationProperty": whole day columns, 1 or more; nothing when absent or bad.
std::optional<int> duration(const QMimeData *data);
bool hasAnyType(const QMimeData *data, const QList<const char *> &types);

// What a drop brings, read once through the decoders above.
struct DropContents
{
    enum class Kind { None, Event, Attendees, Links, Attachments };
    Kind kind = Kind::None;
    QString eventUri;            // Event: the last URI, already checked
    std::optional<int> columns;  // Event: days it covers, when the drag says
    QStringList contacts;
    QStringList files;           // references only: never opened here
    QStringList calendarFiles;   // ".ics"/".vcs" from another program: for the import only
    // Task and communication URI lists by type; under kMailBundleType the
    // checked bytes of mailBundle(), for the host to decode.
    QVariantMap links;
    // Files or links to tasks and communications, without contacts: what a
    // host that takes only contacts and events refuses.
    bool onlyFilesOrLinks() const { return kind == Kind::Links || kind == Kind::Attachments; }
};
// `ownStores` as for parseRecordURI. An event whose URI is malformed or
// foreign comes back as Kind::None.
// `uidType` and `uriType` are those an event is dragged under.
DropContents readDrop(const QMimeData *data, bool fromOutside, const QStringList &ownStores = {},
                      const char *uidType = kUidEventType, const char *uriType = kUriEventType);

// Accepts a drag offer with the action, or refuses it for IgnoreAction.
void answerDrag(QDragMoveEvent *event, Qt::DropAction action);

// Runs a started drag to its end and answers what the target did. The
// default is QDrag::exec; tests put a runner that plays the drag's moves and
// drop (an empty runner restores the default).
using DragRunner = std::function<Qt::DropAction(QDrag &)>;
void setDragRunner(DragRunner runner);
// Runs a drag of data from a view with a picture (Qt's drag reports no
// moves, so no floating window follows it: the picture is the drag pixmap).
Qt::DropAction runDrag(QWidget *source, QMimeData *data, const QImage &picture);

// Runs the drag of an event out of a view, with its picture as the drag
// pixmap; `columns` is the number of shown days it covers, `host` as for
// mimeDataForEvent().
Qt::DropAction startEventDrag(QWidget *source, WBRKEvent *event, int columns, const QColor &color,
                              const HostWriter &host = {}, const char *uidType = kUidEventType,
                              const char *uriType = kUriEventType);

} // namespace WCLKCalendarDrag
