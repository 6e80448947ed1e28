#include "WCMKChatTranscript.h"

#include "WCMKConstants.h"
#include "WCMKContactSource.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/Coding.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

// Stand-ins for the archived classes of the messaging application; they are
// only ever read.
class Presentity : public platform::Coding
{
public:
    QString archiveClassName() const override { return QStringLiteral("Presentity"); }
    void encodeWithCoder(platform::KeyedArchiver &) const override { }
    QString service;
    QString sender;
};

class InstantMessage : public platform::Coding
{
public:
    QString archiveClassName() const override { return QStringLiteral("InstantMessage"); }
    void encodeWithCoder(platform::KeyedArchiver &) const override { }
    std::shared_ptr<Presentity> sender;
    QDateTime date;
    QString text;
    quint32 flags = 0;
};

class TranscriptPerson : public platform::Coding
{
public:
    QString archiveClassName() const override { return QStringLiteral("Person"); }
    void encodeWithCoder(platform::KeyedArchiver &) const override { }
};

class AttributedText : public platform::Coding
{
public:
    QString archiveClassName() const override { return QStringLiteral("NSAttributedString"); }
    void encodeWithCoder(platform::KeyedArchiver &) const override { }
    QString text;
};

QString textOf(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QString>())
        return value.toString();
    if (auto attributed = std::dynamic_pointer_cast<AttributedText>(value.value<platform::CodingPtr>()))
        return attributed->text;
    return {};
}

platform::CodingPtr decodePresentity(platform::KeyedUnarchiver &coder)
{
    auto object = std::make_shared<Presentity>();
    if (coder.containsValueForKey(QStringLiteral("ID"))
        || coder.containsValueForKey(QStringLiteral("ServiceName"))) {
        object->service = coder.decodeObject(QStringLiteral("ServiceName")).toString();
        object->sender = coder.decodeObject(QStringLiteral("ID")).toString();
    } else {
        object->service = coder.decodeObject().toString();
        object->sender = coder.decodeObject().toString();
    }
    return object;
}

platform::CodingPtr decodeInstantMessage(platform::KeyedUnarchiver &coder)
{
    auto object = std::make_shared<InstantMessage>();
    platform::CodingPtr sender;
    QVariant date;
    QVariant text;
    if (coder.containsValueForKey(QStringLiteral("Sender"))
        || coder.containsValueForKey(QStringLiteral("Time"))) {
        sender = coder.decodeCodingObject(QStringLiteral("Sender"));
        text = coder.decodeObject(QStringLiteral("MessageText"));
        date = coder.decodeObject(QStringLiteral("Time"));
        object->flags = quint32(coder.decodeInt(QStringLiteral("Flags")));
    } else {
        sender = coder.decodeCodingObject();
        date = coder.decodeObject();
        text = coder.decodeObject();
        object->flags = quint32(coder.decodeObject().toLongLong());
    }
    object->sender = std::dynamic_pointer_cast<Presentity>(sender);
    if (sender && !object->sender)
        coder.failWithError(QStringLiteral("InstantMessage: the sender is not a Presentity"));
    if (date.metaType() == QMetaType::fromType<QDateTime>())
        object->date = date.toDateTime();
    object->text = textOf(text);
    return object;
}

platform::CodingPtr decodeAttributedText(platform::KeyedUnarchiver &coder)
{
    auto object = std::make_shared<AttributedText>();
    object->text = coder.decodeObject(QStringLiteral("NSString")).toString();
    return object;
}

void registerDecoders()
{
    static const bool done = [] {
        using platform::KeyedUnarchiver;
        KeyedUnarchiver::registerClass(QStringLiteral("Presentity"), decodePresentity);
        KeyedUnarchiver::registerClass(QStringLiteral("InstantMessage"), decodeInstantMessage);
        KeyedUnarchiver::registerClass(QStringLiteral("Person"),
            [](KeyedUnarchiver &) -> platform::CodingPtr { return std::make_shared<TranscriptPerson>(); });
        // Group chat messages are dropped.
        KeyedUnarchiver::registerClass(QStringLiteral("GroupchatMessage"),
            [](KeyedUnarchiver &) -> platform::CodingPtr { return nullptr; });
        KeyedUnarchiver::registerClass(QStringLiteral("NSAttributedString"), decodeAttributedText);
        KeyedUnarchiver::registerClass(QStringLiteral("NSMutableAttributedString"), decodeAttributedText);
        return true;
    }();
    Q_UNUSED(done);
}

QString screenNameOf(const QVariant &value)
{
    const platform::CodingPtr object = value.value<platform::CodingPtr>();
    if (auto presentity = std::dynamic_pointer_cast<Presentity>(object))
        return presentity->sender;
    return {};
}

} // namespace

bool WCMKChatTranscript::hasTranscriptExtension(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix == QLatin1String("chat") || suffix == QLatin1String("ichat");
}

