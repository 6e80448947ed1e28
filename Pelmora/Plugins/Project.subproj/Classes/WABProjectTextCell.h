#pragma once

#include "WTKLevelSliderCell.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPersistentModelIndex>
#include <QRect>
#include <QStyledItemDelegate>

// Draws the project list's cells: the summary on two lines in a 32-point row
// (the title, then the process description in a smaller grey font), the
// status check box, the overdue mark, the priority stars and the category
// swatch. Other row heights draw the summary on one line. The summary may
// have a picture at its left (the row's decoration) and one at its right
// (StatusImageRole). A selected row's texts are white while the list has
// the focus in the active window, black otherwise.
class WABProjectTextCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum Roles { StatusImageRole = Qt::UserRole + 40 };

    explicit WABProjectTextCell(QObject *parent = nullptr);

    // Where the parts of a summary cell go: a picture at the left takes a
    // slice of its width plus 6 off the cell, one at the right likewise off
    // what is left; each is drawn at its own size 3 points in from its
    // slice's left edge, its top ceil((cell height - its height) / 2) below
    // the cell's. The text goes in what remains. An empty size: no picture.
    struct SummaryLayout
    {
        QRect image;
        QRect statusImage;
        QRect text;
    };
    static SummaryLayout summaryLayout(const QRect &cell, const QSize &image, const QSize &statusImage);
    // The left picture as the cell keeps it: fitted in 24 x 24 points, its
    // proportions kept.
    static QImage cellImage(const QImage &image);

    // The colours of the title and subtitle. Selected: white while the list
    // has the focus in the active window, black otherwise. Not selected: the
    // row's text colour (black without one) and the subtitle colour (grey
    // without one).
    struct LineColors
    {
        QColor title;
        QColor subTitle;
    };
    static LineColors lineColors(bool highlighted, bool focused, const QColor &textColor = QColor(),
                                 const QColor &subTitleColor = QColor());
    // The subtitle's font: the system font one point smaller than the cell's.
    static QFont subTitleFont(const QFont &cellFont);

    // What a summary cell shows, and its drawing in a cell's rectangle: two
    // lines in a 32-point cell (the title cut at its end, the subtitle in its
    // middle), one line otherwise.
    struct Summary
    {
        QString title;
        QString subTitle;
        QImage image;       // as kept: cellImage()
        QImage statusImage;
        QFont font;         // the list's font, for rows of other heights
        QFont titleFont;    // the cell's font: the title's in a 32-point cell, the subtitle a unit under it
        QColor textColor;
        QColor subTitleColor;
        bool highlighted = false;
        bool focused = false;
    };
    static void drawSummary(QPainter *painter, const QRect &cell, const Summary &summary);

    // Where the two lines go in a cell of 32 points: the title centred in the
    // top 16 points, the subtitle in the bottom 16, 3 points in from the sides.
    static QRect titleRect(const QRect &cell, int lineHeight);
    static QRect subTitleRect(const QRect &cell, int lineHeight);
    // The text each line shows in a width: the title cut at its end, the
    // subtitle in its middle, so that both ends of a description stay readable.
    static QString titleLine(const QString &title, const QFont &font, int width);
    static QString subTitleLine(const QString &subTitle, const QFont &font, int width);

    // The status check box's picture in its cell: 14 points, centred.
    static QRect statusBoxRect(const QRect &cell);
    // The picture of a check state (WABProjectListRules::CheckState) as
    // drawn: pressed while the mouse is down on it, dimmed when disabled.
    static QImage statusImage(int flag, bool pressed, bool enabled);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The editors of cells edited in place: a date with its calendar for the
    // start date, 0 to 100 for the percentage, a pop-up of "No Category" and
    // the project categories (each with its colour) for the category, a line
    // of text for the others. The pop-up gives back the chosen category's id.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A click on the status check box of an enabled row: drawn pressed while
    // the button is down, and released on the box it sets the box's next
    // state (the list applies the status); the row's selection stays.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    QModelIndex pressedIndex() const { return m_pressed; }

private:
    // A click in the priority cell of an enabled row sets the level under it.
    bool priorityEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                       const QModelIndex &index);

    QPersistentModelIndex m_pressed;
    // Draws the priority column's level squares, one row after another.
    mutable WTKLevelSliderCell m_priorityCell;
};
