#include "WABDynamicMenus.h"

#include "WABMenuValidation.h"
#include "WABServices.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QImage>
#include <QMetaMethod>
#include <QMenu>
#include <QPixmap>

namespace WABDynamicMenus {

namespace {

// A value of a record: its property, its invokable of that name, or its
// key-value coding answer.
QVariant ask(QObject *object, const char *name)
{
    QVariant value = object->property(name);
    if (value.isValid())
        return value;
    if (WABServices::answers(object, name)) {
        const QMetaObject *meta = object->metaObject();
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.name() != name || method.parameterCount() != 0)
                continue;
            value = QVariant(QMetaType(method.returnType()));
            if (method.invoke(object, Qt::DirectConnection, QGenericReturnArgument(method.typeName(), value.data())))
                return value;
        }
    }
    if (const auto *codable = dynamic_cast<const platform::KeyValueCodable *>(object))
        return codable->valueForKey(QLatin1String(name));
    return {};
}

} // namespace

QList<Category> categoriesContainingType(int typeBit)
{
    QList<Category> result;
    QObject *store = WABServices::find(QStringLiteral("WABCategoryController"));
    QList<QObject *> records;
    if (!WABServices::send(store, "categoryObjectsContainingType", Q_RETURN_ARG(QList<QObject *>, records),
                           Q_ARG(int, typeBit), Q_ARG(bool, true)))
        return result;
    for (QObject *record : std::as_const(records)) {
        if (!record)
            continue;
        Category category;
        category.name = ask(record, "name").toString();
        const QVariant image = ask(record, "image");
        if (image.canConvert<QImage>())
            category.image = QIcon(QPixmap::fromImage(image.value<QImage>()));
        else if (image.canConvert<QIcon>())
            category.image = image.value<QIcon>();
        category.category = QVariant::fromValue(record);
        result.append(category);
    }
    return result;
}

void fillCategoryMenu(QMenu *menu, int tag, const QList<Category> &categories)
{
    if (!menu)
        return;
    menu->clear();
    const QByteArray mark = WABMenuValidation::categoryMarkSelector(tag);
    for (const Category &category : categories) {
        QAction *item = menu->addAction(category.image, category.name);
        item->setData(category.category);
        platform::ResponderChain::bindAction(item, mark);
    }
    menu->addSeparator();
    const QString table = tag == 2 ? QStringLiteral("EventsStrings") : QStringLiteral("TasksStrings");
    QAction *edit = menu->addAction(platform::localizedString(QStringLiteral("Edit Categories..."), table));
    QObject::connect(edit, &QAction::triggered, edit, [edit] {
        WABServices::send(QStringLiteral("WABCategoryController"), "createNewCategory", Q_ARG(QObject *, edit));
    });
    edit->setEnabled(WABServices::answers(WABServices::find(QStringLiteral("WABCategoryController")),
                                          "createNewCategory"));
}

void fillExportMenu(QMenu *menu, int activeTag)
{
    if (!menu)
        return;
    const QList<QAction *> items = menu->actions();
    const WABMenuValidation::ExportTitles titles = WABMenuValidation::exportTitles(activeTag);
    if (items.size() > 0)
        items[0]->setText(titles.all);
    if (items.size() > 1)
        items[1]->setText(titles.selected);
}

void fillPluginMenu(QMenu *menu)
{
    if (!menu)
        return;
    menu->clear();
    for (const char *name : {"WABRDVController", "WABMosswickController", "WABHalvernController", "WABPJController"}) {
        QAction *item = nullptr;
        if (WABServices::send(QLatin1String(name), "pluginMenuItem", Q_RETURN_ARG(QAction *, item)) && item)
            menu->addAction(item);
    }
}

} // namespace WABDynamicMenus
