#pragma once

#include <QVariantList>
#include <QWidget>

class QCheckBox;
class QTableWidget;

// The calendars to import and what to import of each: a table of the
// calendars (their name with a label in their colour and their tool tip, an
// Events and a Tasks box per row) above two boxes that mark or unmark a
// whole column. The rows are calendar dictionaries ("name", "ThemeColor",
// "tooltip", "importEvents", "importTasks"); the boxes write the last two.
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

    QTableWidget *table() const { return m_table; }
    QCheckBox *selectAllEventsButton() const { return m_allEvents; }
    QCheckBox *selectAllTasksButton() const { return m_allTasks; }

    // The label of a calendar: a small rounded tag in its colour.
    static QIcon calendarLabel(const QColor &color);

Q_SIGNALS:
    // A box of the table or a select-all box changed what is marked.
    void marksChanged();

private:
    QVariantList m_rows;
    QTableWidget *m_table = nullptr;
    QCheckBox *m_allEvents = nullptr;
    QCheckBox *m_allTasks = nullptr;
};
