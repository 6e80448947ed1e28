#pragma once

#include <QStandardItemModel>

#include <functional>

// The rows of the template manager's browser and table, which both show
// it. Its rows can be dragged: what they carry is the manager's to say.
class CWTemplateBrowserModel : public QStandardItemModel
{
    Q_OBJECT
public:
    using QStandardItemModel::QStandardItemModel;

    // What the dragged rows carry, and its one type (the pasteboard type's mime type).
    std::function<QMimeData *(const QModelIndexList &)> dragData;
    QString dragType;

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
};
