#pragma once

// A map engine the tests drive by hand: it records the requests the pane
// runs and answers only when the test posts an answer.

#include "MapPluginProtocol.h"

#include "platform/foundation/NotificationCenter.h"

#include <QMutex>
#include <QMutexLocker>
#include <QObject>

class FakeMapEngine : public QObject, public MapPluginProtocol
{
    Q_OBJECT
    Q_INTERFACES(MapPluginProtocol)
public:
    explicit FakeMapEngine(const QString &name = QStringLiteral("Fake Google"), int mode = 1)
        : m_name(name), m_mode(mode)
    {
    }

    QString name() const override { return m_name; }
    void setName(const QString &name) override { m_name = name; }
    int searchMode() const override { return m_mode; }
    void setSearchMode(int mode) { m_mode = mode; }
    bool shouldContinue() const override { return false; }
    void setShouldContinue(bool) override {}
    bool useCache() const override { return m_useCache; }
    void setUseCache(bool value) override { m_useCache = value; }
    bool shouldGetAllMaps() const override { return false; }
    void setShouldGetAllMaps(bool) override {}
    void mapImageWithParameter(const QVariantMap &parameter) override { record(parameter); }
    void mapNeighborsWithParameter(const QVariantMap &parameter) override { record(parameter); }
    void reportError(const QString &title, const QString &description, const QVariantMap &parameter) override
    {
        platform::NotificationCenter::defaultCenter().postNotification(
            MapNotification::mapPluginError, static_cast<QObject *>(this), {},
            {{MapNotification::errorKey, title},
             {MapNotification::errorDescriptionKey, description},
             {MapNotification::requestIdKey, parameter.value(MapRequestKey::requestId)}});
    }
    QWidget *specificView() const override { return nullptr; }
    int maxZoomValue() const override { return 0; }
    int minZoomValue() const override { return 0; }
    int defaultZoomValue() const override { return 0; }

    QList<QVariantMap> requests() const
    {
        QMutexLocker lock(&m_lock);
        return m_requests;
    }
    // Answers a request with a page request.
    void answer(const QVariantMap &parameter, const QUrl &request)
    {
        platform::NotificationCenter::defaultCenter().postNotification(
            MapNotification::mainMapFound, static_cast<QObject *>(this), {},
            {{MapNotification::requestKey, request},
             {MapNotification::mapDataKey, parameter.value(MapRequestKey::mapData)},
             {MapNotification::requestIdKey, parameter.value(MapRequestKey::requestId)}});
    }

private:
    void record(const QVariantMap &parameter)
    {
        QMutexLocker lock(&m_lock);
        m_requests.append(parameter);
    }

    mutable QMutex m_lock;
    QList<QVariantMap> m_requests;
    QString m_name;
    int m_mode;
    bool m_useCache = false;
};
