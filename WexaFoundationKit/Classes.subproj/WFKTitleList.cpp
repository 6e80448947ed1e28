#include "WFKTitleList.h"

#include "platform/foundation/ClassRegistry.h"

#include <QMetaObject>
#include <QObject>

namespace WFKTitleList {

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

QString completedString(const QString &typed)
{
    QObject *titles = typed.isEmpty() ? nullptr : store();
    QString completed = typed;
    if (titles)
        QMetaObject::invokeMethod(titles, "completedString", Q_RETURN_ARG(QString, completed), Q_ARG(QString, typed));
    return completed;
}

} // namespace WFKTitleList
