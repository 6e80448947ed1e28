#pragma once

#include <QString>

// A CalDAV principal, filled by the session.
class WDVKPrincipal
{
public:
    bool isCurrentPrincipal() const { return m_isCurrentPrincipal; }
    void setIsCurrentPrincipal(bool current) { m_isCurrentPrincipal = current; }
    // Null strings stand for "none".
    const QString &displayName() const { return m_displayName; }
    void setDisplayName(const QString &name) { m_displayName = name; }
    const QString &calendarHome() const { return m_calendarHome; }
    void setCalendarHome(const QString &home) { m_calendarHome = home; }
    // The calendar user address without its "mailto:" scheme.
    const QString &mailto() const { return m_mailto; }
    void setMailto(const QString &address) { m_mailto = address; }
    const QString &principalURL() const { return m_principalURL; }
    void setPrincipalURL(const QString &url) { m_principalURL = url; }

    // For debugging: "<WDVKPrincipal: 0x…> - displayName:… - principalURL:…
    // - calendar home:…- email:…", "(null)" for a missing value.
    QString description() const;

private:
    bool m_isCurrentPrincipal = false;
    QString m_displayName;
    QString m_calendarHome;
    QString m_mailto;
    QString m_principalURL;
};
