#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QObject;
class QWidget;

// What the calendar views and the event table add to the views they are made
// from: the browser's commands, passed on to the browser that hosts them, and
// the title of the export items. One of these lives in each such view; the
// category panel follows the focus into the view by itself (the view is its
// client).
class WABGlueActions
{
public:
    enum class Titles { None, Events, Tasks };

    // The view it lives in; the commands go to the target, not to the view.
    WABGlueActions(QWidget * /*view*/, Titles titles)
        : m_titles(titles)
    {
    }

    QObject *target() const { return m_target; }
    void setTarget(QObject *target) { m_target = target; }

    // While this answers true the view is read-only: the commands that change
    // records (delete:, cut:, paste:, duplicate:) are refused rather than
    // passed on, for they would act on the browser's records, not on what
    // the view shows. Copying and selecting still pass.
    void setReadOnly(std::function<bool()> readOnly) { m_readOnly = std::move(readOnly); }
    bool refuses(const QByteArray &selector) const;

    // Sends the selector with the sender to the browser; nothing when there
    // is none, it does not answer or the view refuses the command.
    void pass(const QByteArray &selector, QObject *sender) const;

    // Retitles the export items (calendar views only), then answers as the
    // base views do: NO when the view refuses the item's command or the
    // browser does not answer it, else the browser's own validation, YES
    // when it has none.
    bool validateMenuItem(QAction *item) const;

private:
    Titles m_titles;
    QPointer<QObject> m_target;
    std::function<bool()> m_readOnly;
};

// The export items' titles for a kind of record.
QString WABExportSelectedTitle(WABGlueActions::Titles titles);
QString WABExportAllTitle(WABGlueActions::Titles titles);

// The commands every glue view passes on to its browser, and the members
// that hold the browser. Used inside the glue classes (moc expands them).
#define WAB_GLUE_TARGET                                                                                      \
public:                                                                                                      \
    QObject *actionTarget() const { return m_glue.target(); }                                                \
    void setActionTarget(QObject *browser) { m_glue.setTarget(browser); }                                    \
    QList<WABCategoryPanelRecordPtr> categoryPanelSelectedRecords() const override;                          \
                                                                                                             \
private:                                                                                                     \
    WABGlueActions m_glue;

#define WAB_GLUE_PASS(name, selector)                                                                        \
    void name(QObject *sender) { m_glue.pass(selector, sender); }

#define WAB_GLUE_COMMAND_SLOTS                                                                               \
    WAB_GLUE_PASS(export_, "export:")                                                                        \
    WAB_GLUE_PASS(exportAll, "exportAll:")                                                                   \
    WAB_GLUE_PASS(print, "print:")                                                                           \
    WAB_GLUE_PASS(edit, "edit:")                                                                             \
    WAB_GLUE_PASS(quickEdit, "quickEdit:")                                                                   \
    WAB_GLUE_PASS(delete_, "delete:")                                                                        \
    WAB_GLUE_PASS(openInSeparateWindow, "openInSeparateWindow:")                                             \
    WAB_GLUE_PASS(todayActivated, "todayActivated:")                                                         \
    WAB_GLUE_PASS(nextMonth, "nextMonth:")                                                                   \
    WAB_GLUE_PASS(previousMonth, "previousMonth:")                                                           \
    WAB_GLUE_PASS(nextYear, "nextYear:")                                                                     \
    WAB_GLUE_PASS(previousYear, "previousYear:")
