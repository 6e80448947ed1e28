#pragma once

#include <QColor>
#include <QWidget>

#include <memory>
#include <vector>

class WCLKPeriodButtons;
class WTKTableHeaderCell;

// The day header of the day and week view: a title line (flat mode), then a
// row of day titles over the columns, the year over the hour ruler and an
// empty cell over the scroller. A double click on a day title reports its
// column.
class WCLKEventCalendarHeaderView : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { Normal, Flat, HUD };

    explicit WCLKEventCalendarHeaderView(QWidget *parent = nullptr);
    ~WCLKEventCalendarHeaderView() override;

    void setFlatMode(bool flat);
    void setHUDMode(bool hud);
    Mode mode() const { return m_mode; }
    void setTitle(const QString &title) { m_title = title; }
    QString title() const { return m_title; }
    // Makes the year and scroller cells on first use, then adds day cells at
    // the end or removes them from the front.
    void setNumberOfDays(int numberOfDays);
    int numberOfDays() const { return int(m_dayCells.size()); }
    // A null string is ignored, as is a year given before the cells exist.
    void setYearOfDays(const QString &year);
    QString yearOfDays() const;
    void setDayTitle(const QString &title, int column);
    QString dayTitle(int column) const;
    // The cells drawn in normal and HUD modes (null before setNumberOfDays).
    WTKTableHeaderCell *dayCell(int column) const;
    WTKTableHeaderCell *yearCell() const { return m_yearCell.get(); }
    WTKTableHeaderCell *scrollCell() const { return m_scrollCell.get(); }
    void highlightAtIndex(int column) { m_highlightedIndex = column; }
    // Today's column colour; an invalid colour draws no highlight.
    void setHighlightedColor(const QColor &color);
    QColor highlightedColor() const { return m_highlightedColor; }
    void setSelectedColumn(int column) { m_selectedColumn = column; }
    int selectedColumn() const { return m_selectedColumn; }
    // Flat mode's separator lines and the selected title's background.
    void setColumnColor(const QColor &color) { m_columnColor = color; }
    QColor columnColor() const { return m_columnColor; }
    void setSelectedColor(const QColor &color) { m_selectedColor = color; }
    QColor selectedColor() const { return m_selectedColor; }
    void setScrollerWidth(qreal width) { m_scrollerWidth = width; }
    // The width for choosing title lengths (see WCLKHeaderColumnWidth).
    qreal columnWidth() const;
    // Flat mode's day titles and year: Helvetica 11, bold for today and the
    // selected day, whatever "CalendarViewNeueFont" says.
    static QFont flatTitleFont(bool bold);

Q_SIGNALS:
    void doubleClickedColumn(int column);
    // The three buttons of flat mode.
    void previousMonth();
    void todayActivated();
    void nextMonth();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    Mode m_mode = Mode::Normal;
    QString m_title;
    std::unique_ptr<WTKTableHeaderCell> m_yearCell;
    std::unique_ptr<WTKTableHeaderCell> m_scrollCell;
    std::vector<std::unique_ptr<WTKTableHeaderCell>> m_dayCells;
    int m_highlightedIndex = 0;
    int m_selectedColumn = 0;
    qreal m_scrollerWidth = 0;
    QColor m_columnColor{204, 204, 204};
    QColor m_highlightedColor{233, 243, 250};
    QColor m_selectedColor{242, 242, 242};
    WCLKPeriodButtons *m_buttons; // owned as a child
};
