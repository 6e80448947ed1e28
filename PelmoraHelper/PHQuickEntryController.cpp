#include "PHQuickEntryController.h"

#include "PHQuickEntryPanel.h"
#include "PHQuickEntryPayload.h"

#include "PHDebugLog.h"
#include "PHStrings.h"
#include "WTKWindowAdditions.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/WindowFrame.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QUuid>

PHQuickEntryController::PHQuickEntryController(PHQuickEntryDelivery &delivery, QObject *parent)
    : QObject(parent)
    , m_delivery(delivery)
{
}

PHQuickEntryController::~PHQuickEntryController() = default;

QString PHQuickEntryController::frameKey()
{
    return platform::windowFrameKey(QStringLiteral("PHQuickTaskPanelSuperFlip"));
}

PHQuickEntryPanel *PHQuickEntryController::panel()
{
    if (!m_panel) {
        m_panel = std::make_unique<PHQuickEntryPanel>();
        connect(m_panel.get(), &PHQuickEntryPanel::confirmed, this, [this](bool followUp) { confirm(followUp); });
        connect(m_panel.get(), &PHQuickEntryPanel::cancelled, this, &PHQuickEntryController::cancel);
        m_panel->setGeometry(savedFrame());
        m_panel->installEventFilter(this);
        // Once it has zoomed in, and again a moment later (the window
        // manager may still be placing it), the panel comes to the front
        // with the title taking the keys.
        connect(m_panel.get(), &PHQuickEntryPanel::zoomedIn, this, [this] {
            m_panel->titleField()->setFocus();
            QTimer::singleShot(200, m_panel.get(), [panel = m_panel.get()] {
                if (!panel->isVisible())
                    return;
                panel->raise();
                panel->activateWindow();
                panel->titleField()->setFocus();
            });
        });
    }
    return m_panel.get();
}

QRect PHQuickEntryController::savedFrame() const
{
    QRect frame(QPoint(0, 0), m_panel->size());
    if (m_defaults) {
        if (const std::optional<QRect> stored = platform::windowFrameFromString(m_defaults->stringForKey(frameKey())))
            frame.moveTopLeft(stored->topLeft());
    }
    // A frame never kept (or kept at the zero point) is centred, its middle
    // on the middle of the whole screen.
    if (frame.topLeft() == QPoint(0, 0)) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            frame.moveTopLeft(WTKWindowAdditions::reallyCenteredOrigin(*screen, frame));
    }
    return frame;
}

bool PHQuickEntryController::eventFilter(QObject *watched, QEvent *event)
{
    // The panel's frame is kept whenever it is moved or put away, but not
    // the frames it passes through as it zooms in.
    const bool movedOrPutAway =
        (event->type() == QEvent::Move && m_panel && m_panel->isVisible()) || event->type() == QEvent::Hide;
    if (m_defaults && m_panel && watched == m_panel.get() && movedOrPutAway && !m_panel->isZooming())
        m_defaults->setObject(platform::windowFrameString(m_panel->geometry()), frameKey());
    return QObject::eventFilter(watched, event);
}

void PHQuickEntryController::showQuickEntryPanel()
{
    PHQuickEntryPanel *shown = panel();
    shown->setFollowUpTag(m_followUpTag ? m_followUpTag() : 0);
    if (m_defaults)
        shown->setWeekStartsOn(m_defaults->integerForKey(QStringLiteral("3_FirstDay")));
    if (shown->isVisible()) {
        shown->raise();
        shown->activateWindow();
        shown->titleField()->setFocus();
    } else {
        if (m_categories)
            shown->setCategories(m_categories());
        shown->reset();
        shown->turnToEntry(false);
        shown->zoomIn(savedFrame(), m_animated);
    }
    const QRect frame = shown->geometry();
    const QScreen *screen = shown->screen();
    PHDebugLog(QStringLiteral("Task Quick Entry: Quick Entry Panel:%1 displayed at frame:%2 on screen:%3")
                   .arg(shown->windowTitle(),
                        QStringLiteral("{{%1, %2}, {%3, %4}}")
                            .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()),
                        screen ? screen->name() : QString()));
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
    // Without the stores the task is built for Pelmora (or kept for later),
    // not saved by the helper.
    const bool broadcasting = !m_delivery.hasInserter();
    const PHQuickEntryDelivery::Outcome outcome = m_delivery.deliver({ics, entry.primaryCategoryId}, &why);
    if (outcome != PHQuickEntryDelivery::Outcome::Refused)
        PHDebugLog(QStringLiteral("QuickEntry: a new task quick entry was saved %1:%2")
                       .arg(broadcasting ? QStringLiteral("IN MEMORY") : QStringLiteral("TO DISK"), entry.title));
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
        // The panel stays for the next entry, on its entry face.
        shown->showSuccess(entry.title);
        if (shown->isNoteFaceShown())
            shown->turnToEntry(m_animated);
        return outcome;
    }
    shown->hide();
    return outcome;
}
