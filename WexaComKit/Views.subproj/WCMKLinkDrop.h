#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QMimeData;
class QWidget;
namespace platform {
class ManagedObject;
class ManagedObjectContext;
}

// What a drop on the links of a communication brings. A drop may come from
// another program, so every list is read with a fixed shape and a cap.
namespace WCMKLinkDrop {

inline constexpr qsizetype kMaxItems = 1000;

// The record list types, in the order they are read.
QStringList uriTypes();
inline constexpr char kMailMessagesType[] = "NVMailBundlePasteboardType";

// Registers the drop types in the pasteboard table (once).
void registerTypes();

// A JSON array of strings under the type; nothing when absent, of another
// shape or longer than the cap.
std::optional<QStringList> stringList(const QMimeData *data, const QString &type);

// One message dragged out of a mail program.
struct MailMessage
{
    QString persistentId;
    QString sender;
};
// The messages a drop brings, read as everywhere a mail message is dropped
// (platform::MailPasteboard::itemsInDrop(): the type's list, message data or
// message files); items without the strings "persistentID" and "sender" are
// skipped.
std::optional<QList<MailMessage>> mailMessages(const QMimeData *data);
// The same read from the bytes of that type that a view handed on (held to
// the type's size limit).
std::optional<QList<MailMessage>> mailMessages(const QByteArray &json);

// Whether a communication list names the record by its URI.
bool namesRecord(const QStringList &uris, const QString &recordUri);

// The objects of the URIs that parse strictly and name a record of the
// context's stores; the others are skipped.
QList<platform::ManagedObject *> objectsForURIs(platform::ManagedObjectContext *context, const QStringList &uris);

// The e-mail records of the messages: found by unique id, else (a message
// dropped as data or as a file outside a Maildir) by the Message-ID the
// record keeps, always as bound values, never text in the query; kept only
// when their sender address is the message's; *unmatched counts the others.
QList<platform::ManagedObject *> emailsForMessages(platform::ManagedObjectContext *context,
                                                   const QList<MailMessage> &messages, int *unmatched);

// Tells the user, once per drop, that some dropped mail messages were not
// linked because the communication store does not hold them (or holds them
// from another sender); the others are linked all the same. A sheet on the
// window (none: on its own), without a delegate.
void showMessagesNotLinked(QWidget *window);

} // namespace WCMKLinkDrop
