#pragma once

#include "WABRDVCategoryController.h"

#include <QColor>
#include <QImage>
#include <QObject>

#include <memory>

// One of a peer's categories as the contact views read a category record
// by key (the card's edition panel, the printed cards).
class WABRDVCategoryObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString uniqueId READ uniqueId CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QColor color READ color CONSTANT)
    Q_PROPERTY(QImage image READ image CONSTANT)

public:
    WABRDVCategoryObject(WABCategorySharedPtr category, QObject *parent);

    QString uniqueId() const { return m_category->uniqueId(); }
    QString name() const { return m_category->name(); }
    QColor color() const { return m_category->color(); }
    QImage image() const { return m_category->image(); }

private:
    WABCategorySharedPtr m_category;
};

// The categories of one peer answered as the program's category store
// answers the contact views ("No Category" first); a peer gone, or one that
// sent none, answers "No Category" alone.
class WABRDVCategoryObjects : public QObject
{
    Q_OBJECT

public:
    explicit WABRDVCategoryObjects(std::shared_ptr<const WABRDVCategoryController> categories, QObject *parent = nullptr);

    Q_INVOKABLE QList<QObject *> categoryObjectsContainingType(int type, bool sort) const;
    Q_INVOKABLE QObject *categoryObjectForUniqueId(const QString &uniqueId) const;

private:
    QObject *objectFor(const WABCategorySharedPtr &category) const;

    std::shared_ptr<const WABRDVCategoryController> m_categories;
};
