#pragma once

// The category store as the project list reads it (by class name, through
// "WABCategoryController"): project categories with a name, a unique id and
// a colour. Tests add categories to it as the user would in the category
// editor.

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class CategoryStandIn : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString uniqueId MEMBER uniqueId CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
public:
    CategoryStandIn(const QString &id, const QString &title, const QColor &colour)
        : name(title)
        , uniqueId(id)
        , color(colour)
    {
    }
    QString name, uniqueId;
    QColor color;
};

class CategoryStoreStandIn : public QObject
{
    Q_OBJECT
public:
    CategoryStandIn work{QStringLiteral("c-work"), QStringLiteral("Work"), QColor(220, 60, 60)};
    CategoryStandIn home{QStringLiteral("c-home"), QStringLiteral("Home"), QColor(60, 140, 60)};
    // Categories made since the store was set up, after the two above.
    std::vector<std::unique_ptr<CategoryStandIn>> added;

    void add(const QString &id, const QString &title, const QColor &colour = QColor(60, 60, 220))
    {
        added.push_back(std::make_unique<CategoryStandIn>(id, title, colour));
    }
    Q_INVOKABLE QList<QObject *> categoryObjectsContainingType(int type, bool)
    {
        if (type != 64)
            return {};
        QList<QObject *> all{&work, &home};
        for (const auto &category : added)
            all.append(category.get());
        return all;
    }
};
