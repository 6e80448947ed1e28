#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QTimeZone>

// One calendar collection of a calendar home, filled by the session.
class WDVKCalendarCollection
{
public:
    // The path as the server wrote it in its href.
    const QString &path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    const QString &ctag() const { return m_ctag; }
    void setCtag(const QString &ctag) { m_ctag = ctag; }
    const QString &displayName() const { return m_displayName; }
    void setDisplayName(const QString &name) { m_displayName = name; }
    // Component names ("VEVENT", "VTODO") in the server's order.
    const QStringList &supportedCalendarComponents() const { return m_components; }
    void setSupportedCalendarComponents(const QStringList &components) { m_components = components; }
    // 0 when the server gives none, -1 when it gives an empty one.
    qint64 order() const { return m_order; }
    void setOrder(qint64 order) { m_order = order; }
    // Invalid when none.
    const QTimeZone &timeZone() const { return m_timeZone; }
    void setTimeZone(const QTimeZone &zone) { m_timeZone = zone; }
    const QColor &color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    const QString &calendarDescription() const { return m_description; }
    void setCalendarDescription(const QString &description) { m_description = description; }

    QString description() const;

private:
    QString m_path;
    QString m_ctag;
    QString m_displayName;
    QStringList m_components;
    qint64 m_order = 0;
    QTimeZone m_timeZone;
    QColor m_color;
    QString m_description;
};
