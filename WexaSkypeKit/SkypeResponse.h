#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

// One command sent with a prefix, waiting for its reply; or one reply that
// came without a command (notifications).
struct SkypeResponse
{
    QString responseID; // "#" and a UUID text; empty for a notification
    QString response;   // the reply without its prefix
    QString message;    // the command as the caller wrote it
    QVariantMap userInfo;
    bool answered = false; // the reply came

    // "SkypeResponse: prefix:… message:… response:… userInfo:{key = value; …}"
    QString description() const;
};

using SkypeResponsePtr = std::shared_ptr<SkypeResponse>;
