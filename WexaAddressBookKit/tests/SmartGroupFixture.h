#pragma once

// A category store registered by class name for the smart-group rules:
// person categories "Friends" and "Work" (sorted), a project-only "Site" and
// the no-category entry "0".

#include "platform/foundation/ClassRegistry.h"

#include <QObject>
#include <QVariant>

#include <memory>
#include <vector>

class SmartGroupCategoryStore : public QObject
{
    Q_OBJECT
public:
    struct Category
    {
        QString uid, name;
        int types;
    };

    explicit SmartGroupCategoryStore(std::vector<Category> list = {{"0", "No Category", 0xff},
                                                                   {"work", "Work", 1},
                                                                   {"friends", "Friends", 1},
                                                                   {"site", "Site", 4}})
    {
        setCategories(std::move(list));
        platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryController"), [this] { return this; });
    }
    ~SmartGroupCategoryStore() override
    {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABCategoryController"));
    }

    void setCategories(std::vector<Category> list)
    {
        m_objects.clear();
        for (const Category &c : list) {
            auto o = std::make_unique<QObject>();
            o->setProperty("uniqueId", c.uid);
            o->setProperty("name", c.name);
            o->setProperty("types", c.types);
            m_objects.push_back(std::move(o));
        }
    }

    Q_INVOKABLE QList<QObject *> categoryObjectsContainingType(int type, bool sort) const
    {
        QList<QObject *> out;
        for (const auto &o : m_objects)
            if (o->property("types").toInt() & type)
                out.append(o.get());
        if (sort)
            std::stable_sort(out.begin(), out.end(), [](QObject *a, QObject *b) {
                if (a->property("uniqueId") == QStringLiteral("0"))
                    return b->property("uniqueId") != QStringLiteral("0");
                if (b->property("uniqueId") == QStringLiteral("0"))
                    return false;
                return a->property("name").toString().localeAwareCompare(b->property("name").toString()) < 0;
            });
        return out;
    }
    Q_INVOKABLE QObject *categoryObjectForUniqueId(const QString &uid) const
    {
        for (const auto &o : m_objects)
            if (o->property("uniqueId").toString() == uid)
                return o.get();
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<QObject>> m_objects;
};
