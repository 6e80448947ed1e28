#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>

class WBRKTodo;
class WTKCheckButtonCell;
class WTKLevelSliderCell;

// Draws the cells of the task table: the status box in the colour of the
// task's label and the style of "TaskCheckBoxButtonMode", the title struck
// through when the preferences say so, the priority as a level bar, the dates as
// the list writes them, the category's name and a dot of its colour on the
// type image.
class WABTaskRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The appearance preferences a row's colours follow.
    struct Settings
    {
        int checkBoxMode = 0;           // "TaskCheckBoxButtonMode"
        bool colorWithLabel = false;    // "ColorWithLabel": the status box in the label colour
        bool completedLightened = false; // "TaskLightened"
        bool cancelledLightened = false; // "3.2_TaskCancelledLightened"
        bool colorText = false;         // "WABLabelControllerColorText"
        bool colorBackground = false;   // "WABLabelControllerColorBackground"
        double brightness = 0;          // "WABLabelControllerColorBrightness"
        // The status box takes the label colour whatever "ColorWithLabel"
        // says, and a box without label is half-transparent black when
        // lightened (the tasks panel beside the calendar draws it so).
        bool statusAlwaysInLabelColour = false;
        static Settings fromUserDefaults();
    };
    // The colours of a task's row. The label colour is that of the task's
    // category, invalid for none; `selectedInFocus` is a selected row of
    // the focused table in the key window.
    struct RowLook
    {
        QColor text;
        QColor background;  // invalid: the table's own
        QColor statusColor; // invalid: the box's own
        bool statusEnabled = true;
    };
    static RowLook rowLook(const WBRKTodo *task, const QColor &label, const Settings &settings, bool selectedInFocus,
                           bool quickEdited);

    // The list's columns, in order.
    static QStringList columns();
    // The column of a cell, by the attribute its model shows there (by
    // position in columns() for other models).
    static QString columnOf(const QModelIndex &index);

    // The columns by identifier (TASK_*), in model order; without them the
    // column of a cell is found by columnOf().
    explicit WABTaskRowDelegate(QObject *parent = nullptr, QStringList columns = {});
    ~WABTaskRowDelegate() override;
    // The text a cell of the column shows for the task; empty for the
    // columns that show a picture.
    static QString cellText(const WBRKTodo *task, const QString &column, const QDateTime &now);
    // The task the details pane quick-edits (none: nothing is): its row is
    // grey and its status box disabled.
    void setQuickEditedTask(std::function<const WBRKTodo *()> quickEdited) { m_quickEdited = std::move(quickEdited); }
    // Whether every title cell carries the action button at their right end
    // (the table opens the row's task from it); off by default, when only
    // occurrences carry it (their source is opened from it).
    void setTitleActionButton(bool shown) { m_titleActionButton = shown; }
    // Whether the status box follows Settings::statusAlwaysInLabelColour;
    // off by default, when it follows "ColorWithLabel".
    void setStatusAlwaysInLabelColour(bool always) { m_statusAlwaysInLabelColour = always; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    // The cell's text is the one paint() draws, so that what reads the
    // option (type-select, sizes) sees what shows.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QString columnAt(const QModelIndex &index) const;
    // White, or on odd rows the table's alternate colour when it tints them.
    QColor rowBackground(int row) const;

    QStringList m_columns;
    std::function<const WBRKTodo *()> m_quickEdited;
    bool m_titleActionButton = false;
    bool m_statusAlwaysInLabelColour = false;
    // The status box's cell, kept from row to row: it keeps its images while
    // the style and colour stay the same.
    mutable std::unique_ptr<WTKCheckButtonCell> m_statusCell;
    // The priority's level bar, drawn for every row with the row's level.
    mutable std::unique_ptr<WTKLevelSliderCell> m_priorityCell;
};
