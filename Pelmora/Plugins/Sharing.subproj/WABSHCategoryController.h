#pragma once

#include "WABCategoryShared.h"
#include "WBRKCategoryLookup.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The record categories of one remote peer, read from the "X-CATEGORYID"
// lines its shared calendar carries ahead of the records
// ("X-CATEGORYID:<id><![<name>]!><#colour>", name and colour optional).
//
// It answers what the program's category store answers, for that peer: the
// list holds the peer-side "No Category" (id "0") first, then the peer's
// categories by name, and every lookup of an id it does not hold answers
// "No Category". The list is empty until the peer's calendar first loads.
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

    // Replaces the categories by those of a whole calendar: true when it
    // named at least one. Data that is no UTF-8 text leaves the list empty;
    // text that is no calendar leaves "No Category" alone.
    bool resetArrayControllerWithIcsData(const QByteArray &data);
    // Adds or updates the category named by one record's text; nothing
    // before the first calendar was loaded.
    void updateArrayControllerWithIcs(const QString &icsText);

    // "No Category" first, then by name.
    const QList<Category> &categories() const { return m_categories; }
    const Category &noneCategory() const { return m_none; }
    // The category of the id, "No Category" for an empty id or one not held.
    const Category &categoryForUniqueId(const QString &uniqueId) const;
    // The category of each id ("No Category" for those not held, possibly
    // more than once), in category order; only "No Category" for no ids.
    QList<Category> categoriesForUniqueIds(const QSet<QString> &ids) const;
    // Every id resolves (to "No Category" at worst): true for any non-empty id.
    static bool categoryExistsForUniqueId(const QString &uniqueId) { return !uniqueId.isEmpty(); }
    // True when the peer named this category itself.
    bool holdsUniqueId(const QString &uniqueId) const;
    // With a name, each rebuild logs the category lines it read and the
    // list it made, behind that name (the plug-in's debug default); none
    // logs nothing.
    void setDebugLogName(const QString &name) { m_debugLogName = name; }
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
    // The list from the peer's own categories: "No Category" first, the
    // others by name.
    void arrange(QList<Category> own);
    QList<Category> m_categories;
    // Unique id → position in m_categories, so that lookups of the rows a
    // view paints do not walk the list.
    QHash<QString, qsizetype> m_positions;
    Category m_none{QStringLiteral("0"), QString(), QColor(Qt::black)};
    QString m_debugLogName;
};
