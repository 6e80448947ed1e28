#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// A chat transcript file of the messaging application, decoded: ".ichat"
// files are keyed archives, ".chat" files the sequential form of the same
// archive. Only the messaging classes (InstantMessage, Presentity, Person,
// GroupchatMessage) and attributed strings are decoded, only the keys read
// here, with the unarchiver's bounds; anything else refuses the whole file.
struct WCMKChatTranscript
{
    struct Message
    {
        QString sender; // screen name
        QDateTime date;
        QString text;
    };

    QString service; // "AIM", "SubNet" or "Jabber"
    QList<Message> messages;
    QStringList participants;

    // Screen names of the message senders (in message order), then of the participants, each once.
    QStringList screenNames() const;
    // The address-book property of the service's screen names.
    QString instantProperty() const;
    // The unique ids of the contacts that own one of the screen names (compared
    // ignoring case), each once; *firstMatches gets those of the first screen name.
    QStringList contactIds(QStringList *firstMatches = nullptr) const;

    // When the conversation took place, as record properties: "MAIN-DATE" the
    // earlier of the first and last message dates, "CHAT-DURATION" the seconds
    // up to the later one (none when the last message has no date; neither when
    // the first has none).
    QVariantMap timeProperties() const;

    // Larger files are not read.
    static constexpr qint64 maximumFileSize = 32 * 1024 * 1024;

    static bool hasTranscriptExtension(const QString &path);
    // The unique id of the chat made from a transcript: derived from the
    // transcript's full path, so one transcript always gives the same id and
    // two transcripts of the same name in different folders never share one.
    static QString uniqueIdForPath(const QString &path);
    // Why a file gave no transcript: it could not be read or unarchived
    // (the chat records log that), or its archive holds no transcript of a
    // known service (passed over quietly).
    enum class Refusal { None, Unreadable, NotATranscript };
    // nullopt when the file cannot be read or decoded, or its root is not a transcript.
    static std::optional<WCMKChatTranscript> read(
        const QString &path, QString *error = nullptr, Refusal *refusal = nullptr);
    static std::optional<WCMKChatTranscript> decode(
        const QByteArray &data, QString *error = nullptr, Refusal *refusal = nullptr);
    // The subject of a transcript: its file name without ".chat" and ".ichat".
    static QString subjectForPath(const QString &path);
};
