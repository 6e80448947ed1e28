#pragma once

// What the task and event source lists reach by class name outside their
// module: the calendar subscription plug-in, the contact windows and the main
// window's search field.

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// The subscription plug-in: subscriptions known by the last path component
// of their address, with the "name", "color" and "status" values the lists
// read.
class FakeSubscriptions : public QObject
{
    Q_OBJECT
public:
    QHash<QString, QObject *> subscriptions;
    QStringList refreshed;

    // A subscription of the plug-in, kept for its life.
    QObject *add(const QString &file, const QString &name, const QString &color = {}, int status = 0)
    {
        auto subscription = std::make_unique<QObject>();
        subscription->setProperty("name", name);
        subscription->setProperty("color", color);
        subscription->setProperty("status", status);
        subscriptions.insert(file, subscription.get());
        m_owned.push_back(std::move(subscription));
        return m_owned.back().get();
    }

    Q_INVOKABLE QObject *subscribeObjectForUniqueId(const QString &uniqueId) { return subscriptions.value(uniqueId); }
    Q_INVOKABLE void refreshSubscribe(QObject *subscription) { refreshed << subscription->property("name").toString(); }

private:
    std::vector<std::unique_ptr<QObject>> m_owned;
};

// The contact windows: the ids asked to open.
class FakeContactWindows : public QObject
{
    Q_OBJECT
public:
    QStringList opened;
    Q_INVOKABLE void openInSeparateWindowWithContactId(const QString &uniqueId) { opened << uniqueId; }
};

// The main window's search field: the texts shown in it.
class FakeSearchField : public QObject
{
    Q_OBJECT
public:
    QStringList shown;
    Q_INVOKABLE void tintin(const QString &text) { shown << text; }
};
