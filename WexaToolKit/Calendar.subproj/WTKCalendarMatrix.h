#pragma once

#include <QColor>
#include <QSize>
#include <QStringList>
#include <QVariantList>
#include <QWidget>

#include <functional>
#include <memory>

// Asked by the day grid for task markers.
class WTKCalendarMatrixDataSource
{
public:
    virtual ~WTKCalendarMatrixDataSource() = default;
    // `day` counts from 1, the first day of the shown month.
    virtual qint64 numberOfTasksForDay(qint64 day) = 0;
    virtual bool shouldHaveNumberOfTasks() = 0;
};

// A range of cells or columns: location and length.
struct WTKRange {
    qint64 location = 0;
    qint64 length = 0;
    bool operator==(const WTKRange &) const = default;
};

// The day grid of every month calendar of the toolkit: six rows of seven day
// cells, tagged 0...41 row by row from the top left. It does not know dates:
// its owner writes the day numbers, tells it where the month lies, which cell
// is today, which day is related and what is selected. The grid decides how
// that looks (plain, HUD and Leopard looks, regular and small) and turns
// clicks into actions.
class WTKCalendarMatrix : public QWidget
{
    Q_OBJECT
public:
    explicit WTKCalendarMatrix(QWidget *parent = nullptr);
    ~WTKCalendarMatrix() override;

    static constexpr int numberOfRows() { return 6; }
    static constexpr int numberOfColumns() { return 7; }

    // Cells.
    QString titleOfCell(int tag) const;
    void setTitleOfCell(int tag, const QString &title);
    bool isCellEnabled(int tag) const;
    void setCellEnabled(int tag, bool enabled);
    // The selected cell, −1 for none.
    int selectedTag() const;
    void selectCellWithTag(int tag);
    void deselectAllCells();
    // Row and column of a tag; false for a tag outside the grid.
    static bool getRowColumnOfTag(int tag, int &row, int &column);

    // Geometry: cell size and the spacing between cells.
    QSize cellSize() const;
    void setCellSize(const QSize &size);
    QSize intercellSpacing() const;
    void setIntercellSpacing(const QSize &spacing);
    // The frame of a cell in the grid.
    QRect cellFrame(int tag) const;
    // The days as assistive technology reads them (see platform::exposeAccessibleParts).
    Q_INVOKABLE QVariantList accessibleParts() const;
    // 0 regular (31 × 24 cells), 1 small (25 × 18); the spacing becomes 1 × 1.
    void setControlSize(int size);
    int controlSize() const;

    // Looks; none of them redraws by itself.
    void setLeopardInterface(bool leopard);
    bool leopardInterface() const;
    void setHUD(bool hud);
    bool isHUD() const;
    // The owner draws a ring around the selected day: the grid fills neither
    // it nor today nor the related day (plain and HUD looks).
    void setDrawRing(bool ring);
    void setFullMonth(bool fullMonth);
    bool fullMonth() const;
    void setDrawMarker(bool marker);
    void setDrawBackground(bool draw);
    // The grid's own enabled state: single clicks select a day; disabled,
    // only double clicks are reported.
    void setEnabled(bool enabled);
    bool isEnabled() const;

    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;
    void setSelectionColor(const QColor &color);
    QColor selectionColor() const;
    // The second selection colour: the selected day and the selected part of
    // a week or month.
    void setOtherColor(const QColor &color);
    QColor otherColor() const;
    void setTodayColor(const QColor &color);
    QColor todayColor() const;
    // The numbers of the days outside the shown month (plain look).
    void setOutsideMonthColor(const QColor &color);
    QColor outsideMonthColor() const;

    // Not owned; null keeps the data source there is.
    void setDataSource(WTKCalendarMatrixDataSource *dataSource);

    void setMonthRange(const WTKRange &range);
    WTKRange monthRange() const;
    void hightlightTodayWithTag(qint64 tag);
    qint64 highlightedTodayTag() const;
    void hightlightRelatedRefWithTag(qint64 tag);
    qint64 highlightedRelatedDayTag() const;
    // A week band: the columns location...location + length − 1 of a row.
    void selectRow(qint64 row, qint64 location, qint64 length);
    void deselectRow();
    qint64 selectedRow() const;
    WTKRange selectedRange() const;

    // The action runs 0.2 s after a single click on a day of the month; a
    // second click in that time runs it once.
    void setAction(std::function<void()> action);
    // A double click on a disabled grid: the day handler gets the cell's
    // number, then the double action runs. Both are needed. An empty double
    // action keeps the one set before.
    void setDayDoubleClickHandler(std::function<void(const QString &day)> handler);
    void setDoubleAction(std::function<void()> action);
    bool hasPendingAction() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void click(const QPointF &point, bool doubleClick);

    struct Private;
    std::unique_ptr<Private> d;
};

// A row of titles that ignores clicks: the weekday names above a day grid.
class WTKMatrix : public QWidget
{
    Q_OBJECT
public:
    explicit WTKMatrix(int columns = 7, QWidget *parent = nullptr);
    ~WTKMatrix() override;

    int numberOfColumns() const { return int(m_titles.size()); }
    QString titleOfCell(int tag) const { return m_titles.value(tag); }
    void setTitleOfCell(int tag, const QString &title);
    void setCellSize(const QSize &size);
    QSize cellSize() const { return m_cellSize; }
    void setIntercellSpacing(const QSize &spacing);
    void setCellFont(const QFont &font);
    QFont cellFont() const { return m_font; }
    void setTextColor(const QColor &color);
    // The engraved look of group titles (a white shadow under the text).
    void setGroupPattern(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QStringList m_titles;
    QSize m_cellSize = QSize(31, 24);
    QSize m_spacing = QSize(1, 0);
    QFont m_font;
    QColor m_textColor = Qt::black;
    bool m_groupPattern = false;
};
