#pragma once

#include "WABKActivitiesOutlineViewDelegate.h"
#include "WABKContactKeyNoteController.h"

#include <QList>
#include <QPointer>

#include <memory>

class QAction;
class QModelIndex;
class WABContactOverviewModel;
class WABContactReportOwner;
class WABContactReportingController;

// The contacts module's contact card: the address-book kit's card whose
// Activities pane lists what the program holds about the contact — its
// tasks and events (those that are not generated occurrences and name the
// contact among their attendees), its communications (newest first), the
// projects whose steps hold it as a resource (each once) and the files
// attached to it. Each group shows five items and a link that unfolds it;
// a double click, or the arrow at the right of its row, opens the item in its
// own window, and the space bar shows an attached file in the preview panel
// (or closes it). While the user default
// "3.5_UltraAlphaReportingTest" is on, the card's action menu offers the
// contact's activity report.
class WABContactLocalKeyNoteController : public WABKContactKeyNoteController, public WABKActivitiesOutlineViewDelegate
{
    Q_OBJECT
public:
    explicit WABContactLocalKeyNoteController(const QString &bundlePath = {}, bool readOnly = false,
                                              QObject *parent = nullptr);
    ~WABContactLocalKeyNoteController() override;

    // The records of the last rebuild (the activity report reads them).
    const QList<QObject *> &tasksArray() const { return m_tasks; }
    const QList<QObject *> &eventsArray() const { return m_events; }
    const QList<QObject *> &comsArray() const { return m_coms; }
    const QList<QObject *> &projectsArray() const { return m_projects; }
    QStringList attachmentsArray() const { return m_files; }

    WABContactOverviewModel *overviewModel() const { return m_model; }

    // Rebuilds the groups from the stores. Shown, the pane passes through
    // its loading page; hidden, it waits until it is first shown.
    void reloadSpotLightView() override;
    void hideLoadingView() override;
    // The first showing of the Activities pane builds its groups.
    void showActivities() override;

    // A click on a link row folds or unfolds its group.
    void click(const QModelIndex &index);
    // Opens the record of the row (tasks, events, projects and
    // communications in their windows, attachments with their application).
    void doubleClick(const QModelIndex &index);
    // Quick Look on the Activities pane: closes the preview panel while it is
    // shown, else previews the one selected attachment or communication kept
    // as a file; beeps for any other selection. While the panel is shown it
    // follows the selection.
    void spaceKeyPressedForOutlineView(QTreeView *outline) override;
    // The "quicklook:" command: as the space bar in the Activities outline;
    // on only while exactly one row is selected and it is an attachment or
    // a communication that can be previewed. Every other command as the
    // card validates it.
    Q_INVOKABLE void quicklook(QObject *sender = nullptr);
    Q_INVOKABLE bool validateMenuItem(QAction *item) const override;

    // "Activities Report...": shows the Activities pane, then starts a new
    // report of the contact as a sheet on the card (it replaces an earlier
    // one). Nothing while the default is off.
    void displayReportActivated();
    WABContactReportingController *report() const { return m_report.get(); }

    // Binds the card, then fills the category row from the document
    // delegate's category store (shown and always editable when the delegate
    // allows categories, else hidden) and the "Projects" row with the
    // projects and steps holding the contact.
    void setDisplayedContact(const WCKPersonPtr &contact) override;

protected:
    // The program's contact print templates.
    QObject *printTemplateSource() const override;

private:
    void showCategoryRow(const WCKPersonPtr &contact);
    void wireOutline();
    // The file the one selected row previews: an attachment that exists, or
    // the file of a communication that can be previewed; empty otherwise.
    QString previewPathOfSelection() const;
    // The data of the one selected row of the outline; empty otherwise.
    QVariantMap selectedRowData() const;
    void previewFollowsSelection();
    void rebuild();

    WABContactOverviewModel *m_model = nullptr;
    QList<QObject *> m_tasks;
    QList<QObject *> m_events;
    QList<QObject *> m_coms;
    QList<QObject *> m_projects;
    QStringList m_files;
    bool m_wired = false;
    bool m_built = false;
    bool m_categoryRowWired = false;
    std::unique_ptr<WABContactReportOwner> m_reportOwner;
    std::unique_ptr<WABContactReportingController> m_report;
};
