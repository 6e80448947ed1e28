#pragma once

#include "WABCategorySorter.h"

#include <QList>
#include <QObject>

class WABCategory;

// The list of the categories pane: every category of the store's context,
// arranged by the current sorter with "No Category" first, and the
// reordering that drags in the pane make (manual order only).
class WABCategoryArrayController : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    QList<WABCategory *> content() const { return m_content; }
    void setContent(const QList<WABCategory *> &content);
    void addObject(WABCategory *category);
    void removeObject(WABCategory *category);

    WABCategorySorter sorter() const { return m_sorter; }
    // Setting a sorter arranges ascending again.
    void setSorter(const WABCategorySorter &sorter);
    // The pane's name header turns the list of the name order round ("No
    // Category" stays first); the store's order is not changed.
    bool isDescending() const { return m_descending; }
    void setDescending(bool descending);

    QList<WABCategory *> arrangedObjects() const { return m_arranged; }
    WABCategory *arrangedObjectAt(qsizetype row) const { return m_arranged.value(row); }
    qsizetype indexOfArrangedObject(const WABCategory *category) const;
    void rearrangeObjects();

    // Rows may be moved only in the manual order.
    bool canMoveRows() const { return m_sorter.key() == WABCategorySorter::Key::Index; }
    // Where a drop proposed at a row lands: above it, never above "No
    // Category" (row 0 becomes 1).
    static qsizetype dropRow(qsizetype proposedRow) { return proposedRow < 1 ? 1 : proposedRow; }
    // Moves the arranged objects at the rows to the destination row (kept in
    // their order) and numbers every object by its new position; nothing is
    // saved.
    void moveObjectsInArrangedObjectsFromIndexes(const QList<qsizetype> &rows, qsizetype destination);

Q_SIGNALS:
    void arrangedObjectsChanged();

private:
    QList<WABCategory *> m_content;
    QList<WABCategory *> m_arranged;
    WABCategorySorter m_sorter;
    bool m_descending = false;
};
