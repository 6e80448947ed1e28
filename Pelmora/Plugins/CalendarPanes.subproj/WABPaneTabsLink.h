#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QObject;
class QWidget;
class WABCalendarBrowser;
class WABInvitationTab;
class WABLinksTabController;
class WABRecordAttachmentController;
class WABRecordTabsPane;

// The tabs under an events or tasks pane: links, attachments and
// invitations of the selected records, each tab's controller made by the
// kind when the tab is first shown and kept here. The height is restored
// once; the kind says when.
class WABPaneTabsLink
{
public:
    // What differs between the kinds.
    struct Kind
    {
        QString identifier;
        // The list keeps `listMinimum` points; within `collapseWithin` of the
        // bottom the tabs collapse.
        int listMinimum = 0;
        int collapseWithin = 0;
        std::function<std::unique_ptr<WABLinksTabController>()> makeLinks;
        std::function<std::unique_ptr<WABRecordAttachmentController>()> makeAttachments;
        std::function<WABInvitationTab *()> makeInvitations;
        // Gives the invitations tab the records of its kind among those.
        std::function<void(WABInvitationTab *, const QList<QObject *> &)> loadInvitations;
        std::function<QList<QObject *>()> selection;
        // After the delayed update of the selection, once the list's remove
        // button follows it (none: nothing more).
        std::function<void(bool selected)> selectionLoaded;
    };

    WABPaneTabsLink(WABCalendarBrowser &pane, Kind kind);
    ~WABPaneTabsLink();

    WABRecordTabsPane *tabs() const { return m_tabs; }
    WABLinksTabController *links() const { return m_links.get(); }
    WABRecordAttachmentController *attachments() const { return m_attachments.get(); }
    // Owned by the tabs pane's view tree; null before the tab was shown.
    WABInvitationTab *invitations() const;

    void start();
    // The height stored under `key`, within `windowHeight`; only the first
    // call restores.
    void restoreHeight(const QString &key, int windowHeight, const QString &uglyMessage);
    bool heightRestored() const { return m_restored; }
    void storeHeight(const QString &key) const;
    // The links' and attachments' controllers go with their views, before
    // the view tree.
    void release();

private:
    Kind m_kind;
    WABRecordTabsPane *m_tabs = nullptr;
    std::unique_ptr<WABLinksTabController> m_links;
    std::unique_ptr<WABRecordAttachmentController> m_attachments;
    QPointer<WABInvitationTab> m_invitations;
    bool m_restored = false;
};
