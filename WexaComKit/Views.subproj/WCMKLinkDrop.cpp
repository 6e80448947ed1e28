#include "WCMKLinkDrop.h"

#include "WCMKStoreSupport.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/Alert.h"
#include "platform/ui/PasteboardTypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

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
            {kMailMessagesType, "application/x-pelmora-mail-bundle"},
        };
        for (const auto &[name, mime] : types)
            platform::registerPasteboardType({QString::fromLatin1(name), QString::fromLatin1(mime), 256 * 1024});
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

std::optional<QList<MailMessage>> messagesOf(const std::optional<QJsonArray> &values)
{
    if (!values)
        return std::nullopt;
    QList<MailMessage> messages;
    for (const QJsonValue &value : *values) {
        const QJsonObject object = value.toObject();
        const QJsonValue id = object.value(QStringLiteral("persistentID"));
        const QJsonValue sender = object.value(QStringLiteral("sender"));
        if (!value.isObject() || !id.isString() || !sender.isString())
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
    return messagesOf(array(data, QString::fromLatin1(kMailMessagesType)));
}

std::optional<QList<MailMessage>> mailMessages(const QByteArray &json)
{
    registerTypes();
    const std::optional<platform::PasteboardType> type = platform::pasteboardType(QString::fromLatin1(kMailMessagesType));
    if (!type || json.size() > type->maxBytes)
        return std::nullopt;
    return messagesOf(array(json));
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
    QList<platform::ManagedObject *> linked;
    int missing = 0;
    QStringList ids;
    for (const MailMessage &message : messages)
        ids << message.persistentId;
    QHash<QString, platform::ManagedObject *> byId;
    if (context && !ids.isEmpty()) {
        const QList<platform::ManagedObject *> rows = WCMKStore::fetch(
            context, QStringLiteral("Email"), QStringLiteral("uniqueId IN %@"), {QVariant(ids)}, nullptr,
            QStringLiteral("WCMKRecordEditionController,acceptDrop"));
        for (platform::ManagedObject *row : rows)
            byId.insert(row->primitiveValueForKey(QStringLiteral("uniqueId")).toString(), row);
    }
    for (const MailMessage &message : messages) {
        platform::ManagedObject *email = byId.value(message.persistentId);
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

QList<platform::ManagedObject *> emailsForMessageIds(platform::ManagedObjectContext *context,
                                                     const QStringList &messageIds, int *unmatched)
{
    // The records keep the Message-ID in angle brackets.
    const auto bracketed = [](QString id) {
        id = id.trimmed();
        if (!id.startsWith(QLatin1Char('<')))
            id.prepend(QLatin1Char('<'));
        if (!id.endsWith(QLatin1Char('>')))
            id.append(QLatin1Char('>'));
        return id;
    };
    QStringList wanted;
    for (const QString &id : messageIds)
        if (!id.trimmed().isEmpty())
            wanted << bracketed(id);
    QHash<QString, platform::ManagedObject *> byId;
    if (context && !wanted.isEmpty()) {
        const QList<platform::ManagedObject *> rows = WCMKStore::fetch(
            context, QStringLiteral("Email"), QStringLiteral("comment IN %@"), {QVariant(wanted)}, nullptr,
            QStringLiteral("WCMKLinkDrop,emailsForMessageIds"));
        for (platform::ManagedObject *row : rows)
            byId.insert(row->primitiveValueForKey(QStringLiteral("comment")).toString(), row);
    }
    QList<platform::ManagedObject *> found;
    int missing = int(messageIds.size() - wanted.size());
    for (const QString &id : wanted) {
        platform::ManagedObject *email = byId.value(id);
        if (!email) {
            ++missing;
            continue;
        }
        if (!found.contains(email))
            found << email;
    }
    if (unmatched)
        *unmatched = missing;
    return found;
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
