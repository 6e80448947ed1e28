#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QItemSelectionModel;
class QMimeData;

namespace platform {

class ArrayController;

// The arranged objects of an array controller as a table for Qt's views: one
// row per arranged object, one column per key path (the display value of a
// cell is the value of its column's key path for the row's object, the way a
// column bound to "arrangedObjects.<key path>" shows it). The row's object
// itself answers ObjectRole; a column with an empty key path shows nothing.
// Rows follow every rearrangement.
//
// followSelection ties a view's selection model to the controller's
// selection, both ways.
class ArrangedObjectsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Roles { ObjectRole = Qt::UserRole + 1 };

    explicit ArrangedObjectsModel(ArrayController *controller, const QStringList &columnKeyPaths,
                                  QObject *parent = nullptr);

    ArrayController *arrayController() const;
    QStringList columnKeyPaths() const;
    void setColumnKeyPaths(const QStringList &keyPaths);
    // Adds columns at the end; a view keeps the order, widths and hidden
    // state of the columns it already has.
    void appendColumnKeyPaths(const QStringList &keyPaths);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // What a drag of rows carries (the rows in ascending order, each once);
    // without a writer the rows are not dragged, and a writer that gives
    // nothing starts no drag.
    using DragWriter = std::function<std::unique_ptr<QMimeData>(const QList<int> &rows)>;
    void setDragWriter(DragWriter writer) { m_dragWriter = std::move(writer); }
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    // The rows of the indexes, each once, in ascending order.
    static QList<int> distinctRows(const QModelIndexList &indexes);

    void followSelection(QItemSelectionModel *selectionModel);

private:
    void selectionFromController();
    void selectionFromView();

    QPointer<ArrayController> m_controller;
    QStringList m_keyPaths;
    QPointer<QItemSelectionModel> m_selectionModel;
    DragWriter m_dragWriter;
    bool m_syncing = false;
};

} // namespace platform
