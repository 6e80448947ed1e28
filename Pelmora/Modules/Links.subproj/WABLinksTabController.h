#pragma once

#include "WABComLinksRules.h"
#include "WABLinkOverlay.h"

#include <QColor>
#include <QImage>
#include <QListWidget>
#include <QObject>
#include <QPointer>

#include <functional>

class QLabel;
class QMenu;
class QStandardItemModel;
class WTKCornerView;
class WTKFilterSegmentedControl;
class WTKTableHeaderView;
class WTKPopUpButton;
class QMimeData;
class WABLinksTabController;

// The list of a links tab: it takes drops for its controller (anywhere on
// the list: a drop onto a row links to the shown record like any other), and
// draws over its rows the message and the drop indicator its controller asks
// for. Its one column, "links", has the toolkit's header with a top line, and
// a plain corner above the scroller.
class WABLinksListView : public QListWidget
{
    Q_OBJECT

public:
    explicit WABLinksListView(WABLinksTabController *controller, QWidget *parent = nullptr);

    WABLinkOverlay &overlay() { return m_overlay; }
    const WABLinkOverlay &overlay() const { return m_overlay; }

    // The header of the column and its title.
    WTKTableHeaderView *header() const { return m_header; }
    WTKCornerView *cornerView() const { return m_corner; }
    void setColumnTitle(const QString &title);

protected:
    void updateGeometries() override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // A press on a row's action button opens that row's record.
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    QStringList mimeTypes() const override;

private:
    WABLinksTabController *m_controller;
    WABLinkOverlay m_overlay;
    QStandardItemModel *m_headerModel;
    WTKTableHeaderView *m_header;
    WTKCornerView *m_corner;
};

// A "Links" tab: what the one record shown (an event, a task, a
// communication) is linked to — tasks, events, communications — filtered by
// kind; opens a linked item in its window, removes links, and links what is
// dropped on it (records, and mail messages found in the communication
// store). The link store and the record windows are reached by class name.
// The kinds of tab differ only in their texts, their filter key and the
// record kind they show.
class WABLinksTabController : public QObject
{
    Q_OBJECT

public:
    struct Kind
    {
        QString filterKey;     // the user default of the kind filter
        QString stringsTable;  // where the tab's texts are localized
        QString noSource;      // the message without exactly one record
        QString empty;         // the message of an empty list
        QString sourceType;    // the drag type of the shown record's own kind
        bool showsAllOnDrop;   // a drop of other kinds turns the filter to "All"
        QString paneClassName; // the pane redisplayed after links changed (may be empty)
        int categoryType = 0;  // the categories that colour row backgrounds (4 tasks, 8 records, 16 events)
        bool alwaysShowsVerticalScroller = false;
        bool filterBarDrawsBackground = false; // the filter bar draws its top border lines
    };

    // What a row shows.
    struct RowLook
    {
        QImage icon;
        QString title;
        QString secondLine;
        QColor background; // invalid: none
    };

    ~WABLinksTabController() override;

    QWidget *linksView();
    WABLinksListView *linksTableView();
    // The actions pull-down under the list ("Show Linked Item", "Remove
    // Link"); its menu is the list's contextual menu too.
    WTKPopUpButton *actionsButton();
    // Showing and removing need a selected row.
    void validateMenu(QMenu *menu) const;

    void setSourcesArray(const QList<platform::ManagedObject *> &sources);
    QList<platform::ManagedObject *> sourcesArray() const;
    // Nothing listed (std::nullopt) unless exactly one record is shown.
    std::optional<QList<platform::ManagedObject *>> linksArray() const;
    QList<platform::ManagedObject *> selectedObjects() const;
    // The message the list draws over its rows (empty when it shows rows).
    QString message() const;

    // Stored and applied at once.
    int filter() const;
    void setFilter(int filter);

    // Drops: what may be linked, and linking it. A drag that may be linked
    // over an empty list starts its drop indicator; the drop, or the drag
    // leaving the list, stops it.
    bool validateDrop(const QMimeData *data);
    bool acceptDrop(const QMimeData *data);
    void draggingExited();

    void showLinkActivated();
    // The action button at the right of a row: opens that row's record.
    void showLinkActivatedFromRow(int row);
    void removeLinkActivated();
    WTKFilterSegmentedControl *filterSegmentedControl();

    RowLook rowLook(platform::ManagedObject *record) const;
    // The colour of a category id (the category store unless set; row
    // backgrounds take only the categories of the kind's type); invalid for
    // none and for "No Category". A lookup set serves both.
    void setCategoryColor(std::function<QColor(const QString &uniqueId)> lookup)
    {
        m_categoryColor = lookup;
        m_backgroundColor = std::move(lookup);
    }

protected:
    WABLinksTabController(Kind kind, QObject *parent = nullptr);
    QString text(const char *key) const;

private slots:
    // The link store changed: the shown record's links again.
    void sourcesLinksChanged();

private:
    QList<platform::ManagedObject *> resolve(const QMimeData *data, const QString &type) const;
    QList<WCMKLinkDrop::MailMessage> droppedMessages(const QMimeData *data) const;
    void refresh();
    void linksChanged();
    void stopDropAnimation();

    Kind m_kind;
    QPointer<QWidget> m_view;
    QPointer<WABLinksListView> m_list;
    QPointer<WTKPopUpButton> m_actions;
    QPointer<WTKFilterSegmentedControl> m_filters;
    QList<QPointer<platform::ManagedObject>> m_sources;
    std::optional<QList<QPointer<platform::ManagedObject>>> m_links;
    std::function<QColor(const QString &)> m_categoryColor;
    std::function<QColor(const QString &)> m_backgroundColor;
};

// Label dots on 16 by 16 row icons (y down): tasks and events get a dot at
// the lower right when label dots on icons are on; communications always
// get a smaller one at the upper left. The icon is returned as it is
// without a colour. Tasks and events show the program's "onetask" and
// "oneevent" pictures.
namespace WABLinkRowImages {
QImage labelOnImage(const QImage &icon, const QColor &color, bool dotsOnIcons);
QImage labelComOnImage(const QImage &icon, const QColor &color);
QImage taskImage();
QImage eventImage();
} // namespace WABLinkRowImages

// Where a row's second part (a communication's short summary) is drawn:
// right-aligned at the end of the title's room, at most half of it; empty
// without text.
namespace WABLinkRowLayout {
QRect secondPartRect(const QRect &titleRoom, int textWidth);
} // namespace WABLinkRowLayout
