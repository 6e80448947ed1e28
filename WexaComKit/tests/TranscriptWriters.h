#pragma once

// Writers of the messaging application's transcript classes, for test
// fixtures and fuzzing seeds only.

#include "platform/foundation/Coding.h"
#include "platform/foundation/KeyedArchiver.h"

#include <QDateTime>
#include <QString>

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
