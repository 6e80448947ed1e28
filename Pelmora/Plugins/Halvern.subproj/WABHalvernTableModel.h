#pragma once

#include "platform/ui/ArrangedObjectsModel.h"

#include <QColor>

#include <functional>

class WABListCellContext;
class WBRKEvent;

// The rows of the shared events table: a peer's arranged events, one
// column per shown identifier of WABHalvernColumns, drawn in the colour of
// their shared category.
class WABHalvernTableModel : public platform::ArrangedObjectsModel
{
    Q_OBJECT

public:
    struct Look
    {
        bool colorText = false;       // text in the category colour
        bool colorBackground = false; // background in the category colour
        double brightness = 0.0;      // how far the background colour is lightened
    };

    WABHalvernTableModel(platform::ArrayController *controller, const QStringList &columns, QObject *parent = nullptr);

    QStringList columns() const { return columnKeyPaths(); }
    void setColumns(const QStringList &identifiers) { setColumnKeyPaths(identifiers); }
    void setLook(const Look &look);
    // The colour of an event's category; invalid for none.
    void setCategoryColor(std::function<QColor(const WBRKEvent *)> color) { m_categoryColor = std::move(color); }
    // The unique id of the event being quick-edited (drawn grey).
    void setQuickEditedUniqueId(const QString &uniqueId);

    WBRKEvent *eventAt(int row) const;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The text colour of a row: grey while quick-edited; the category colour
    // when asked for (darkened when it is too light to read); black.
    static QColor textColor(const QColor &category, bool colorText, bool quickEdited);
    // The background of a row: none unless asked for and the category has a
    // colour; then that colour lightened by the brightness.
    static QColor backgroundColor(const QColor &category, bool colorBackground, double brightness);
    // The text of a cell of an event.
    static QVariant displayValue(const WBRKEvent *event, const QString &identifier);

private:
    WABListCellContext *m_cells; // owned as a child
    std::function<QColor(const WBRKEvent *)> m_categoryColor;
    Look m_look;
    QString m_quickEdited;
};
