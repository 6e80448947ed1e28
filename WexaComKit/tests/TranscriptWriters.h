#pragma once

// Writers of the messaging application's transcript classes, for test
// fixtures and fuzzing seeds only.

#include "platform/foundation/Coding.h"
#include "platform/foundation/KeyedArchiver.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <map>

#include <memory>

class FixturePresentity : public platform::Coding
{
public:
    FixturePresentity(QString service, QString id)
        : service(std::move(service))
        , id(std::move(id))
    { }
    QString archiveClassName() const override { return QStringLiteral("Presentity"); }
    void encodeWithCoder(platform::KeyedArchiver &coder) const override
    {
        coder.encodeObject(service, QStringLiteral("ServiceName"));
        coder.encodeObject(id, QStringLiteral("ID"));
    }
    QString service, id;
};

class FixtureMessage : public platform::Coding
{
public:
    FixtureMessage(std::shared_ptr<FixturePresentity> sender, QDateTime time, QString text)
        : sender(std::move(sender))
        , time(std::move(time))
        , text(std::move(text))
    { }
    QString archiveClassName() const override { return QStringLiteral("InstantMessage"); }
    void encodeWithCoder(platform::KeyedArchiver &coder) const override
    {
        coder.encodeCodingObject(sender.get(), QStringLiteral("Sender"));
        coder.encodeObject(time, QStringLiteral("Time"));
        coder.encodeObject(text, QStringLiteral("MessageText"));
        coder.encodeInt(5, QStringLiteral("Flags"));
    }
    std::shared_ptr<FixturePresentity> sender;
    QDateTime time;
    QString text;
};

// A transcript archive: the service, the messages as (screen name, seconds
// after start) and the other participants.
inline QByteArray fixtureTranscript(const QString &service, const QList<std::pair<QString, int>> &lines,
                                    const QStringList &participants, const QDateTime &start)
{
    QVariantList messages;
    std::map<QString, std::shared_ptr<FixturePresentity>> people;
    auto presentity = [&](const QString &id) {
        auto &p = people[id];
        if (!p)
            p = std::make_shared<FixturePresentity>(service, id);
        return p;
    };
    for (const auto &[who, offset] : lines)
        messages << QVariant::fromValue<platform::CodingPtr>(
            std::make_shared<FixtureMessage>(presentity(who), start.addSecs(offset), QStringLiteral("hi")));
    QVariantList others;
    for (const QString &id : participants)
        others << QVariant::fromValue<platform::CodingPtr>(presentity(id));
    return platform::KeyedArchiver::archivedDataWithRootObject(QVariantList{service, messages, others});
}
