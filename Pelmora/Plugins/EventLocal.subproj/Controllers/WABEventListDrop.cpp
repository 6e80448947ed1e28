#include "WABEventListDrop.h"

#include "WCLKCalendarDrag.h"

#include "platform/mail/MailPasteboard.h"
#include "platform/ui/PasteboardTypes.h"

#include <QMimeData>

#include <algorithm>
#include <initializer_list>

namespace WABEventListDrop {

namespace {

constexpr qsizetype kMaxItems = WCLKCalendarDrag::kMaxListCount;

void registerTypes()
{
    WCLKCalendarDrag::registerTypes();
    WCMKLinkDrop::registerTypes();
}

// Whether the drag offers the type, under its registered format or its bare
// name (as a peer's browser writes its own types).
bool offers(const QMimeData *data, const char *name)
{
    const QString type = QString::fromLatin1(name);
    const QString mime = platform::mimeTypeForPasteboardType(type);
    return (!mime.isEmpty() && data->hasFormat(mime)) || data->hasFormat(type);
}

bool offersAny(const QMimeData *data, std::initializer_list<const char *> names)
{
    return std::any_of(names.begin(), names.end(), [data](const char *name) { return offers(data, name); });
}

QStringList droppedFiles(const QMimeData *data)
{
    return platform::decodePasteboardFilenames(data, kMaxItems);
}

} // namespace

QStringList calendarFiles(const QStringList &paths)
{
    QStringList found;
    for (const QString &path : paths)
        if (path.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive)
            || path.endsWith(QLatin1String(".vcs"), Qt::CaseInsensitive))
            found << path;
    return found;
}

QStringList contactIds(const QMimeData *data)
{
    registerTypes();
    return WCLKCalendarDrag::peopleIds(data);
}

Operation validate(const QMimeData *data, Position position)
{
    if (!data)
        return Operation::None;
    registerTypes();
    // Our own rows, other events and tasks are not made into new events.
    if (offersAny(data, {WCLKCalendarDrag::kUidEventType, "WABRDVUIDEvent", WCLKCalendarDrag::kUidTaskType,
                         "WABRDVUIDTask"}))
        return Operation::None;
    if (offersAny(data, {"WABUIDCom", WCLKCalendarDrag::kUriComType}) || platform::MailPasteboard::offersMessages(data))
        return Operation::CopyOnList;
    // iCalendar files are imported when dropped between rows. Onto a row they
    // are not, but contacts dragged with them still are; other files (such
    // as the cards a contact drag carries) never stop the contacts.
    if (position == Position::BetweenRows && !calendarFiles(droppedFiles(data)).isEmpty())
        return Operation::Copy;
    if (!contactIds(data).isEmpty())
        return Operation::CopyOnList;
    return Operation::None;
}

Contents read(const QMimeData *data)
{
    Contents contents;
    if (!data)
        return contents;
    registerTypes();
    if (offersAny(data, {WCLKCalendarDrag::kUidEventType, WCLKCalendarDrag::kUriEventType})) {
        contents.kind = Contents::Kind::Refused;
        return contents;
    }
    if (offers(data, WCLKCalendarDrag::kUriComType)) {
        const std::optional<QStringList> uris = WCLKCalendarDrag::stringList(data, WCLKCalendarDrag::kUriComType);
        contents.kind = uris ? Contents::Kind::Communications : Contents::Kind::Refused;
        contents.communicationUris = uris.value_or(QStringList());
        return contents;
    }
    if (platform::MailPasteboard::offersMessages(data)) {
        contents.kind = Contents::Kind::Mail;
        contents.mailMessages = WCMKLinkDrop::mailMessages(data).value_or(QList<WCMKLinkDrop::MailMessage>());
        return contents;
    }
    if (const QStringList ids = contactIds(data); !ids.isEmpty()) {
        contents.kind = Contents::Kind::Contacts;
        contents.contactIds = ids;
        return contents;
    }
    contents.calendarFiles = calendarFiles(droppedFiles(data));
    contents.kind = contents.calendarFiles.isEmpty() ? Contents::Kind::None : Contents::Kind::CalendarFiles;
    return contents;
}

} // namespace WABEventListDrop
