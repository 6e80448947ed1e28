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

    QString description() const
    {
        return QStringLiteral("SkypeResponse: prefix:%1 message:%2 response:%3 userInfo:%4")
            .arg(responseID, message, response, QString::number(userInfo.size()));
    }
};

using SkypeResponsePtr = std::shared_ptr<SkypeResponse>;
