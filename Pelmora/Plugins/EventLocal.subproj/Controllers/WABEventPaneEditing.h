#pragma once

#include "WABEventStatusChange.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariantList>

#include <optional>

class WABEventLocalController;
class WBRKEvent;

// The editing commands of the events pane on its selection: edit in a
// window, open, show the source, copy and paste as iCalendar texts,
// duplicate, mail, delete, a status chosen, a double click in a calendar.
class WABEventPaneEditing
{
public:
    explicit WABEventPaneEditing(WABEventLocalController &pane);

    void editEvents(const QList<WBRKEvent *> &events, bool organizerPerson);
    void openSelected();
    void showParent(int row);
    void copySelected();
    void paste();
    void duplicateSelected();
    void mailSelected();
    void removeSelected();
    QList<WBRKEvent *> insertEvents(const QStringList &texts, const std::optional<QVariantList> &categoryIds,
                                    const std::optional<QDate> &destination);
    WABEventStatusChange::Result applyStatus(int status, WBRKEvent *event, const WABEventStatusChange::Before &before);
    // A double click on an event of a calendar view: selected and opened as
    // the preferences say; false when its title is to be typed in place.
    bool openFromCalendar(WBRKEvent *event);

private:
    void save();

    WABEventLocalController &m_pane;
};
