#pragma once

#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QMenu;
class QMimeData;
class QObject;
class QWidget;
class WCLKCategoryController;

// What the month views ask of their host when they reload: the month's
// title, its rows and, per cell (tag = row × 7 + column), the day shown.
class WCLKEventCalendarMonthlyDataSource
{
public:
    virtual ~WCLKEventCalendarMonthlyDataSource() = default;
    // A null title stops the reload: the view keeps the month it shows.
    virtual QString monthTitle() const = 0;
    virtual int numberOfRows() const = 0; // 1 to 6
    virtual QString dayValue(int tag) const = 0;
    virtual bool dayEnabled(int tag) const = 0; // the day belongs to the month
    virtual int dayAsInt(int tag) const = 0;    // yyyyMMdd
    virtual QString dayName(int weekday) const = 0;
    // The name the header shows when the full one does not fit.
    virtual QString shortDayName(int weekday) const { return dayName(weekday); }
    virtual int tagOfToday() const = 0;
    virtual int tagOfRelatedDay() const = 0;
};

// The requests of the month views; items are events or tasks. As in the
// day and week view, every change is one request, preceded by consent.
class WCLKMonthViewDelegate
{
public:
    virtual ~WCLKMonthViewDelegate() = default;
    virtual bool answersShouldEditDocument() const { return false; }
    virtual bool shouldEditDocument(QObject *displayedItem) { Q_UNUSED(displayedItem); return true; }
    virtual void willEditDocument(QObject *displayedItem) { Q_UNUSED(displayedItem); }
    virtual void createNewItem(int tag, const QStringList &contactUids, const QStringList &files,
                               const QVariantMap &links) = 0;
    virtual void moveItem(QObject *item, int tag) = 0;
    virtual void duplicateItem(QObject *item, int tag) = 0;
    virtual void doubleClickHeaderAtTag(int tag) { Q_UNUSED(tag); }
    virtual void selectionDidChange() {}
    virtual void selectedDayDidChange() {}
    // Answers whether the host took the double click.
    virtual bool performDoubleClick(QObject *item) { Q_UNUSED(item); return false; }
    // The popup of a day's full list, pointing at `point` (view coordinates).
    virtual void displayZoomWindow(int tag, QPointF point) { Q_UNUSED(tag); Q_UNUSED(point); }
    // Whether that popup is on screen; a press on a zoom button then asks
    // for nothing (the press only takes the popup away).
    virtual bool isZoomWindowVisible() const { return false; }
    virtual void shouldImportIcsFiles(const QStringList &files) { Q_UNUSED(files); }
    // Whether files (calendar files included) and links to tasks or
    // communications dropped on a day are taken; contacts and events are
    // taken all the same.
    virtual bool takesDroppedFilesAndLinks() const { return true; }
    virtual const WCLKCategoryController *categoryController() const { return nullptr; }
    // The drag data of an item dragged out of the view. A host that writes
    // it answers true; otherwise (the default) the view writes the item's
    // unique id and record URI.
    virtual bool writeDraggedItem(QObject *item, QMimeData *data)
    {
        Q_UNUSED(item);
        Q_UNUSED(data);
        return false;
    }
    // The new title of an item retitled in place.
    virtual void didEndEditing(QObject *item, const QString &newTitle) { Q_UNUSED(item); Q_UNUSED(newTitle); }

    // Editing actions ("cut", "copy", "paste", "delete", "duplicate",
    // "selectAll", "deselectAll", "mailEvent", "mailTask"), passed on when answered.
    virtual bool answersAction(const QString &action) const { Q_UNUSED(action); return false; }
    virtual void performAction(const QString &action) { Q_UNUSED(action); }
    virtual bool validateAction(const QString &action) const { Q_UNUSED(action); return true; }
    // The context menu; null for the view's own.
    virtual QMenu *menuForItem(QWidget *view, QPoint globalPosition)
    {
        Q_UNUSED(view);
        Q_UNUSED(globalPosition);
        return nullptr;
    }
};
