#pragma once

#include "platform/ui/ArrangedObjectsModel.h"

#include "WABEventColumns.h"
#include "WABEventListDrop.h"

#include <QMimeData>

#include <functional>
#include <memory>

// The rows of an event table: the arranged events, one column per entry of
// `columns` (the events list's fifteen unless given), with the columns'
// headers (the narrow image columns show theirs as a tool tip) and the
// texts the cells draw.
class WBRKEvent;

class WABEventTableModel : public platform::ArrangedObjectsModel
{
    Q_OBJECT

public:
    explicit WABEventTableModel(platform::ArrayController *controller, QObject *parent = nullptr,
                                const QList<WABEventColumns::Column> &columns = WABEventColumns::listColumns());
    QStringList columnIdentifiers() const { return m_identifiers; }
    // The model column of an identifier; -1 for none.
    int columnOf(const QString &identifier) const { return int(m_identifiers.indexOf(identifier)); }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // What a drag of rows carries is the pane's drag data (setDragWriter).
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The type chosen in its cell (a token, or a token and the user's own name).
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Told of each event whose type was changed in its cell.
    void setTypeChanged(std::function<void(WBRKEvent *)> changed) { m_typeChanged = std::move(changed); }

    // What a drop may do and does (the pane's rules); without them nothing
    // is dropped. A drop onto a row is told apart from one between rows.
    using DropValidator = std::function<bool(const QMimeData *, WABEventListDrop::Position)>;
    using DropAcceptor = std::function<bool(const QMimeData *, WABEventListDrop::Position)>;
    void setDropHandlers(DropValidator validator, DropAcceptor acceptor)
    {
        m_dropValidator = std::move(validator);
        m_dropAcceptor = std::move(acceptor);
    }
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    // A drop onto a valid index is onto that row; any other is between rows.
    static WABEventListDrop::Position dropPosition(const QModelIndex &parent);

private:
    QStringList m_identifiers;
    DropValidator m_dropValidator;
    DropAcceptor m_dropAcceptor;
    std::function<void(WBRKEvent *)> m_typeChanged;
};
