#include "WABDavSyncError.h"

#include "WDVKError.h"

#include "platform/foundation/LocalizedString.h"

#include <QNetworkReply>

namespace {

const QString kTable = QStringLiteral("WABDavSync");

WABDavSyncError::Kind kindOfNetworkError(int code)
{
    switch (QNetworkReply::NetworkError(code)) {
    case QNetworkReply::SslHandshakeFailedError:
        return WABDavSyncError::Kind::CertificateRefused;
    case QNetworkReply::AuthenticationRequiredError:
        return WABDavSyncError::Kind::WrongPassword;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownNetworkError:
        return WABDavSyncError::Kind::ServerGone;
    default:
        return WABDavSyncError::Kind::ServerError;
    }
}

WABDavSyncError::Kind kindOfStatus(int status)
{
    switch (status) {
    case 401:
        return WABDavSyncError::Kind::WrongPassword;
    case 403:
        return WABDavSyncError::Kind::Forbidden;
    case 404:
    case 410:
        return WABDavSyncError::Kind::CollectionGone;
    case 413:
    case 507:
        return WABDavSyncError::Kind::QuotaExceeded;
    case 502:
    case 503:
    case 504:
        return WABDavSyncError::Kind::ServerGone;
    default:
        return WABDavSyncError::Kind::ServerError;
    }
}

} // namespace

WABDavSyncError WABDavSyncError::make(Kind kind, const QString &detail)
{
    WABDavSyncError error;
    error.kind = kind;
    error.message = messageForKind(kind);
    error.detail = detail;
    return error;
}

WABDavSyncError WABDavSyncError::fromDavError(const WDVKError &davError)
{
    if (!davError.isError())
        return {};
    QString detail = davError.description;
    if (!davError.request.isEmpty() && !detail.contains(davError.request))
        detail += QStringLiteral(" (") + davError.request + QLatin1Char(')');
    if (davError.domain == WDVKNetworkErrorDomain)
        return make(kindOfNetworkError(davError.code), detail);
    if (davError.domain == WDVKCalDAVErrorDomain) {
        const Kind kind = kindOfStatus(davError.code);
        if (davError.code >= 500 && kind == Kind::ServerError) {
            WABDavSyncError error = make(Kind::ServerFailed, detail);
            error.message = error.message.arg(davError.code);
            return error;
        }
        if (davError.code >= 400)
            return make(kind, detail);
        // The kit's own refusals of a challenge: a password the server did
        // not take, or one it withheld (and says why, for people).
        const QString refused = platform::localizedString(QStringLiteral("Authentication challenge failed!"),
                                                          QStringLiteral("WexaDavKitStrings"));
        if (davError.description == refused
            || davError.description == QLatin1String("Authentication failed or cancelled!"))
            return make(Kind::WrongPassword, detail);
        if (davError.code == 0 && !davError.description.isEmpty()) {
            WABDavSyncError error = make(Kind::CredentialsWithheld, detail);
            error.message = davError.description;
            return error;
        }
    }
    return make(Kind::ServerError, detail);
}

QString WABDavSyncError::messageForKind(Kind kind)
{
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::WrongPassword:
        return platform::localizedString("The server did not accept the user name or password.", kTable);
    case Kind::CredentialsWithheld:
        return platform::localizedString("The password was not sent to the server.", kTable);
    case Kind::CertificateRefused:
        return platform::localizedString(
            "The server's certificate could not be verified, so the connection was refused.", kTable);
    case Kind::ServerGone:
        return platform::localizedString("The server cannot be reached. Changes are kept and sent later.", kTable);
    case Kind::QuotaExceeded:
        return platform::localizedString("The server has no room left for this account's changes.", kTable);
    case Kind::Forbidden:
        return platform::localizedString("The server does not allow this account to change this collection.",
                                         kTable);
    case Kind::CollectionGone:
        return platform::localizedString("The collection is no longer on the server.", kTable);
    case Kind::ChangeRefused:
        return platform::localizedString(
            "The server did not take a change made here. It is kept and sent again at the next sync.", kTable);
    case Kind::ServerFailed:
        return platform::localizedString(
            "The server failed (HTTP status %1). Changes made here are kept and sent at the next sync.", kTable);
    case Kind::ServerError:
        return platform::localizedString("The server gave an answer that could not be used.", kTable);
    case Kind::LocalStore:
        return platform::localizedString("The synced records could not be saved on this computer.", kTable);
    case Kind::Cancelled:
        return platform::localizedString("The sync was stopped.", kTable);
    }
    return {};
}

WABDavSyncError WABDavSyncError::refusedChanges(int count, const WDVKError &first)
{
    WABDavSyncError error = fromDavError(first);
    // A read-only collection or a full account says so; any other refusal
    // is one of the changes.
    if (error.kind != Kind::Forbidden && error.kind != Kind::QuotaExceeded) {
        const QString detail = error.detail;
        error = make(Kind::ChangeRefused, detail);
        if (count > 1)
            error.message = platform::localizedString(
                "The server did not take %1 changes made here. They are kept and sent again at the next sync.", kTable)
                .arg(count);
    }
    return error;
}

bool WABDavSyncError::refusesOneChange(const WDVKError &error)
{
    return error.domain == WDVKCalDAVErrorDomain && error.code >= 400 && error.code < 500 && error.code != 401
        && error.code != 404 && error.code != 410;
}
