#include "WCLKCalendarDrag.h"

#include "WBRKEventCalendarExtensions.h"

#include "WBRKEvent.h"

#include "platform/foundation/PropertyList.h"
#include "platform/mail/MailPasteboard.h"
#include "platform/ui/PasteboardTypes.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

namespace WCLKCalendarDrag {

namespace {

// The most a list of contact ids may weigh, in any of its encodings.
constexpr qsizetype kMaxPeopleIdsBytes = 256 * 1024;

QString mimeOf(const char *type)
{
    registerTypes();
    return platform::mimeTypeForPasteboardType(QString::fromLatin1(type));
}

} // namespace

void registerTypes()
{
    static const bool registered = [] {
        struct Entry { const char *name; const char *mime; qsizetype limit; };
        const Entry entries[] = {
            {kUidEventType, "application/x-pelmora-uid-event", 4096},
            {kUriEventType, "application/x-pelmora-uri-event", 256 * 1024},
            {kDurationType, "application/x-pelmora-event-duration", 32},
            {kUriTaskType, "application/x-pelmora-uri-task", 256 * 1024},
            {kUidTaskType, "application/x-pelmora-uid-task", 4096},
            {kUriComType, "application/x-pelmora-uri-com", 256 * 1024},
            {kMailBundleType, platform::MailPasteboard::mimeType, platform::MailPasteboard::maximumBytes},
            {kPeopleUidsType, "application/x-pelmora-people-uids", 256 * 1024},
            {kVCardType, "text/vcard", 1024 * 1024},
        };
        for (const Entry &e : entries)
            platform::registerPasteboardType({QString::fromLatin1(e.name), QString::fromLatin1(e.mime), e.limit});
        return true;
    }();
    Q_UNUSED(registered);
}

bool isKnownType(const QString &name)
{
    registerTypes();
    return platform::pasteboardType(name).has_value();
}

std::optional<RecordURI> parseRecordURI(const QString &text, const QStringList &ownStores)
{
    static const QRegularExpression pattern(QStringLiteral(
        "\\Ax-coredata://([0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12})"
        "/([A-Za-z][A-Za-z0-9_]{0,63})/p([1-9][0-9]{0,17})\\z"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    RecordURI uri{match.captured(1), match.captured(2), match.captured(3).toLongLong()};
    if (!ownStores.isEmpty() && !ownStores.contains(uri.storeIdentifier, Qt::CaseInsensitive))
        return std::nullopt;
    return uri;
}

QMimeData *mimeDataForRecord(const WBRKCalendarElement &record, const char *uidType, const char *uriType,
                             const HostWriter &host)
{
    auto *data = new QMimeData;
    if (host && host(*data))
        return data;
    data->setData(mimeOf(uidType), record.uniqueId().toUtf8());
    data->setData(mimeOf(uriType), QJsonDocument(QJsonArray{record.objectID().URIRepresentation().toString()})
                                       .toJson(QJsonDocument::Compact));
    return data;
}

QMimeData *mimeDataForEvent(const WBRKEvent &event, int columns, const HostWriter &host, const char *uidType,
                             const char *uriType)
{
    QMimeData *data = mimeDataForRecord(event, uidType, uriType, host);
    data->setData(mimeOf(kDurationType), QByteArray::number(columns));
    return data;
}

namespace {

// The bytes of a type that hold a JSON list of at most kMaxListCount values
// whose every element passes `accepted`.
std::optional<QByteArray> cappedList(const QMimeData *data, const char *type,
                                     const std::function<bool(const QJsonValue &)> &accepted, QJsonArray *array)
{
    registerTypes();
    const std::optional<QByteArray> bytes = platform::decodePasteboardData(data, QString::fromLatin1(type));
    if (!bytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() > kMaxListCount)
        return std::nullopt;
    const QJsonArray values = document.array();
    if (!std::all_of(values.begin(), values.end(), accepted))
        return std::nullopt;
    if (array)
        *array = values;
    return bytes;
}

} // namespace

std::optional<QStringList> stringList(const QMimeData *data, const char *type)
{
    QJsonArray array;
    if (!cappedList(data, type, &QJsonValue::isString, &array))
        return std::nullopt;
    QStringList list;
    for (const QJsonValue &value : std::as_const(array))
        list.append(value.toString());
    return list;
}

QStringList peopleIds(const QMimeData *data)
{
    if (!data)
        return {};
    if (const std::optional<QStringList> ids = stringList(data, kPeopleUidsType); ids && !ids->isEmpty())
        return *ids;
    // The contact lists and pickers write the ids as a property list, under
    // the mime type of the pasteboard table or one of their own.
    QStringList mimes{mimeOf(kPeopleUidsType), QStringLiteral("application/x-pelmora-people-uids"),
                      QStringLiteral("application/x-pelmora-people-uids+xml"),
                      QStringLiteral("application/x-ABPeopleUIDsPboardType")};
    mimes.removeDuplicates();
    for (const QString &mime : std::as_const(mimes)) {
        const QByteArray bytes = data->hasFormat(mime) ? data->data(mime) : QByteArray();
        if (bytes.isEmpty() || bytes.size() > kMaxPeopleIdsBytes)
            continue;
        const QVariant list = platform::PropertyList::read(bytes);
        if (list.typeId() != QMetaType::QVariantList && list.typeId() != QMetaType::QStringList)
            continue;
        QStringList ids;
        for (const QVariant &id : list.toList()) {
            if (id.typeId() != QMetaType::QString || ids.size() >= kMaxListCount)
                return {};
            ids << id.toString();
        }
        if (!ids.isEmpty())
            return ids;
    }
    return {};
}

std::optional<QByteArray> mailBundle(const QMimeData *data)
{
    const std::optional<QVariantList> items = platform::MailPasteboard::itemsInDrop(data);
    if (!items)
        return std::nullopt;
    return platform::MailPasteboard::toBytes(*items);
}

QString string(const QMimeData *data, const char *type)
{
    registerTypes();
    const std::optional<QByteArray> bytes = platform::decodePasteboardData(data, QString::fromLatin1(type));
    return bytes ? QString::fromUtf8(*bytes).remove(QChar(0)) : QString();
}

std::optional<int> duration(const QMimeData *data)
{
    bool ok = false;
    const int columns = string(data, kDurationType).trimmed().toInt(&ok);
    if (!ok || columns < 1 || columns > 1000)
        return std::nullopt;
    return columns;
}

bool hasAnyType(const QMimeData *data, const QList<const char *> &types)
{
    for (const char *type : types) {
        if (data->hasFormat(mimeOf(type)))
            return true;
    }
    return data->hasUrls();
}

DropContents readDrop(const QMimeData *data, bool fromOutside, const QStringList &ownStores, const char *uidType,
                      const char *uriType)
{
    DropContents drop;
    if (!data)
        return drop;
    if (!string(data, uidType).isEmpty()) {
        const std::optional<QStringList> uris = stringList(data, uriType);
        if (uris && !uris->isEmpty() && parseRecordURI(uris->last(), ownStores)) {
            drop.kind = DropContents::Kind::Event;
            drop.eventUri = uris->last();
            drop.columns = duration(data);
        }
        return drop;
    }
    drop.files = platform::decodePasteboardFilenames(data, kMaxListCount);
    if (fromOutside) {
        for (const QString &file : std::as_const(drop.files)) {
            if (file.endsWith(QLatin1String(".ics")) || file.endsWith(QLatin1String(".vcs")))
                drop.calendarFiles << file;
        }
    }
    for (const char *type : {kUriTaskType, kUriComType}) {
        if (const std::optional<QStringList> list = stringList(data, type))
            drop.links.insert(QString::fromLatin1(type), *list);
    }
    if (const std::optional<QByteArray> messages = mailBundle(data)) {
        drop.links.insert(QString::fromLatin1(kMailBundleType), *messages);
        // Message files are the messages, not attachments besides them.
        drop.files.removeIf(&platform::MailPasteboard::isMessageFile);
    }
    drop.contacts = peopleIds(data);
    if (!drop.contacts.isEmpty())
        drop.kind = DropContents::Kind::Attendees;
    else if (!drop.links.isEmpty())
        drop.kind = DropContents::Kind::Links;
    else if (!drop.files.isEmpty() || hasAnyType(data, {kVCardType}))
        drop.kind = DropContents::Kind::Attachments;
    return drop;
}

void answerDrag(QDragMoveEvent *event, Qt::DropAction action)
{
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

namespace {

DragRunner &dragRunner()
{
    static DragRunner runner;
    return runner;
}

} // namespace

void setDragRunner(DragRunner runner)
{
    dragRunner() = std::move(runner);
}

Qt::DropAction runDrag(QWidget *source, QMimeData *data, const QImage &picture)
{
    // Owned by the source until the drag is over; deleted here so that a
    // view dragging again does not pile them up.
    QPointer<QDrag> drag = new QDrag(source);
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(picture));
    drag->setHotSpot(QPoint(picture.width() / 2, 0));
    const Qt::DropAction action = dragRunner() ? dragRunner()(*drag)
                                               : drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    if (drag)
        drag->deleteLater();
    return action;
}

Qt::DropAction startEventDrag(QWidget *source, WBRKEvent *event, int columns, const QColor &color,
                              const HostWriter &host, const char *uidType, const char *uriType)
{
    return runDrag(source, mimeDataForEvent(*event, std::max(1, columns), host, uidType, uriType),
                   WBRKEventCalendarExtensions::dragImageWithColor(*event, color));
}

} // namespace WCLKCalendarDrag
