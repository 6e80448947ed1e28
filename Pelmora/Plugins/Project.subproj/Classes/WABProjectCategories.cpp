#include "WABProjectCategories.h"

#include "WABCategoryPopUp.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/LocalizedString.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

namespace WABProjectCategories {

namespace {

QObject *store()
{
    return platform::ClassRegistry::sharedInstance(QStringLiteral("WABCategoryController"));
}

Category fromObject(QObject *object)
{
    Category category;
    if (!object)
        return category;
    const QVariant value = QVariant::fromValue(object);
    category.uniqueId = platform::valueForKey(value, QStringLiteral("uniqueId")).toString();
    category.name = platform::valueForKey(value, QStringLiteral("name")).toString();
    category.color = platform::valueForKey(value, QStringLiteral("color")).value<QColor>();
    category.isNone = category.uniqueId.isEmpty() || category.uniqueId == QLatin1String("0");
    return category;
}

QList<QObject *> storeCategories()
{
    QObject *categories = store();
    QList<QObject *> found;
    if (!categories || categories->metaObject()->indexOfMethod("categoryObjectsContainingType(int,bool)") < 0)
        return found;
    QMetaObject::invokeMethod(categories, "categoryObjectsContainingType", Qt::DirectConnection,
                              Q_RETURN_ARG(QList<QObject *>, found), Q_ARG(int, kProjectType), Q_ARG(bool, true));
    return found;
}

} // namespace

void openCategoryEditing(QObject *sender)
{
    if (QObject *categories = store())
        QMetaObject::invokeMethod(categories, "createNewCategory", Qt::DirectConnection, Q_ARG(QObject *, sender));
}

QString noneCategoryName()
{
    return platform::localizedString(QStringLiteral("No Category"), QStringLiteral("ProjectStrings"));
}

QStringList fillMenu(QMenu *menu, QObject *receiver, const std::function<void(const QString &)> &chosen)
{
    QStringList ids;
    if (!menu)
        return ids;
    menu->clear();
    QList<Category> choices{{QStringLiteral("0"), noneCategoryName(), QColor(), true}};
    choices.append(projectCategories());
    for (const Category &category : std::as_const(choices)) {
        QAction *item = menu->addAction(category.name);
        if (!category.isNone)
            item->setIcon(QIcon(QPixmap::fromImage(WABCategoryPopUp::swatch(category.color))));
        item->setData(category.uniqueId);
        item->setCheckable(true);
        const QString id = category.uniqueId;
        QObject::connect(item, &QAction::triggered, receiver, [chosen, id] { chosen(id); });
        ids.append(id);
    }
    return ids;
}

Category categoryForUniqueId(const QString &uniqueId)
{
    if (!uniqueId.isEmpty() && uniqueId != QLatin1String("0")) {
        for (QObject *object : storeCategories()) {
            Category category = fromObject(object);
            if (!category.isNone && category.uniqueId == uniqueId)
                return category;
        }
    }
    Category none;
    none.uniqueId = QStringLiteral("0");
    none.name = noneCategoryName();
    return none;
}

QList<Category> projectCategories()
{
    QList<Category> categories;
    for (QObject *object : storeCategories()) {
        Category category = fromObject(object);
        if (!category.isNone)
            categories.append(category);
    }
    return categories;
}

} // namespace WABProjectCategories
