#pragma once

#include "WABCategoryPanelListClient.h"
#include "WABNodeListModel.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

// The model of the group outline: rows whose data say "isSelectable" can
// be chosen; the rest are section headers. It also writes the vCards of a
// group dragged out as a file, and answers the category panel for the
// outline showing it (the outline has no data source of its own).
class WABGroupOvDelegate : public WABNodeListModel, public WABCategoryPanelResponderDelegate
{
    Q_OBJECT

public:
    explicit WABGroupOvDelegate(QObject *parent = nullptr);

    // Writes the vCards of the members of the group as one UTF-8 file in the
    // folder: "vcards.vcf", or "vcards_N.vcf" with the first free N from 1.
    // The file is created exclusively (a file made meanwhile is never
    // overwritten). Answers the file name, or an empty string when nothing
    // could be written.
    static QString writePromisedVCards(const QString &folder, const QString &groupUid, bool withNotes);

    // Drags and drops of the outline go to the contacts module: the writer
    // makes the drag of a node (nullptr: none); the drop handler validates
    // (accept false) or performs a drop on a node (childIndex -1: on it).
    using DragWriter = std::function<QMimeData *(const WFKNodePtr &node)>;
    using DropHandler = std::function<bool(const QMimeData *data, const WFKNodePtr &node, int childIndex, bool accept)>;
    void setDragAndDrop(DragWriter writer, DropHandler handler);

    // The category panel over an outline showing this model: records gives
    // the panel records of the selected nodes, changed is
    // called once the panel changed them.
    using PanelRecords = std::function<QList<WABCategoryPanelRecordPtr>(const WFKNodeList &selected)>;
    void setCategoryPanelHandlers(PanelRecords records, std::function<void(const WFKNodeList &selected)> changed);
    QList<WABCategoryPanelRecordPtr> categoryPanelRecordsForResponder(QObject *responder) override;
    void categoryPanelDidChangeRecordsOfResponder(QObject *responder) override;

    // What a row shows beside its title: the icon's name, the colour of the
    // dot drawn on the icon for the row's category (invalid: no dot) and the
    // row's background (invalid: the outline's own).
    struct RowLook
    {
        QString image;
        QColor dot;
        QColor background;
    };
    RowLook rowLook(const WFKNode &node) const;
    // Whether a group is an enterprise group (its icon takes the dot at the
    // category colour's own alpha).
    void setEnterpriseTest(std::function<bool(const QString &uid)> test) { m_isEnterprise = std::move(test); }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

private:
    DragWriter m_dragWriter;
    DropHandler m_dropHandler;
    PanelRecords m_panelRecords;
    std::function<void(const WFKNodeList &)> m_panelChanged;
    std::function<bool(const QString &)> m_isEnterprise;

    // The selected nodes of the responder when it is a view of this model.
    std::optional<WFKNodeList> selectedNodesOf(QObject *responder) const;
};
