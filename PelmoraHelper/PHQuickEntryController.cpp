#include "PHQuickEntryController.h"

#include "PHQuickEntryPanel.h"
#include "PHQuickEntryPayload.h"

#include "PHStrings.h"
#include "platform/ui/Alert.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QUuid>

PHQuickEntryController::PHQuickEntryController(PHQuickEntryDelivery &delivery, QObject *parent)
    : QObject(parent)
    , m_delivery(delivery)
{
}

PHQuickEntryController::~PHQuickEntryController() = default;

PHQuickEntryPanel *PHQuickEntryController::panel()
{
    if (!m_panel) {
        m_panel = std::make_unique<PHQuickEntryPanel>();
        connect(m_panel.get(), &PHQuickEntryPanel::confirmed, this, [this](bool followUp) { confirm(followUp); });
        connect(m_panel.get(), &PHQuickEntryPanel::cancelled, this, &PHQuickEntryController::cancel);
        if (QScreen *screen = QGuiApplication::primaryScreen())
            m_panel->move(screen->availableGeometry().center() - m_panel->rect().center());
    }
    return m_panel.get();
}

void PHQuickEntryController::showQuickEntryPanel()
{
    PHQuickEntryPanel *shown = panel();
    shown->setFollowUpTag(m_followUpTag ? m_followUpTag() : 0);
    if (!shown->isVisible()) {
        if (m_categories)
            shown->setCategories(m_categories());
        shown->reset();
    }
    shown->show();
    shown->raise();
    shown->activateWindow();
    shown->titleField()->setFocus();
    Q_EMIT panelShown();
}

void PHQuickEntryController::cancel()
{
    if (!m_panel)
        return;
    m_panel->reset();
    m_panel->hide();
}

PHQuickEntryDelivery::Outcome PHQuickEntryController::confirm(bool followUp)
{
    PHQuickEntryPanel *shown = panel();
    const PHQuickEntry entry = shown->entry();
    if (entry.title.isEmpty())
        return PHQuickEntryDelivery::Outcome::Refused;
    const QString ics = PHQuickEntryPayload::icsForTask(
        entry, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), QDateTime::currentDateTime());
    QString why;
    const PHQuickEntryDelivery::Outcome outcome = m_delivery.deliver({ics, entry.primaryCategoryId}, &why);
    if (outcome == PHQuickEntryDelivery::Outcome::Refused) {
        // The panel keeps what was typed so that nothing is lost.
        platform::AlertRequest request;
        request.messageText = PHLocalized("A Task Error Occured!");
        request.informativeText = why;
        platform::Alert::run(request, shown);
        return outcome;
    }
    shown->reset();
    Q_EMIT taskEntered(outcome);
    if (followUp) {
        shown->showSuccess(entry.title);
        return outcome;
    }
    shown->hide();
    return outcome;
}
