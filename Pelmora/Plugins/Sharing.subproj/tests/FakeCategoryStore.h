#pragma once

// Stands in for the program's category store, which a plug-in reaches only
// by name: answers the categories of the kind asked as key-value coded
// objects. The sharing plug-ins' tests share it.

#include "WABCategoryShared.h"

#include "platform/foundation/KeyValueCoding.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QVariantMap>

#include <memory>
#include <vector>

class FakeCategory : public QObject, public platform::KeyValueCodable
{
public:
    FakeCategory(const QString &id, const QString &name, const QColor &color)
        : m_values{{QStringLiteral("uniqueId"), id}, {QStringLiteral("name"), name}, {QStringLiteral("color"), color}}
    {
    }
    QVariant valueForKey(const QString &key) const override { return m_values.value(key); }
    bool setValueForKey(const QVariant &value, const QString &key) override
    {
        m_values.insert(key, value);
        return true;
    }

private:
    QVariantMap m_values;
};

class FakeCategoryStore : public QObject
{
    Q_OBJECT

public:
    std::vector<std::unique_ptr<FakeCategory>> categories;
    int askedType = -1;
    int askedSharedType = -1;

    Q_INVOKABLE QList<QObject *> categoryObjectsContainingType(int type, bool sort)
    {
        askedType = type;
        Q_UNUSED(sort)
        QList<QObject *> objects;
        for (const auto &category : categories)
            objects << category.get();
        return objects;
    }

    // The records the store publishes to peers, "No Category" included.
    Q_INVOKABLE WABCategorySharedDictionary sharedCategoriesDictionaryRepresentationContainingType(int type)
    {
        askedSharedType = type;
        WABCategorySharedDictionary shared;
        for (const auto &category : categories) {
            const QString id = category->valueForKey(QStringLiteral("uniqueId")).toString();
            shared.insert(id, std::make_shared<WABCategoryShared>(id, category->valueForKey(QStringLiteral("name")).toString(),
                                  category->valueForKey(QStringLiteral("color")).value<QColor>()));
        }
        return shared;
    }
};
