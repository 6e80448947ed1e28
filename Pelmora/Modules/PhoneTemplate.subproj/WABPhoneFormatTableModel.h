#pragma once

// The rows of one of the phone format pane's two tables (the user's list or
// the offered formats): a format and its sample per row. Rows are dragged
// under "WABFormatDragType", which carries only "AllToSelect": what moves is
// known by the pane, which the model tells of each drag and asks at each
// drop. Drops land only between rows.

#include <QStandardItemModel>

#include <functional>

class WABPhoneFormatTableModel : public QStandardItemModel
{
    Q_OBJECT

public:
    static constexpr char dragType[] = "WABFormatDragType";
    // The MIME format the drag type travels under.
    static QString mimeType();

    struct Hooks
    {
        // Rows of this table dragged, in the order they were dragged.
        std::function<void(const QList<int> &rows)> dragged;
        // Whether a drop between rows may land here (before `row`), and the drop.
        std::function<bool()> acceptsDrop;
        std::function<void(int row)> dropped;
    };

    explicit WABPhoneFormatTableModel(const QStringList &headers, Hooks hooks, QObject *parent = nullptr);

    // Lists the records again (their format and sample); the samples are
    // never edited, the formats only where the table allows it.
    void setRecords(const QVariantList &records, bool formatsEditable);

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

private:
    Hooks m_hooks;
};
