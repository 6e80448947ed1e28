#pragma once

#include "WABCategoryPanelRecord.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// The rows and decisions of the category panel: the categories allowed for
// the kind of the selected records ("No Category" first), which of them the
// records carry (all, some or none), and the changes a check box or the
// primary button makes on every selected record.
class WABCategoryPanelModel
{
public:
    struct Category
    {
        QString uniqueId;
        QString name;
        QColor color;
    };
    enum class State { Off, Mixed, On };
    static inline const QString noneId = QStringLiteral("0");

    // The store's categories allowed for a type, in its order, "No Category" first.
    using Categories = std::function<QList<Category>(qint16 type)>;
    explicit WABCategoryPanelModel(Categories categories);

    // Shows the records (none: no kind, the rows stay, every box disabled).
    void reload(const QList<WABCategoryPanelRecordPtr> &records);
    // Reads the rows again for the current kind (the categories changed).
    void reloadCategories();
    void clear();

    qint16 categoryType() const { return m_type; }
    const QList<Category> &rows() const { return m_rows; }
    const QList<WABCategoryPanelRecordPtr> &records() const { return m_records; }

    State state(int row) const;
    bool isEnabled(int row) const;
    // Whether the row is the primary category of one of the records.
    bool isPrimary(int row) const;
    bool canSetPrimary() const { return m_type > 0; }

    // Checking "No Category" clears the records' categories; checking
    // another removes "No Category" and adds it; unchecking removes it.
    void setChecked(int row, bool checked);
    void setPrimary(int row);

private:
    // How many records carry a listed category, and whether it is the
    // primary category of one of them.
    struct Tally
    {
        qsizetype holding = 0;
        bool primary = false;
    };

    bool carries(const WABCategoryPanelRecordPtr &record, const QString &uniqueId) const;
    // Counts, in one pass over the records, what every row shows.
    void tally();

    Categories m_categories;
    qint16 m_type = 0;
    QList<Category> m_rows;
    QList<WABCategoryPanelRecordPtr> m_records;
    QHash<QString, Tally> m_tallies;
    // Records that carry no listed category.
    qsizetype m_uncategorised = 0;
};
