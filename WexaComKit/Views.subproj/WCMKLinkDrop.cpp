#include "WCMKLinkDrop.h"

#include "WCMKStoreSupport.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/mail/MailPasteboard.h"
#include "platform/mail/MessageIdLookup.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/Alert.h"
#include "platform/ui/PasteboardTypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <functional>

namespace WCMKLinkDrop {

QStringList uriTypes()
{
    return {QStringLiteral("WABURITask"), QStringLiteral("TaskURIsPickerPboardType"),
            QStringLiteral("WABURIEvent"), QStringLiteral("EventURIsPickerPboardType"),
            QStringLiteral("WABURICom"), QStringLiteral("ComURIsPickerPboardType")};
}

void registerTypes()
{
    static const bool registered = [] {
        const std::pair<const char *, const char *> types[] = {
            {"WABURITask", "application/x-pelmora-uri-task"},
            {"TaskURIsPickerPboardType", "application/x-pelmora-task-uris-picker"},
            {"WABURIEvent", "application/x-pelmora-uri-event"},
            {"EventURIsPickerPboardType", "application/x-pelmora-event-uris-picker"},
            {"WABURICom", "application/x-pelmora-uri-com"},
            {"ComURIsPickerPboardType", "application/x-pelmora-com-uris-picker"},
        };
        for (const auto &[name, mime] : types)
            platform::registerPasteboardType({QString::fromLatin1(name), QString::fromLatin1(mime), 256 * 1024});
        platform::registerPasteboardType({QString::fromLatin1(kMailMessagesType),
                                          QString::fromLatin1(platform::MailPasteboard::mimeType),
                                          platform::MailPasteboard::maximumBytes});
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

std::optional<QJsonArray> array(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() > kMaxItems)
        return std::nullopt;
    return document.array();
}

std::optional<QJsonArray> array(const QMimeData *data, const QString &type)
{
    registerTypes();
    const std::optional<QByteArray> bytes = platform::decodePasteboardData(data, type);
    if (!bytes)
        return std::nullopt;
    return array(*bytes);
}

std::optional<QList<MailMessage>> messagesOf(const std::optional<QVariantList> &items)
{
    if (!items)
        return std::nullopt;
    QList<MailMessage> messages;
    for (const QVariant &item : *items) {
        const QVariantMap object = item.toMap();
        const QVariant id = object.value(QStringLiteral("persistentID"));
        const QVariant sender = object.value(QStringLiteral("sender"));
        if (id.typeId() != QMetaType::QString || sender.typeId() != QMetaType::QString)
            continue;
        messages.append({id.toString(), sender.toString()});
    }
    return messages;
}

} // namespace

std::optional<QStringList> stringList(const QMimeData *data, const QString &type)
{
    const std::optional<QJsonArray> values = array(data, type);
    if (!values)
        return std::nullopt;
    QStringList list;
    for (const QJsonValue &value : *values) {
        if (!value.isString())
            return std::nullopt;
        list << value.toString();
    }
    return list;
}

std::optional<QList<MailMessage>> mailMessages(const QMimeData *data)
{
    return messagesOf(platform::MailPasteboard::itemsInDrop(data));
}

std::optional<QList<MailMessage>> mailMessages(const QByteArray &json)
{
    return messagesOf(platform::MailPasteboard::itemsForBundle(json));
}

bool namesRecord(const QStringList &uris, const QString &recordUri)
{
    return !recordUri.isEmpty() && uris.contains(recordUri);
}

QList<platform::ManagedObject *> objectsForURIs(platform::ManagedObjectContext *context, const QStringList &uris)
{
    QList<platform::ManagedObject *> objects;
    const auto coordinator = context ? context->persistentStoreCoordinator() : nullptr;
    if (!coordinator)
        return objects;
    for (const QString &text : uris) {
        const QUrl url(text, QUrl::StrictMode);
        if (!url.isValid())
            continue;
        const platform::ManagedObjectID id = coordinator->managedObjectIDForURIRepresentation(url);
        if (id.isNull())
            continue;
        if (platform::ManagedObject *object = context->existingObjectWithID(id); object && !objects.contains(object))
            objects << object;
    }
    return objects;
}

QList<platform::ManagedObject *> emailsForMessages(platform::ManagedObjectContext *context,
                                                   const QList<MailMessage> &messages, int *unmatched)
{
    // Each query binds the ids as values, never as text of the query.
    const auto fetchBy = [context](const QString &key, const QStringList &values,
                                   const std::function<QString(const QString &)> &valueKey,
                                   QHash<QString, platform::ManagedObject *> &into) {
        if (!context || values.isEmpty())
            return;
        const QList<platform::ManagedObject *> rows = WCMKStore::fetch(
            context, QStringLiteral("Email"), key + QStringLiteral(" IN %@"), {QVariant(values)}, nullptr,
            QStringLiteral("WCMKRecordEditionController,acceptDrop"));
        for (platform::ManagedObject *row : rows)
            into.insert(valueKey(row->primitiveValueForKey(key).toString()), row);
    };
    QStringList ids;
    for (const MailMessage &message : messages)
        ids << message.persistentId;
    QHash<QString, platform::ManagedObject *> byId;
    fetchBy(QStringLiteral("uniqueId"), ids, [](const QString &id) { return id; }, byId);
    // A message dropped as data, or as a file outside a Maildir, is known by
    // its Message-ID, which the records keep in angle brackets.
    QStringList messageIds;
    for (const QString &id : std::as_const(ids)) {
        const QString bare = platform::MessageIdLookup::bareId(id);
        if (!byId.contains(id) && !bare.isEmpty())
            messageIds << QLatin1Char('<') + bare + QLatin1Char('>');
    }
    QHash<QString, platform::ManagedObject *> byMessageId;
    fetchBy(QStringLiteral("comment"), messageIds, &platform::MessageIdLookup::bareId, byMessageId);

    QList<platform::ManagedObject *> linked;
    int missing = 0;
    for (const MailMessage &message : messages) {
        platform::ManagedObject *email = byId.value(message.persistentId);
        if (!email)
            email = byMessageId.value(platform::MessageIdLookup::bareId(message.persistentId));
        const platform::ManagedObject *sender = email ? email->objectForKey(QStringLiteral("sender")) : nullptr;
        if (sender && sender->primitiveValueForKey(QStringLiteral("address")).toString() == message.sender) {
            if (!linked.contains(email))
                linked << email;
        } else {
            ++missing;
        }
    }
    if (unmatched)
        *unmatched = missing;
    return linked;
}

void showMessagesNotLinked(QWidget *window)
{
    // The texts of the mail program's own table, as every links list says them.
    platform::AlertRequest request;
    request.messageText
        = platform::localizedString(QStringLiteral("Some messages can't be linked!"), QStringLiteral("NV4Strings"));
    request.informativeText = platform::localizedString(
        QStringLiteral("Some messages have not been linked in Pelmora because they are not found in "
                       "Pelmora Communication Center."),
        QStringLiteral("NV4Strings"));
    platform::Alert::show(request, window);
}

} // namespace WCMKLinkDrop
