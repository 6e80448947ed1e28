#include "WABEventListDrop.h"

#include "WCLKCalendarDrag.h"

#include "platform/mail/MailMessage.h"
#include "platform/mail/MessageIdLookup.h"
#include "platform/ui/PasteboardTypes.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>

#include <algorithm>
#include <initializer_list>

namespace WABEventListDrop {

namespace {

constexpr qsizetype kMaxItems = WCLKCalendarDrag::kMaxListCount;
// A dropped message's header block is read, never more.
constexpr qsizetype kMessageHeaderBytes = 256 * 1024;
const QString kMessageMime = QStringLiteral("message/rfc822");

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

bool isMessageFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.suffix().compare(QLatin1String("eml"), Qt::CaseInsensitive) == 0)
        return true;
    // A message of a Maildir: in its "cur" or "new" folder, beside "tmp".
    QDir folder = info.dir();
    const QString name = folder.dirName();
    return (name == QLatin1String("cur") || name == QLatin1String("new")) && folder.cdUp()
        && folder.exists(QStringLiteral("tmp"));
}

QStringList droppedFiles(const QMimeData *data)
{
    return platform::decodePasteboardFilenames(data, kMaxItems);
}

bool offersMessages(const QMimeData *data)
{
    if (data->hasFormat(kMessageMime) || offers(data, WCLKCalendarDrag::kMailBundleType))
        return true;
    const QStringList files = droppedFiles(data);
    return std::any_of(files.begin(), files.end(), isMessageFile);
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

QStringList droppedMessageIds(const QMimeData *data)
{
    QStringList ids;
    if (!data)
        return ids;
    const auto add = [&ids](const QString &id) {
        if (!id.isEmpty() && !ids.contains(id) && ids.size() < kMaxItems)
            ids << id;
    };
    for (const QString &path : droppedFiles(data)) {
        const QFileInfo info(path);
        if (isMessageFile(path) && info.isFile() && !info.isSymLink())
            add(platform::MessageIdLookup::messageIdOfFile(path));
    }
    if (data->hasFormat(kMessageMime))
        add(platform::MailMessage::fromBytes(data->data(kMessageMime).left(kMessageHeaderBytes)).messageId());
    return ids;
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
    if (offersAny(data, {"WABUIDCom", WCLKCalendarDrag::kUriComType}) || offersMessages(data))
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
    if (offersMessages(data)) {
        contents.kind = Contents::Kind::Mail;
        contents.mailMessages = WCMKLinkDrop::mailMessages(data).value_or(QList<WCMKLinkDrop::MailMessage>());
        contents.messageIds = droppedMessageIds(data);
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
