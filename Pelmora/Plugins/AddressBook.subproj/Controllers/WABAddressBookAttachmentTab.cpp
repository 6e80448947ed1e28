// The tab view under the contact list and its "File Attachments" item.

#include "WABAddressBookController.h"

#include "WABContactAttachmentController.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"

#include <QTabBar>
#include <QTabWidget>

QTabWidget *WABAddressBookController::ensureContactTabView()
{
    if (m_contactTabView || !displayView())
        return m_contactTabView;
    // The items are chosen with the navigation bar, not with tabs of their own.
    m_contactTabView = new QTabWidget;
    m_contactTabView->setObjectName(QStringLiteral("WABContactTabView"));
    m_contactTabView->tabBar()->hide();
    m_contactTabView->setDocumentMode(true);
    m_horizSplitView->addWidget(m_contactTabView);
    m_horizSplitView->setStretchFactor(0, 1);
    return m_contactTabView;
}

void WABAddressBookController::filesButtonActivated()
{
    QTabWidget *tabs = ensureContactTabView();
    if (!tabs)
        return;
    if (!m_attachmentController) {
        m_attachmentController = new WABContactAttachmentController(this);
        QWidget *view = m_attachmentController->filesAttachmentView();
        view->setObjectName(WABContactAttachmentController::tabIdentifier);
        tabs->addTab(view, platform::localizedString(QStringLiteral("File Attachments"), QStringLiteral("ABStrings")));
    }
    platform::UserDefaults::standardUserDefaults().setObject(WABContactAttachmentController::tabIdentifier,
                                                             QStringLiteral("ContactTabIdentifier"));
    tabs->setCurrentWidget(m_attachmentController->filesAttachmentView());
    const QList<WCKPersonPtr> selected = selectedObjects();
    m_attachmentController->setOwnerValue(selected.isEmpty() ? QVariant() : QVariant::fromValue(selected.first()));
}

void WABAddressBookController::updateAttachmentTab(const QList<WCKPersonPtr> &selected)
{
    if (!m_attachmentController)
        return;
    // One contact fills the tab only while it is the one shown; none or
    // several always empty it.
    const bool shown = m_contactTabView && !m_contactTabView->isHidden()
                    && m_contactTabView->currentWidget() == m_attachmentController->filesAttachmentView();
    if (selected.size() == 1 && !shown)
        return;
    m_attachmentController->setOwnerValue(selected.size() == 1 ? QVariant::fromValue(selected.first()) : QVariant());
}
