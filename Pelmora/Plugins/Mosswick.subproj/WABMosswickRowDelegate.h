#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>

class WTKCheckButtonCell;
class WTKLevelSliderCell;

// Draws and edits in place the two controls of the shared tasks' table: the
// status box (the toolkit's check box in the colour the model gives, white
// on the selected row of the focused table in the plain colour mode) and the
// priority's level squares, which a click sets. The other cells are drawn
// as the style draws them. What may be changed is the model's to say: a box
// it does not let be ticked is dimmed, and a refused value is not stored.
class WABMosswickRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The column identifiers (TASK_*), in model order.
    WABMosswickRowDelegate(QStringList columns, QObject *parent = nullptr);
    ~WABMosswickRowDelegate() override;

    // The status box's colour: the model's, or white for the selected row
    // of the focused table when the colour mode is 0.
    static QColor statusBoxColor(const QColor &modelColor, int colorMode, bool selectedInFocus);
    // The state a click gives a status box: on/off, or the next of off,
    // mixed and on when the box has three states.
    static Qt::CheckState nextCheckState(Qt::CheckState state, bool tristate);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    // The title cells of the rows `shows` names carry the action button at
    // their right end; a press on it calls `pressed` with the row.
    void setTitleButton(std::function<bool(int row)> shows, std::function<void(int row)> pressed)
    {
        m_titleButtonShows = std::move(shows);
        m_titleButtonPressed = std::move(pressed);
    }

    // The priority is set by a click on its squares, never in a text editor.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QString columnAt(const QModelIndex &index) const { return m_columns.value(index.column()); }
    void paintBackground(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    bool showsTitleButton(const QModelIndex &index) const;
    void paintTitleWithButton(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    QStringList m_columns;
    std::function<bool(int row)> m_titleButtonShows;
    std::function<void(int row)> m_titleButtonPressed;
    // Kept from row to row: they keep their images while mode and colour stay.
    mutable std::unique_ptr<WTKCheckButtonCell> m_statusCell;
    mutable std::unique_ptr<WTKLevelSliderCell> m_priorityCell;
};
