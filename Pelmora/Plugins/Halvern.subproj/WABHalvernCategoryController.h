#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

// The event categories of one remote peer, read from the "X-CATEGORYID"
// lines its shared calendar carries ahead of the events
// ("X-CATEGORYID:<id><![<name>]!><#colour>", name and colour optional).
class WABHalvernCategoryController : public QObject
{
    Q_OBJECT

public:
    struct Category
    {
        QString uniqueId;
        QString name;
        QColor color;
    };

    using QObject::QObject;

    // Replaces the categories by those of a whole calendar.
    void resetArrayControllerWithIcsData(const QByteArray &data);
    // Adds or updates the categories of one event text.
    void updateArrayControllerWithIcs(const QString &icsText);

    const QList<Category> &categories() const { return m_categories; }
    QList<Category> categoriesForUniqueIds(const QSet<QString> &ids) const;

    // One category from the value of an X-CATEGORYID line; nothing for an
    // empty value.
    static std::optional<Category> parseCategoryLine(const QString &value);

Q_SIGNALS:
    void categoriesChanged();

private:
    void insertOrUpdate(const Category &category);
    QList<Category> m_categories;
};
