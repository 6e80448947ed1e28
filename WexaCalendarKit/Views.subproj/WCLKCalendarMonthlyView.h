#pragma once

#include "WCLKLayoutNodes.h"
#include "WCLKEventObservation.h"
#include "WCLKMonthGeometry.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QTimeZone>
#include <QWidget>

#include <functional>
#include <utility>

class QMenu;
class QMimeData;
class QPainter;
class WCLKCategoryController;
class WCLKTitleCanvas;
class WCLKMonthViewDelegate;
class WCLKEventCalendarMonthlyDataSource;
struct WCLKDrawContext;
class WCLKPeriodButtons;
namespace platform {
class ArrayController;
}

// The month grid shared by the event and the task month views: a header
// with the month's title, Previous, Today and Next, and the weekday names;
// one row per week, each item a line across the cells it covers (one
// segment per week row), lanes kept across cells. A day with more items than lines shows "%d more" and, with
// the daily inspector, a zoom button that asks for the day's popup.
//
// The kinds differ only in how an item spans days and how a line is drawn.
class WCLKCalendarMonthlyView : public QWidget
{
    Q_OBJECT

public:
    explicit WCLKCalendarMonthlyView(QWidget *parent = nullptr);
    ~WCLKCalendarMonthlyView() override;

    void setDataSource(WCLKEventCalendarMonthlyDataSource *dataSource) { m_dataSource = dataSource; }
    void setDelegate(WCLKMonthViewDelegate *delegate) { m_delegate = delegate; }
    void bindItems(platform::ArrayController *controller);
    void reloadMonthlyView();
    void reloadData();
    void lockDataReloading() { m_locked = true; }
    void unlockDataReloading();
    bool isLocked() const { return m_locked; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    // Today's fill; an invalid colour draws no highlight.
    void setHighlightedColor(const QColor &color);
    QColor highlightedColor() const { return m_highlightedColor; }
    void setDailyInspectorEnabled(bool enabled) { m_dailyInspector = enabled; }
    bool isDailyInspectorEnabled() const { return m_dailyInspector; }
    int selectedTag() const { return m_selectedTag; }
    // Maps the day (yyyyMMdd) to a shown cell until the next reload; before
    // the first reload there are no cells and nothing is kept.
    void setDayAsInt(int day, int tag);
    std::optional<int> tagWithDate(int day) const;

    WCLKMonthGeometry monthGeometry() const;
    // Previous, Today and Next of the title line.
    WCLKPeriodButtons *periodButtons() const { return m_periodButtons; }
    const std::vector<int> &density() const { return m_density; }
    int laneCount() const { return m_laneCount; }
    // "%d more" of a cell; empty when everything fits.
    QString overflowText(int tag) const;
    // The item whose line lies under the point.
    QObject *itemAtPoint(QPointF point) const;
    QList<QObject *> selectedItems() const;
    // Every line segment drawn, lane 0 first in each cell (WCLKDrawnShapes);
    // lines of lanes a cell has no room for are left out.
    Q_INVOKABLE QVariantList drawnShapes() const;
    // The events drawn, as assistive technology reads them.
    Q_INVOKABLE QVariantList accessibleParts() const { return drawnShapes(); }

    // The cell whose zoom button shows: one under the pointer, or after a
    // layout every cell with items (kAllZoomButtons); -1 none.
    static constexpr int kAllZoomButtons = -2;
    bool showsZoomButton(int tag) const;
    // Whether the mouse is down on that day's zoom button, inside it.
    bool isZoomButtonPressed(int tag) const;
    // The weekday's segment of the header strip (its column, the last one
    // taking the remainder, 18 points high under the title band) and its
    // name there: the short one in a segment of 57 points or less.
    QRectF weekdaySegment(int weekday) const;
    QString weekdayLabel(int weekday) const;

    // Retitles the first line of the item in place with the item's title.
    void editItem(QObject *item);
    WCLKTitleCanvas *titleEditor() const { return m_editor; }

    // Editing actions for the delegate (cut, paste, delete and duplicate do
    // nothing when read-only) and the context menu at a point.
    bool performEditingAction(const QString &action);
    bool validateEditingAction(const QString &action) const;
    // Selects the day and the item under the point as a click does, then
    // answers the host's last menu (none while it never gave one), or the
    // view's own without a host.
    QMenu *menuAtPoint(QPointF point, QPoint globalPosition);

    // Drops of contacts, files and links make a new item on the day under
    // the point; calendar files from another program go to the import. An
    // item of this view dragged from it is moved (or duplicated) to the day
    // it is dropped on; other events and tasks are refused.
    Qt::DropAction dragOperation(const QMimeData *data, QPointF point);
    void concludeDrop(const QMimeData *data, QPointF point, bool fromOutside);
    int draggedTag() const { return m_draggedTag; }
    // The pasteboard types an item is dragged under (its unique id, its
    // record URI): the kind's unless set. Only a type the pasteboard table
    // knows is taken.
    void setUidType(const QString &type);
    QString uidType() const { return QString::fromLatin1(uidTypeName()); }
    void setUriType(const QString &type);
    QString uriType() const { return QString::fromLatin1(uriTypeName()); }

protected:
    // The zone of the layout under way, looked up once per layout.
    const QTimeZone &layoutZone() const { return m_layoutZone; }

    // The kind's part.
    // The class a reload without a data source names in its error line.
    virtual const char *kindClassName() const = 0;
    // The height of one line (one lane) in a cell.
    virtual qreal lineHeight() const { return WCLKMonthGeometry::kLineHeight; }
    virtual WCLKMonthSpan spanOf(QObject *item) const = 0;
    virtual bool isItem(QObject *object) const = 0;
    virtual void drawLine(QObject *item, QPainter &painter, const WCLKDrawContext &context, const QRectF &rect,
                          qint64 startMode, qint64 endMode, bool selected, bool drawText) const = 0;
    // Items sort before they are laid out.
    virtual void sortItems(QList<QObject *> &items) const = 0;
    // The spans of the items in layout order: sortItems() then spanOf() of
    // each. A kind may override it to read each item's fields once for both.
    virtual QList<WCLKMonthSpan> sortedSpans(QList<QObject *> items) const;
    // The title editor of the kind, and its frame over a line's first segment.
    virtual WCLKTitleCanvas *makeCanvas() = 0;
    // The font of an editor that a retitling asked by the host makes; an
    // invalid font keeps the editor's own.
    virtual QFont hostEditorFont() const { return QFont(); }
    virtual QRectF editorFrame(const QRectF &firstSegment, bool doubleClick) const = 0;
    virtual QColor editorTextColor(QObject *item, bool doubleClick) const = 0;
    // The colour of an item's line; invalid when it has none of its own.
    virtual QColor lineColor(QObject *item) const = 0;
    // The drag of an item: its kind's unique id and URI types, and its picture.
    virtual const char *defaultUidType() const = 0;
    virtual const char *defaultUriType() const = 0;
    virtual QImage dragImage(QObject *item) const = 0;
    // The last item of the default menu ("Mail Event"/"mailEvent").
    virtual std::pair<const char *, const char *> mailItem() const = 0;
    // The space bar opens the selected day's popup, and the selected day
    // follows the data source's related day and is reported (events only).
    virtual bool spaceOpensZoom() const = 0;
    bool reportsSelectedDay() const { return spaceOpensZoom(); }
    const WCLKCategoryController *categories() const;
    // The colour of a dragged item's picture: its category's when the
    // delegate offers categories, else gray.
    QColor dragColor(QObject *item) const;
    // A cell too low for one line counts no hidden items (tasks): "%d more"
    // then shows nowhere.
    virtual bool countsItemsOfCellsTooLowForALine() const { return true; }

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Tab moves the selection, not the focus.
    bool focusNextPrevChild(bool) override { return false; }

private:
    struct Line
    {
        QObject *item;
        qint64 start, end, startMode, endMode;
        int lane;
    };
    void layout();
    // Each segment of the lines a cell has room for, with its draw modes.
    void forEachDrawnSegment(const std::function<void(const Line &, const QRectF &, qint64, qint64)> &visit) const;
    void selectOnly(QObject *item);
    const Line *lineAtPoint(QPointF point) const;
    void trackHover(QPointF point);
    // Every day with items offers its zoom button (after a layout, a new
    // size or an unlock).
    void resetZoomButtons();

    QRectF zoomButtonRect(int tag) const;
    // The title line's field and the weekday strip of the header.
    bool isOverTitleOrWeekdays(QPointF point) const;
    // What a drop of the data on a day would be, wherever the drag is.
    Qt::DropAction takenAction(const QMimeData *data) const;
    void runItemDrag();
    void finishMove(int tag);
    void resetDrag();
    void beginEditing(QObject *item, const QRectF &frame, const QColor &color);
    void makeEditor();
    void press(QMouseEvent *event, int clickCount);
    const char *uidTypeName() const { return m_uidType.isEmpty() ? defaultUidType() : m_uidType.constData(); }
    const char *uriTypeName() const { return m_uriType.isEmpty() ? defaultUriType() : m_uriType.constData(); }
    void askForZoom(int tag);

    WCLKEventCalendarMonthlyDataSource *m_dataSource = nullptr;
    WCLKMonthViewDelegate *m_delegate = nullptr;
    WCLKPeriodButtons *m_periodButtons; // owned as a child
    QPointer<platform::ArrayController> m_controller;
    WCLKEventObservation m_observation;
    QString m_title;
    QStringList m_dayValues;
    QList<bool> m_dayEnabled;
    QStringList m_dayNames;
    QStringList m_shortDayNames;
    QByteArray m_uidType; // empty: the kind's
    QByteArray m_uriType;
    QHash<int, int> m_dayToTag;
    int m_rows = 0;
    int m_highlightedTag = -1;
    int m_selectedTag = -1;
    int m_draggedTag = -1;
    bool m_locked = true;
    bool m_readOnly = false;
    bool m_dailyInspector = false;
    bool m_debug = false; // the "EventCalendarMonthViewDebug" default: hover traces in the log
    // The arranged list of the last layout and the items picked out of it.
    QVariantList m_arranged;
    QList<QObject *> m_items;
    std::vector<Line> m_lines;
    std::vector<int> m_density;
    int m_laneCount = 0;
    QColor m_highlightedColor{233, 243, 250};
    QTimeZone m_layoutZone;

    int m_zoomTag = kAllZoomButtons;
    int m_lastTrackedTag = -1; // the cell the pointer was last seen in
    int m_zoomPressTag = -1; // the day whose zoom button the mouse went down on
    int m_clickedCellTag = -1; // the day whose number took the last single press

    // Dragging an item: armed by a first real movement, consented on the
    // next drag event, the platform drag on the one after.
    QPointer<QObject> m_draggedItem;
    QPointF m_pressPoint;
    QPointF m_lastPoint;
    bool m_startingToDrag = false;
    bool m_moving = false;
    bool m_duplicating = false;
    bool m_dragRunning = false;
    bool m_pendingDoubleClick = false;
    bool m_doubleClickHeader = false;
    bool m_pressInHeader = false; // the last press was on the title or the weekday names

    WCLKTitleCanvas *m_editor = nullptr;
    // The menu last shown: the host's last one or the view's own.
    QPointer<QMenu> m_menu;
};
