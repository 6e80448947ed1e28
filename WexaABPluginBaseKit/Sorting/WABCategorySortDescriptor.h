#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// Orders records by the category whose unique id a key path holds, in the
// order the user chose for categories, then by a fallback key. An unknown
// id, or one of a category that does not hold the descriptor's type, counts
// as "No Category" (unique id "0").
//
// The order comes from the category store, found by the class name
// "WABCategoryController"; without it every record falls to the fallback
// comparison.
class WABCategorySortDescriptor
{
public:
    // The unique ids of the categories holding a type, in the user's order
    // ("0" among them).
    using CategoryOrder = std::function<QStringList(qint16 type)>;
    // Category unique id -> its place; taken once for a whole sort.
    using Ranking = QHash<QString, int>;

    WABCategorySortDescriptor(const QString &key, bool ascending, int type);

    QString key() const { return m_key; }
    bool ascending() const { return m_ascending; }
    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    // "uniqueId" unless changed; an empty key leaves ties equal.
    QString fallbackComparisonKey() const { return m_fallbackComparisonKey; }
    void setFallbackComparisonKey(const QString &key) { m_fallbackComparisonKey = key; }

    // Replaces the category store (tests); a null order restores it.
    static void setCategoryOrder(CategoryOrder order);

    Ranking ranking() const;
    // <0, 0 or >0 for two records.
    int compareObject(const QVariant &a, const QVariant &b) const;
    int compareObject(const QVariant &a, const QVariant &b, const Ranking &ranking) const;
    // A stable sort of the records, asking the store once.
    QVariantList sortedArray(const QVariantList &records) const;

    WABCategorySortDescriptor reversedSortDescriptor() const;

    // The keyed archive: "key", "ascending", "selector", "categoryType",
    // "FallbackComparisonKey".
    QVariantMap encode() const;
    static WABCategorySortDescriptor decode(const QVariantMap &archive);
    // The sequential archive: key, ascending, selector, type. The fallback
    // key is not in it; a decoded descriptor has none.
    QVariantList encodeSequential() const;
    static WABCategorySortDescriptor decodeSequential(const QVariantList &archive);

private:
    QString m_key;
    bool m_ascending = true;
    int m_type = 0;
    QString m_fallbackComparisonKey = QStringLiteral("uniqueId");
};
