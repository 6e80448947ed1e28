#pragma once

#include <QString>
#include <QUrl>

class QAuthenticator;

// A server's demand for credentials, met by one connection. Answered at most
// once, before the handler returns: with a credential that is used for this
// exchange only, or cancelled (the default when nobody answers).
class WDVKAuthenticationChallenge
{
public:
    WDVKAuthenticationChallenge(const QUrl &url, const QString &realm, int previousFailureCount,
                                QAuthenticator *authenticator);

    // The URL that asked (after redirects), without user information.
    const QUrl &url() const { return m_url; }
    const QString &realm() const { return m_realm; }
    // How many earlier answers with a credential the server refused.
    int previousFailureCount() const { return m_previousFailureCount; }

    void useCredential(const QString &user, const QString &password);
    void cancel();
    bool usedCredential() const { return m_used; }

private:
    QUrl m_url;
    QString m_realm;
    int m_previousFailureCount;
    QAuthenticator *m_authenticator;
    bool m_used = false;
};