QString WCMKChatTranscript::uniqueIdForPath(const QString &path)
{
    static const QUuid transcriptNamespace = QUuid::fromString(QStringLiteral("{5b0f1c1e-8f2a-4c59-9d0e-3f1a6c2b7e41}"));
    const QFileInfo info(path);
    const QString full = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    return QUuid::createUuidV5(transcriptNamespace, full).toString(QUuid::WithoutBraces).toUpper();
}

QString WCMKChatTranscript::subjectForPath(const QString &path)
{
    QString name = QFileInfo(path).fileName();
    name.remove(QStringLiteral(".chat"));
    name.remove(QStringLiteral(".ichat"));
    return name;
}

QStringList WCMKChatTranscript::screenNames() const
{
    QStringList names;
    for (const Message &message : messages) {
        if (!message.sender.isEmpty() && !names.contains(message.sender))
            names << message.sender;
    }
    for (const QString &name : participants) {
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

QString WCMKChatTranscript::instantProperty() const
{
    return service == QLatin1String("Jabber") ? platform::kABJabberInstantProperty
                                              : platform::kABAIMInstantProperty;
}

QStringList WCMKChatTranscript::contactIds(QStringList *firstMatches) const
{
    const QString property = instantProperty();
    QStringList ids;
    bool first = true;
    for (const QString &screenName : screenNames()) {
        const QStringList matches
            = WCMKContactSource::shared()->uniqueIdsWithInstantAddress(property, screenName);
        for (const QString &id : matches) {
            if (!ids.contains(id))
                ids << id;
        }
        if (first && firstMatches)
            *firstMatches = matches;
        first = false;
    }
    return ids;
}

QVariantMap WCMKChatTranscript::timeProperties() const
{
    if (messages.isEmpty() || !messages.first().date.isValid())
        return {};
    const QDateTime first = messages.first().date;
    const QDateTime last = messages.last().date;
    if (!last.isValid())
        return { { kWCMKDateProperty, first } };
    const QDateTime start = qMin(first, last);
    return { { kWCMKDateProperty, start },
        { kWCMKChatDurationProperty, start.msecsTo(qMax(first, last)) / 1000.0 } };
}

std::optional<WCMKChatTranscript> WCMKChatTranscript::read(const QString &path, QString *error, Refusal *refusal)
{
    if (refusal)
        *refusal = Refusal::None;
    if (!hasTranscriptExtension(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumFileSize) {
        if (error)
            *error = file.isOpen() ? QStringLiteral("transcript too large") : file.errorString();
        if (refusal)
            *refusal = Refusal::Unreadable;
        return std::nullopt;
    }
    return decode(file.readAll(), error, refusal);
}

std::optional<WCMKChatTranscript> WCMKChatTranscript::decode(const QByteArray &data, QString *error, Refusal *refusal)
{
    registerDecoders();
    if (error)
        error->clear();
    if (refusal)
        *refusal = Refusal::None;
    QString unarchiving;
    const QVariant root = platform::KeyedUnarchiver::unarchiveObjectWithData(data,
        { QStringLiteral("InstantMessage"), QStringLiteral("Presentity"), QStringLiteral("Person"),
            QStringLiteral("GroupchatMessage"), QStringLiteral("NSAttributedString"),
            QStringLiteral("NSMutableAttributedString") },
        &unarchiving);
    if (!unarchiving.isEmpty()) {
        if (error)
            *error = unarchiving;
        if (refusal)
            *refusal = Refusal::Unreadable;
        return std::nullopt;
    }
    const auto refuse = [&](const QString &why) -> std::optional<WCMKChatTranscript> {
        if (error)
            *error = why;
        if (refusal)
            *refusal = Refusal::NotATranscript;
        return std::nullopt;
    };
    if (root.metaType() != QMetaType::fromType<QVariantList>() || root.toList().isEmpty())
        return refuse(QStringLiteral("not a chat transcript"));
    const QVariantList elements = root.toList();
    WCMKChatTranscript transcript;
    transcript.service = elements.first().toString();
    if (transcript.service != QLatin1String("AIM") && transcript.service != QLatin1String("SubNet")
        && transcript.service != QLatin1String("Jabber"))
        return refuse(QStringLiteral("unknown messaging service"));
    qsizetype messagesIndex = -1;
    for (qsizetype i = 1; i < elements.size(); ++i) {
        if (elements.at(i).metaType() == QMetaType::fromType<QVariantList>()) {
            messagesIndex = i;
            break;
        }
    }
    if (messagesIndex < 0)
        return transcript; // no messages: nothing more to take
    for (const QVariant &element : elements.at(messagesIndex).toList()) {
        auto message = std::dynamic_pointer_cast<InstantMessage>(element.value<platform::CodingPtr>());
        if (!message)
            continue;
        transcript.messages.append(
            { message->sender ? message->sender->sender : QString(), message->date, message->text });
    }
    if (messagesIndex + 1 < elements.size()) {
        for (const QVariant &participant : elements.at(messagesIndex + 1).toList())
            transcript.participants << screenNameOf(participant);
    }
    return transcript;
}
