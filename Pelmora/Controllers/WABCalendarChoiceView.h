#pragma once

#include <QImage>
#include <QVariantList>
#include <QWidget>

class QCheckBox;
class QStandardItemModel;
class WTKTableView;

// The calendars to import and what to import of each: a table of the
// calendars (the toolkit's table, with vertical separators: their name with a
// label in their colour, their tool tip and, for a subscribed calendar, the
// subscription button; an Events and a Tasks box per row in the calendar's
// colour) above two boxes that mark or unmark a whole column. The rows are
// calendar dictionaries ("name", "ThemeColor", "tooltip", "subscribed",
// "importEvents", "importTasks"); the boxes write the last two.
// Shared by the calendar import sheet and the first-run assistant.
class WABCalendarChoiceView : public QWidget
{
    Q_OBJECT
public:
    static const QString importEventsKey; // "importEvents"
    static const QString importTasksKey;  // "importTasks"

    explicit WABCalendarChoiceView(QWidget *parent = nullptr);

    // Replaces the calendars; the two select-all boxes are turned off.
    void setRows(const QVariantList &rows);
    QVariantList rows() const { return m_rows; }
    // True when a calendar has its events or its tasks marked.
    bool anyMarked() const;
    // Marks what to import of a row (key: importEventsKey or importTasksKey),
    // as its box does.
    void setRowChecked(int row, const QString &key, bool on);
    // Marks or unmarks one column of every row, as its select-all box does.
    void markAll(const QString &key, bool on);

    // The columns, in this order.
    enum Column { NameColumn = 0, EventsColumn = 1, TasksColumn = 2 };
    WTKTableView *table() const { return m_table; }
    // The table's rows: the name item carries the label and the tool tip,
    // the two box items their check state and colour.
    QStandardItemModel *rowsModel() const { return m_model; }
    QCheckBox *selectAllEventsButton() const { return m_allEvents; }
    QCheckBox *selectAllTasksButton() const { return m_allTasks; }

    // The label of a calendar: the 12 by 10 tag with its opaque pixels in
    // the colour, under the tag's gloss at 80 %; without a colour, the bare tag.
    static QImage calendarLabel(const QColor &color);
    // The pictures of the subscription button: plain, or on a selected row.
    static QImage subscribedImage(bool selected);

Q_SIGNALS:
    // A box of the table or a select-all box changed what is marked.
    void marksChanged();

private:
    QVariantList m_rows;
    WTKTableView *m_table = nullptr;
    QStandardItemModel *m_model = nullptr;
    QCheckBox *m_allEvents = nullptr;
    QCheckBox *m_allTasks = nullptr;
};
