#pragma once

#include <QString>

// A connection failure as the delegate hears it: domain "com.wexatech.WDOPK",
// code 0, and a description from the kit's strings table.
struct WDOPKError
{
    QString domain;
    int code = 0;
    QString localizedDescription;

    static WDOPKError ownServerError(const QString &address, int port);
    static WDOPKError unreachableError(const QString &address, int port);
    static WDOPKError exceptionError(const QString &address, int port, const QString &reason, const QString &name);
    static WDOPKError refusedError(const QString &address, int port);
};

// Disconnection reasons; their values are their names.
inline const QString WDOPKDisconnectionReasonRemotePeerIsStopping = QStringLiteral("WDOPKDisconnectionReasonRemotePeerIsStopping");
inline const QString WDOPKDisconnectionReasonAuthenticationFailure = QStringLiteral("WDOPKDisconnectionReasonAuthenticationFailure");

// Exception names a remote call may answer with.
inline const QString WDOPKFailedAuthenticationException = QStringLiteral("NSFailedAuthenticationException");
inline const QString WDOPKInternalInconsistencyException = QStringLiteral("NSInternalInconsistencyException");
inline const QString WDOPKPortTimeoutException = QStringLiteral("NSPortTimeoutException");
