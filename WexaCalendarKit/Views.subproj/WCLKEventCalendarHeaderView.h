#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

class WCLKPeriodButtons;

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

    void setFlatMode(bool flat);
    void setHUDMode(bool hud);
    Mode mode() const { return m_mode; }
    void setTitle(const QString &title) { m_title = title; }
    QString title() const { return m_title; }
    // Adds titles at the end or removes them from the front.
    void setNumberOfDays(int numberOfDays);
    int numberOfDays() const { return int(m_dayTitles.size()); }
    void setYearOfDays(const QString &year) { m_year = year; }
    void setDayTitle(const QString &title, int column);
    QString dayTitle(int column) const { return m_dayTitles.value(column); }
    void highlightAtIndex(int column) { m_highlightedIndex = column; }
    // Today's column colour; an invalid colour draws no highlight.
    void setHighlightedColor(const QColor &color);
    QColor highlightedColor() const { return m_highlightedColor; }
    void setSelectedColumn(int column) { m_selectedColumn = column; }
    void setScrollerWidth(qreal width) { m_scrollerWidth = width; }
    // The width for choosing title lengths (see WCLKHeaderColumnWidth).
    qreal columnWidth() const;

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
    QString m_year;
    QStringList m_dayTitles;
    int m_highlightedIndex = 0;
    int m_selectedColumn = 0;
    qreal m_scrollerWidth = 0;
    QColor m_columnColor{204, 204, 204};
    QColor m_highlightedColor{233, 243, 250};
    QColor m_selectedColor{242, 242, 242};
    WCLKPeriodButtons *m_buttons; // owned as a child
};
