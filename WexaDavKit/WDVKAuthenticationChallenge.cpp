#include "WDVKAuthenticationChallenge.h"

#include <QAuthenticator>

WDVKAuthenticationChallenge::WDVKAuthenticationChallenge(const QUrl &url, const QString &realm,
                                                         int previousFailureCount, QAuthenticator *authenticator)
    : m_url(url.adjusted(QUrl::RemoveUserInfo)), m_realm(realm), m_previousFailureCount(previousFailureCount),
      m_authenticator(authenticator)
{
}

void WDVKAuthenticationChallenge::useCredential(const QString &user, const QString &password)
{
    if (!m_authenticator)
        return;
    m_authenticator->setUser(user);
    m_authenticator->setPassword(password);
    m_used = true;
}

void WDVKAuthenticationChallenge::cancel()
{
    // An authenticator left empty makes the exchange end with the server's
    // refusal.
    if (m_authenticator && m_used) {
        m_authenticator->setUser(QString());
        m_authenticator->setPassword(QString());
    }
    m_used = false;
}
