#pragma once

#include <QAbstractListModel>

class WMEKDocument;

// The recipient table of a composition: row 0 is the header, rows 1..n the
// recipients, and with no recipient row 1 is a placeholder inviting to add.
class WMEKRecipientTableModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit WMEKRecipientTableModel(WMEKDocument *document);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    void reload();
    void setUseBcc(bool useBcc);

private:
    WMEKDocument *m_document;
    bool m_useBcc = false;
};
