#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QIcon>
#include <QStringList>

// One row of a picker list: a record known by unique id and URI, shown by
// its title, detail and icon, found by its search text.
struct WTKPickerItem
{
    QString uniqueId;
    QString uri;
    QDateTime date;
    QString title;
    QString detail;
    QString searchText;
    QIcon icon;
    // The search text already folded (WTKPickerListModel::searchKey), for a
    // caller that keeps its rows across loads; when set, searchText is not
    // read and may be left empty.
    QString searchKey;
};
// Shared values, each a pointer: a list of thousands grows and sorts by
// moving their bytes.
Q_DECLARE_TYPEINFO(WTKPickerItem, Q_RELOCATABLE_TYPE);

// The list of the floating pickers (tasks, events, communications): the
// records newest first, narrowed by a text that ignores case and accents,
// read-only, refusing drops, and dragged out as lists of unique ids and of
// URIs (JSON arrays of strings under the pasteboard types given, in the
// order of the dragged rows).
class WTKPickerListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { DetailRole = Qt::UserRole + 1, UniqueIdRole, UriRole, DateRole };

    explicit WTKPickerListModel(QObject *parent = nullptr);
    ~WTKPickerListModel() override;

    // Pasteboard type names (registered in the pasteboard table by the caller).
    void setDragTypes(const QStringList &uniqueIdTypes, const QStringList &uriTypes);
    // Replaces the records; they are shown newest first (equal dates keep their order).
    void setItems(QList<WTKPickerItem> items);
    // Empty: every record. A text that extends the previous one narrows the
    // previous result.
    void setFilterText(const QString &text);
    QString filterText() const { return m_filter; }
    // The record shown at a row.
    const WTKPickerItem &itemAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    // The rows in the order of the indexes; nothing for no rows.
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    QMimeData *mimeDataForRows(const QList<int> &rows) const;
    bool canDropMimeData(const QMimeData *, Qt::DropAction, int, int, const QModelIndex &) const override;
    bool dropMimeData(const QMimeData *, Qt::DropAction, int, int, const QModelIndex &) override;
    Qt::DropActions supportedDropActions() const override { return Qt::IgnoreAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

    // The form texts are compared in: case folded, accents removed.
    static QString searchKey(const QString &text);

private:
    // The records of `among` (indexes into m_items) whose key holds `key`, in
    // their order; all of them for an empty key.
    QList<int> rowsMatching(const QString &key, const QList<int> &among) const;

    // The records as given (a list the caller keeps is shared, not copied),
    // their keys, and their indexes newest first.
    QList<WTKPickerItem> m_items;
    QStringList m_keys;
    QList<int> m_order;
    QList<int> m_rows; // shown rows: indexes into m_items, in m_order's order
    QString m_filter;
    QString m_filterKey;
    QStringList m_uniqueIdTypes;
    QStringList m_uriTypes;
};
