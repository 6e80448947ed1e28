#include "WCMKTitleList.h"

#include "platform/foundation/ClassRegistry.h"

#include <QMetaObject>
#include <QObject>

namespace WCMKTitleList {

namespace {

QObject *store()
{
    return platform::ClassRegistry::sharedInstance(QStringLiteral("WABTitleController"));
}

} // namespace

QStringList titles()
{
    QObject *titles = store();
    if (!titles)
        return {};
    int count = 0;
    QMetaObject::invokeMethod(titles, "numberOfItems", Q_RETURN_ARG(int, count));
    QStringList items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString title;
        QMetaObject::invokeMethod(titles, "objectValueAtIndex", Q_RETURN_ARG(QString, title), Q_ARG(int, i),
                                  Q_ARG(QString, QString()));
        items.append(title);
    }
    return items;
}

bool remember(const QString &title)
{
    QObject *titles = title.isEmpty() ? nullptr : store();
    bool added = false;
    if (titles)
        QMetaObject::invokeMethod(titles, "addTitleToCombo", Q_RETURN_ARG(bool, added), Q_ARG(QString, title));
    return added;
}

} // namespace WCMKTitleList
