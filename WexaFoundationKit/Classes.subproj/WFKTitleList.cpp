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

// The store's answer to operation about a title; none without a title or
// a store.
template <class Answer>
Answer askStore(const char *operation, const QString &title, Answer none)
{
    Answer answer = none;
    if (QObject *titles = title.isEmpty() ? nullptr : store())
        QMetaObject::invokeMethod(titles, operation,
                                  QGenericReturnArgument(QMetaType::fromType<Answer>().name(), &answer),
                                  Q_ARG(QString, title));
    return answer;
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
    return askStore("addTitleToCombo", title, false);
}

QString completedString(const QString &typed)
{
    return askStore("completedString", typed, typed);
}

} // namespace WFKTitleList
