#pragma once

#include "WABCategoryPanelRecord.h"
#include "WABGlueActions.h"
#include "WABGlueCategories.h"

class QAction;

// A view of one kind's records as its browser hosts it (a calendar view, the
// list): the toolkit's view (Base) with its glue, which passes the browser's
// commands on to the browser and retitles the export items; the category
// panel follows the focus into the view and takes the selected records of
// `categoryType` (when `asksBrowser`, only while the browser says the view
// is compatible with the panel).
//
// The kind's view (a thin class with the meta-object) adds its slots, with
// WAB_GLUE_CALENDAR_SLOTS for a calendar view.
template <class Base, qint16 categoryType, bool asksBrowser = false>
class WABGlueViewOf : public Base, public WABCategoryPanelClient
{
public:
    QObject *actionTarget() const { return m_glue.target(); }
    // The browser that receives the commands (not owned).
    void setActionTarget(QObject *browser) { m_glue.setTarget(browser); }
    QList<WABCategoryPanelRecordPtr> categoryPanelSelectedRecords() const override
    {
        if (asksBrowser && !isCompatibleWithCategoryPanelProtocol())
            return {};
        return WABGlueSelectedRecords(m_glue.target(), categoryType);
    }
    // Asks the browser when it has an answer; yes otherwise.
    bool isCompatibleWithCategoryPanelProtocol() const
    {
        return WABGlueResponderIsCompatible(m_glue.target(), const_cast<WABGlueViewOf *>(this));
    }

protected:
    template <class... Arguments>
    explicit WABGlueViewOf(WABGlueActions::Titles titles, Arguments... arguments)
        : Base(arguments...)
        , m_glue(this, titles)
    {
    }

    WABGlueActions m_glue;
};

// The glue's slots of a calendar view: the menu items it validates, the
// commands every glue view passes on, the kind's label command, the status
// change, and the edit commands a list answers itself (Edit > Copy, Cut and
// Paste reach the browser while a calendar shows).
#define WAB_GLUE_CALENDAR_SLOTS(labelCommand)                                                                \
public:                                                                                                      \
    Q_INVOKABLE bool validateMenuItem(QAction *item) { return m_glue.validateMenuItem(item); }               \
                                                                                                             \
public Q_SLOTS:                                                                                              \
    WAB_GLUE_COMMAND_SLOTS                                                                                   \
    WAB_GLUE_PASS(labelCommand, #labelCommand ":")                                                           \
    WAB_GLUE_PASS(changeStatus, "changeStatus:")                                                             \
    WAB_GLUE_PASS(copy, "copy:")                                                                             \
    WAB_GLUE_PASS(cut, "cut:")                                                                               \
    WAB_GLUE_PASS(paste, "paste:")
