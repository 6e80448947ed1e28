#pragma once

#include "WABProjectProcess.h"

#include <QAbstractTableModel>
#include <QPointer>

// The steps table of the process sheet: one row per step in chain order,
// the columns number, title and weight. A weight of 101 or more is refused.
// Rows are reordered by dragging them inside the table (the drag never
// leaves it).
class WABProjectProcessStepsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { IndexColumn, SummaryColumn, PercentColumn, ColumnCount };

    // The type step moves travel as inside the table: "MovedStepRowType"
    // unless the table's owner names its own.
    QString movedRowsMimeType() const { return m_movedRowsType; }
    void setMovedRowsMimeType(const QString &type) { m_movedRowsType = type; }

    explicit WABProjectProcessStepsModel(QObject *parent = nullptr);

    void setProcess(WABProjectProcess *process);
    WABProjectProcess *process() const { return m_process; }
    void reload();

    // The sum of the weights, with one row's weight replaced by a typed one
    // (row -1: none), as the total field shows while typing.
    int total(int editedRow = -1, int typedPercent = 0) const;
    static bool isTotalTooHigh(int total) { return total >= 101; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return {movedRowsMimeType()}; }
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

Q_SIGNALS:
    void stepsChanged();
    // After a drop: the moved rows' new numbers, to select.
    void rowsMoved(const QList<int> &rows);

private:
    QList<int> draggedRows(const QMimeData *data) const;

    QPointer<WABProjectProcess> m_process;
    QString m_movedRowsType = QStringLiteral("MovedStepRowType");
};
