#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class WDVKCalendarCollection;

// One resource of a calendar, filled by the session.
class WDVKResource
{
public:
    // The resource's file name: the last path component of its href.
    const QString &path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    // As the server wrote it, quotes included.
    const QString &etag() const { return m_etag; }
    void setEtag(const QString &etag) { m_etag = etag; }
    // Its calendar data in UTF-8, when asked for; null otherwise.
    const QByteArray &data() const { return m_data; }
    void setData(const QByteArray &data) { m_data = data; }
    const std::shared_ptr<WDVKCalendarCollection> &collection() const { return m_collection; }
    void setCollection(std::shared_ptr<WDVKCalendarCollection> collection) { m_collection = std::move(collection); }

    QString description() const;

private:
    QString m_path;
    QString m_etag;
    QByteArray m_data;
    std::shared_ptr<WDVKCalendarCollection> m_collection;
};
