#pragma once

#include "WABContactColumns.h"

#include "WCKPerson.h"

#include <QAbstractTableModel>
#include <QColor>

#include <functional>

class QMimeData;

// The contact table's model: one row per listed person (the list belongs to
// the contact list controller and is read on the main thread only), one
// column per known column, the fixed set first, then the custom fields.
class WABContactTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role {
        PersonKindRole = Qt::UserRole + 1, // 0 person, 1 company, 2 the "me" card
        RatingRole,                        // 0..5
        HasNoteRole,
        CategoryColorRole,                 // the primary category's colour, invalid for none
        IdentifierRole,                    // header: the column identifier
        SecondPartRole,                    // the text drawn at the cell's right end (the modification time)
    };

    explicit WABContactTableModel(const QList<WCKPersonPtr> *people, QObject *parent = nullptr);

    void setColumns(const QList<WABContactColumns::Column> &columns);
    const QList<WABContactColumns::Column> &columns() const { return m_columns; }
    int columnForIdentifier(const QString &identifier) const;
    QString identifierOfColumn(int column) const;
    void addColumn(const WABContactColumns::Column &column);
    void removeColumn(const QString &identifier);

    // Row colours by category ("WABLabelControllerColorText" and
    // "WABLabelControllerColorBackground", brightness of the background).
    void setCategoryColoring(bool text, bool background, double brightness, bool icon);
    // Edits of the rating go here (the controller stores and re-sorts).
    void setRatingEditor(std::function<void(int row, int rating)> editor) { m_ratingEditor = std::move(editor); }
    // The "EnterpriseGroupRole" column: the member's role label (empty: none).
    void setRoleReader(std::function<QString(const WCKPerson &)> reader) { m_roleReader = std::move(reader); }

    // Dragging rows out and dropping on the list go to the list controller.
    void setDragWriter(std::function<QMimeData *(const QList<int> &rows)> writer) { m_dragWriter = std::move(writer); }
    void setDropHandler(std::function<bool(const QMimeData *, bool accept)> handler) { m_dropHandler = std::move(handler); }
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    WCKPersonPtr personAtRow(int row) const;
    // The whole list changed.
    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The colour of a category, shared by the cover flow and the details pane.
    static QColor categoryColor(const WCKPerson &person);
    static QString categoryName(const QString &categoryId);

private:
    std::function<QMimeData *(const QList<int> &)> m_dragWriter;
    std::function<bool(const QMimeData *, bool)> m_dropHandler;
    const QList<WCKPersonPtr> *m_people;
    QList<WABContactColumns::Column> m_columns;
    std::function<QString(const WCKPerson &)> m_roleReader;
    bool m_colorText = false;
    bool m_colorBackground = false;
    bool m_colorIcon = true;
    double m_brightness = 0.7;
    std::function<void(int, int)> m_ratingEditor;
};
