#pragma once

#include "WABCategoryShared.h"
#include "WBRKCategoryLookup.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The record categories of one remote peer, read from the "X-CATEGORYID"
// lines its shared calendar carries ahead of the records
// ("X-CATEGORYID:<id><![<name>]!><#colour>", name and colour optional).
class WABSHCategoryController : public QObject
{
    Q_OBJECT

public:
    // A peer's category; its represented object is the line it came from.
    using Category = WABCategoryShared;
    // A category of our own store, as it goes to peers.
    struct Definition
    {
        QString uniqueId;
        QString name;
        QString colorCode; // "#RRGGBB", or empty
    };

    using QObject::QObject;

    // Replaces the categories by those of a whole calendar.
    void resetArrayControllerWithIcsData(const QByteArray &data);
    // Adds or updates the categories of one record text.
    void updateArrayControllerWithIcs(const QString &icsText);

    const QList<Category> &categories() const { return m_categories; }
    QList<Category> categoriesForUniqueIds(const QSet<QString> &ids) const;
    // These categories as the task and event writers look them up; nothing
    // once this controller is gone.
    WBRKCategoryLookup calendarLookup() const;

    // One category from the value of an X-CATEGORYID line; nothing for an
    // empty value.
    static std::optional<Category> parseCategoryLine(const QString &value);
    // The X-CATEGORYID lines of our categories, in order; one with neither
    // name nor colour gets none.
    static QStringList categoryLines(const QList<Definition> &categories);
    // The categories of the program's category store (the service
    // "WABCategoryController", reached by name) that hold records of `type`
    // (a category-kind bit), in the user's order; none without the store.
    static QList<Definition> programCategories(int type);

Q_SIGNALS:
    void categoriesChanged();

private:
    void insertOrUpdate(const Category &category);
    QList<Category> m_categories;
};
