// The "File Attachments" pane under the contact list.

#include "WABAddressBookController.h"

#include "WABContactAttachmentController.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"

#include "WABContactRelatedTabs.h"

// The list's own panes beside the other modules' tabs under the list.
void WABAddressBookController::addOwnTabs()
{
    m_attachmentTabIndex = m_relatedTabs->addTab(
        platform::localizedString(QStringLiteral("File Attachments"), QStringLiteral("ABStrings")),
        WABContactAttachmentController::tabIdentifier,
        [this]() -> QWidget * {
            if (!m_attachmentController)
                m_attachmentController = new WABContactAttachmentController(this);
            QWidget *view = m_attachmentController->filesAttachmentView();
            view->setObjectName(WABContactAttachmentController::tabIdentifier);
            return view;
        },
        [this](const QStringList &) {
            const QList<WCKPersonPtr> selected = selectedObjects();
            if (m_attachmentController)
                m_attachmentController->setOwnerValue(selected.size() == 1 ? QVariant::fromValue(selected.first())
                                                                           : QVariant());
        });
}

void WABAddressBookController::filesButtonActivated()
{
    if (!displayView())
        return;
    startTabViews();
    if (!m_relatedTabs)
        return;
    m_relatedTabs->showTab(m_attachmentTabIndex);
}

void WABAddressBookController::updateAttachmentTab(const QList<WCKPersonPtr> &selected)
{
    if (!m_attachmentController)
        return;
    // While the pane is shown the selection reaches it through the panes'
    // update. Hidden, it waits for one contact until it is shown again, and
    // none or several empty it at once.
    const bool shown = m_relatedTabs && !m_relatedTabs->isHidden() && m_relatedTabs->shownTab() == m_attachmentTabIndex;
    if (shown || selected.size() == 1)
        return;
    m_attachmentController->setOwnerValue(QVariant());
}
