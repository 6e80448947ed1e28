#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class QMenu;
class QMimeData;
class QWidget;
class WBRKEvent;
class WCLKCategoryController;

// What the day and week view, its hour grid and its all-day strip ask of the
// object that hosts them (the event browser). The views never change a
// record: every gesture ends in one request here, preceded by
// shouldEditDocument() with the event to change (null for a new one) and,
// after a yes for an existing event, willEditDocument().
//
// `allDaysView` says which part speaks: false the hour grid, true the strip.
// Columns count from 0 at the left; minutes from midnight of the column's day.
class WCLKCalendarViewDelegate
{
public:
    virtual ~WCLKCalendarViewDelegate() = default;

    // Consent. A host that does not decide allows creations only.
    virtual bool answersShouldEditDocument() const { return false; }
    virtual bool shouldEditDocument(WBRKEvent *displayedEvent) { Q_UNUSED(displayedEvent); return true; }
    virtual void willEditDocument(WBRKEvent *displayedEvent) { Q_UNUSED(displayedEvent); }

    virtual void createNewEvent(bool allDaysView, int startColumn, int startMinutes, int endColumn, int endMinutes,
                                const QStringList &contactUids, const QStringList &files, const QVariantMap &links) = 0;
    virtual void moveEvent(bool allDaysView, WBRKEvent *event, int startColumn, int startMinutes) = 0;
    // Answers the new event, which becomes the selection.
    virtual WBRKEvent *duplicateEvent(bool allDaysView, WBRKEvent *event, int startColumn, int startMinutes) = 0;
    virtual void editEvent(bool allDaysView, WBRKEvent *event, int startColumn, int startMinutes, int endColumn,
                           int endMinutes) = 0;
    // An event dropped by its record URI (already checked to be one of ours).
    virtual void editEventWithURI(bool allDaysView, const QString &uri, int startColumn, int startMinutes,
                                  int endColumn, int endMinutes) = 0;

    // The length in minutes of the event a record URI names, for a dropped
    // event whose drag does not say how many days it covers; nothing when
    // the URI names no record of ours.
    virtual std::optional<int> durationOfEventWithURI(const QString &uri) const
    {
        Q_UNUSED(uri);
        return std::nullopt;
    }

    // The drag data of an event dragged out of the hour grid or the strip.
    // A host that writes it answers true; otherwise (the default) the view
    // writes the event's unique id and record URI. Either way the view then
    // adds the number of day columns the event covers.
    virtual bool writeDraggedEvent(bool allDaysView, WBRKEvent *event, QMimeData *data)
    {
        Q_UNUSED(allDaysView);
        Q_UNUSED(event);
        Q_UNUSED(data);
        return false;
    }

    // The identifiers of the stores whose records may be dropped by URI;
    // empty accepts any well-formed record URI.
    virtual QStringList eventStoreIdentifiers() const { return {}; }

    // Editing actions ("cut", "copy", "paste", "delete", "duplicate",
    // "selectAll", "deselectAll", "mailEvent"), passed on when answered.
    virtual bool answersAction(const QString &action) const { Q_UNUSED(action); return false; }
    virtual void performAction(const QString &action) { Q_UNUSED(action); }
    virtual bool validateAction(const QString &action) const { Q_UNUSED(action); return true; }
    // The context menu of a part; null keeps the menu the part showed last
    // (none at first). A part without a delegate shows its own.
    virtual QMenu *menuForEvent(QWidget *part, QPoint globalPosition)
    {
        Q_UNUSED(part);
        Q_UNUSED(globalPosition);
        return nullptr;
    }

    // Notices, each optional.
    virtual void calendarViewSelectionDidChange(QWidget *part) { Q_UNUSED(part); }
    // Answers whether the host took the double click (else the view retitles in place).
    virtual bool calendarViewPerformDoubleClick(QWidget *part, WBRKEvent *event)
    {
        Q_UNUSED(part);
        Q_UNUSED(event);
        return false;
    }
    virtual void didEndEditing(QWidget *part, WBRKEvent *event, const QString &newTitle)
    {
        Q_UNUSED(part);
        Q_UNUSED(event);
        Q_UNUSED(newTitle);
    }
    virtual void shouldImportIcsFiles(const QStringList &files) { Q_UNUSED(files); }
    // Whether files (calendar files included) and links to tasks or
    // communications dropped on a day are taken; contacts and events are
    // taken all the same.
    virtual bool takesDroppedFilesAndLinks() const { return true; }
    virtual void doubleClickHeaderAtIndex(int column) { Q_UNUSED(column); }
    virtual void selectedColumnDidChange() {}
    // The category store for event colours; null when the host has none.
    virtual const WCLKCategoryController *categoryController() const { return nullptr; }
};
