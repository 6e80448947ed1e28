#pragma once

#include "WCLKCalendarViewDelegate.h"

#include "WBRKEvent.h"

#include <QMenu>
#include <QMimeData>
#include <QStringList>

#include <functional>
#include <ostream>

// Readable strings in test failures.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// A menu's item titles, " (off)" after a disabled one; separators left out.
inline QStringList menuItemTitles(const QMenu *menu)
{
    QStringList items;
    for (const QAction *item : menu->actions())
        if (!item->isSeparator())
            items << item->text() + (item->isEnabled() ? QString() : QStringLiteral(" (off)"));
    return items;
}

// Writes down every request a calendar view makes, one line each.
class RecordingDelegate : public WCLKCalendarViewDelegate
{
public:
    QStringList requests;
    bool consent = true;
    bool decides = true;
    bool takesDoubleClick = false;
    std::function<WBRKEvent *(WBRKEvent *)> duplicator;
    // Writes the drag data of a dragged-out event when set.
    std::function<bool(QMimeData *)> dragWriter;
    // The categories the delegate offers the views (none when null).
    const WCLKCategoryController *categories = nullptr;

    const WCLKCategoryController *categoryController() const override { return categories; }
    // The minutes a dropped event lasts, as the host finds it by its URI.
    std::optional<int> ownDuration;
    std::optional<int> durationOfEventWithURI(const QString &) const override { return ownDuration; }

    static QString name(const WBRKEvent *event) { return event ? event->summary() : QStringLiteral("nil"); }

    bool answersShouldEditDocument() const override { return decides; }
    bool shouldEditDocument(WBRKEvent *event) override
    {
        requests << QStringLiteral("should %1").arg(name(event));
        return consent;
    }
    void willEditDocument(WBRKEvent *event) override { requests << QStringLiteral("will %1").arg(name(event)); }
    void createNewEvent(bool allDays, int sc, int sm, int ec, int em, const QStringList &contacts,
                        const QStringList &files, const QVariantMap &links) override
    {
        requests << QStringLiteral("create %1 %2 %3 %4 %5 contacts=%6 files=%7 links=%8")
                        .arg(allDays).arg(sc).arg(sm).arg(ec).arg(em)
                        .arg(contacts.join(QLatin1Char(','))).arg(files.join(QLatin1Char(',')))
                        .arg(links.keys().join(QLatin1Char(',')));
    }
    void moveEvent(bool allDays, WBRKEvent *event, int column, int minutes) override
    {
        requests << QStringLiteral("move %1 %2 %3 %4").arg(allDays).arg(name(event)).arg(column).arg(minutes);
    }
    WBRKEvent *duplicateEvent(bool allDays, WBRKEvent *event, int column, int minutes) override
    {
        requests << QStringLiteral("duplicate %1 %2 %3 %4").arg(allDays).arg(name(event)).arg(column).arg(minutes);
        return duplicator ? duplicator(event) : nullptr;
    }
    void editEvent(bool allDays, WBRKEvent *event, int sc, int sm, int ec, int em) override
    {
        requests << QStringLiteral("edit %1 %2 %3 %4 %5 %6").arg(allDays).arg(name(event)).arg(sc).arg(sm).arg(ec).arg(em);
    }
    void editEventWithURI(bool allDays, const QString &uri, int sc, int sm, int ec, int em) override
    {
        requests << QStringLiteral("editURI %1 %2 %3 %4 %5 %6").arg(allDays).arg(uri).arg(sc).arg(sm).arg(ec).arg(em);
    }
    bool writeDraggedEvent(bool allDays, WBRKEvent *event, QMimeData *data) override
    {
        requests << QStringLiteral("writeDrag %1 %2").arg(allDays).arg(name(event));
        return dragWriter && dragWriter(data);
    }
    void calendarViewSelectionDidChange(QWidget *) override { requests << QStringLiteral("selection"); }
    bool calendarViewPerformDoubleClick(QWidget *, WBRKEvent *event) override
    {
        if (takesDoubleClick)
            requests << QStringLiteral("doubleClick %1").arg(name(event));
        return takesDoubleClick;
    }
    void didEndEditing(QWidget *, WBRKEvent *event, const QString &title) override
    {
        requests << QStringLiteral("retitle %1 %2").arg(name(event), title);
    }
    void shouldImportIcsFiles(const QStringList &files) override
    {
        requests << QStringLiteral("import %1").arg(files.join(QLatin1Char(',')));
    }
    QStringList actions{"cut", "copy", "paste", "delete", "duplicate", "selectAll"};
    bool answersAction(const QString &action) const override { return actions.contains(action); }
    void performAction(const QString &action) override { requests << QStringLiteral("action %1").arg(action); }
    void doubleClickHeaderAtIndex(int column) override { requests << QStringLiteral("header %1").arg(column); }

    // The requests without the consent questions and selection notices.
    QStringList changes() const
    {
        QStringList result;
        for (const QString &r : requests) {
            if (!r.startsWith(QLatin1String("should")) && !r.startsWith(QLatin1String("will"))
                && !r.startsWith(QLatin1String("writeDrag")) && r != QLatin1String("selection"))
                result << r;
        }
        return result;
    }
};
