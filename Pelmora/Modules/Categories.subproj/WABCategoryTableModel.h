#pragma once

#include <QAbstractTableModel>
#include <QImage>

class WABCategory;
class WABCategoryArrayController;

// The table of the categories pane over the pane's list: a colour swatch,
// the name (edited in place) and one check box per record kind. Nothing of
// "No Category" can be changed. Rows are dragged to a new place when the
// list is in the manual order.
class WABCategoryTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ColorColumn, NameColumn, FirstTypeColumn };
    // The kinds with a column, in column order (no column for notes).
    static const QList<qint16> &columnTypes();
    static inline const QString movedRowsType = QStringLiteral("application/x-pelmora-moved-rows");

    explicit WABCategoryTableModel(WABCategoryArrayController *list, QObject *parent = nullptr);

    WABCategory *categoryAt(int row) const;
    // The type of a column; 0 for the colour and name columns.
    static qint16 typeOfColumn(int column);
    // The swatch a row shows: the category's colour dot, the "No Category"
    // picture for "No Category".
    static QImage swatch(const WABCategory *category);
    // The header of a column: a picture (the flag over the colours, the
    // kind's own over each check box column), and the kind's title.
    static QImage headerPicture(int section);
    static QString kindTitle(qint16 type);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return { movedRowsType }; }
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

private:
    WABCategoryArrayController *m_list;
};
