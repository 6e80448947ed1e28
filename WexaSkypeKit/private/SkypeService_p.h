#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaSkypeKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaSkypeKit itself and its own tests can include it.
//

#include "SkypeService.h"
#include "SkypeTransport.h"

#include "platform/foundation/NotificationCenter.h"

#include <QHash>
#include <QStringList>

// The user's own entry waits under this name until the client tells the handle.
inline const QString kSkypeMyScreenNamePlaceholder = QStringLiteral("com.wexatech.WexaSkypeKit.myScreenName");

struct SkypeService::Private
{
    SkypeService *q = nullptr;
    std::unique_ptr<SkypeTransport> transport;
    platform::NotificationCenter center;
    QHash<QString, QVariantMap> screenNameToInfosCache;
    QString myScreenName = kSkypeMyScreenNamePlaceholder;
    int connStatus = 0;
    bool canSendCommandToSkype = false;
    QStringList commands;
    QStringList responses;
    QHash<QString, SkypeResponsePtr> responsesForID;
    QHash<QString, QString> callNumbersToAlterCommands;
    int reattachDelay = 30000;
    bool processing = false;

    static QVariantMap defaultUserInfo(const QString &screenName);
    static int personStatusForWord(const QString &word);
    static std::pair<QString, QString> prefixMessage(const QString &message);
    static std::pair<QString, QString> unprefixMessage(const QString &message);

    void post(const QString &name, const QVariantMap &userInfo = {});
    void askMyInfos();
    void attachResponse(int code);
    void becameAvailable();
    void becameUnavailable();
    void processResponse(const SkypeResponse &response);
    void processUser(const QStringList &words);
    void setCapability(const QString &screenName, const QString &capability, bool on);
    bool openSkypeUrl(const QString &screenName, const QString &query);
};
