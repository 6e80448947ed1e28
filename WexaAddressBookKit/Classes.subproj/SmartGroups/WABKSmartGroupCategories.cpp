#include "WABKSmartGroupCategories.h"

#include "WABKStrings.h"

#include "platform/foundation/ClassRegistry.h"

#include <QObject>

namespace WABKSmartGroupCategories {

namespace {

QObject *store()
{
    return platform::ClassRegistry::sharedInstance(QStringLiteral("WABCategoryController"));
}

QList<QObject *> personCategories(bool sort)
{
    QList<QObject *> categories;
    QObject *s = store();
    if (!s || s->metaObject()->indexOfMethod("categoryObjectsContainingType(int,bool)") < 0)
        return categories;
    QMetaObject::invokeMethod(s, "categoryObjectsContainingType", Qt::DirectConnection,
                              Q_RETURN_ARG(QList<QObject *>, categories), Q_ARG(int, kPersonCategoryType),
                              Q_ARG(bool, sort));
    return categories;
}

QObject *categoryForUid(const QString &uid)
{
    QObject *s = store();
    QObject *category = nullptr;
    if (!s || uid.isEmpty() || s->metaObject()->indexOfMethod("categoryObjectForUniqueId(QString)") < 0)
        return nullptr;
    QMetaObject::invokeMethod(s, "categoryObjectForUniqueId", Qt::DirectConnection,
                              Q_RETURN_ARG(QObject *, category), Q_ARG(QString, uid));
    return category;
}

bool isPersonCategory(const QObject *category)
{
    if (!category)
        return false;
    for (const QObject *c : personCategories(false))
        if (c == category)
            return true;
    return false;
}

} // namespace

QString noneUid()
{
    return QStringLiteral("0");
}

QString noneName()
{
    if (const QObject *none = categoryForUid(noneUid())) {
        const QString name = none->property("name").toString();
        if (!name.isEmpty())
            return name;
    }
    return WABKLocalized(QStringLiteral("No Category"));
}

QVariantList personCategoryEntries()
{
    QVariantList entries;
    for (const QObject *category : personCategories(true))
        if (category)
            entries.append(QVariantMap{{QStringLiteral("title"), category->property("name").toString()},
                                       {QStringLiteral("uid"), category->property("uniqueId").toString()}});
    return entries;
}

QVariantMap entryForUid(const QVariant &uid)
{
    const QObject *category = uid.isValid() ? categoryForUid(uid.toString()) : nullptr;
    if (isPersonCategory(category))
        return {{QStringLiteral("uid"), category->property("uniqueId").toString()},
                {QStringLiteral("name"), category->property("name").toString()}};
    return {{QStringLiteral("uid"), noneUid()}, {QStringLiteral("name"), noneName()}};
}

QString searchedUid(const QString &uid)
{
    const QObject *category = categoryForUid(uid);
    return isPersonCategory(category) ? category->property("uniqueId").toString() : noneUid();
}

} // namespace WABKSmartGroupCategories
