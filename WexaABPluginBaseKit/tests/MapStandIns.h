#pragma once

#include <QList>
#include <QObject>
#include <QVariantMap>

// Stand-ins for the program's maps component and main window, registered
// under "WABMapController" and "WABController" by the tests of map searches.
class FakeMaps : public QObject
{
    Q_OBJECT
public:
    QList<QVariantMap> searched;
    Q_INVOKABLE void searchMapAddress(const QVariantMap &address) { searched << address; }
};

class FakeMainWindow : public QObject
{
    Q_OBJECT
public:
    int contactsShown = 0;
    Q_INVOKABLE void contactButtonActivated(QObject *) { ++contactsShown; }
};
