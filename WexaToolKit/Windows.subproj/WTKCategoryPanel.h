#pragma once

#include <QColor>
#include <QDialog>
#include <QIcon>
#include <QList>
#include <QString>

class QPushButton;
class QTableWidget;

// The sheet that assigns several categories to a record being edited: a
// table of every category with a tick box in the category's colour, the
// primary one's name drawn in black on a rounded band of its colour, the
// others' names in their colour, and the buttons to edit
// the categories, to make the selected one primary and to close. The first
// row is "No Category": it has no colour and cannot be unticked while it is
// the choice. The sheet keeps no state of its own: its owner decides what a
// tick or a button does and gives it the rows again.
class WTKCategoryPanel : public QDialog
{
    Q_OBJECT
public:
    struct Row
    {
        QString name;
        QColor color;
        QIcon image; // the owners' pop-ups show it; the sheet does not
        bool assigned = false;
        bool primary = false;
        // The owner's id of the category, kept under Qt::UserRole of the
        // row's items.
        QString uniqueId;
    };
    // The owner's own words for the sheet.
    struct Texts
    {
        QString title;   // the window's title
        QString edit;    // the button that edits the categories
        QString primary; // the button that makes the selected one primary
        QString close;
    };

    // The colour of the rounded band drawn under the primary category's
    // name (on the name column's item).
    static constexpr int PrimaryBandRole = Qt::UserRole + 1;

    WTKCategoryPanel(const Texts &texts, QWidget *window);
    ~WTKCategoryPanel() override;

    // Shows the rows, the selection kept.
    void setRows(const QList<Row> &rows);
    // Opens the sheet on its window, no row selected.
    void openSheet();

    QTableWidget *table() const { return m_table; }
    QPushButton *primaryButton() const { return m_primary; }

Q_SIGNALS:
    // A tick box was ticked or cleared, by a click or by Space or Return.
    void tickChanged(int row, bool on);
    void primaryClicked(int row);
    void editClicked();
    void closeClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr int kSelectionColumn = 0;
    static constexpr int kNameColumn = 1;

    QTableWidget *m_table = nullptr;
    QPushButton *m_primary = nullptr;
    QList<Row> m_rows;
    bool m_filling = false;
};
