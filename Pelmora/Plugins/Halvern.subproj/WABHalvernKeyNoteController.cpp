#include "WABHalvernKeyNoteController.h"

#include "WABHalvernWindowController.h"

#include "WABQuickEditGuard.h"

#include "WBRKCalendarElement.h"
#include "WBRKEvent.h"
#include "WCLKDetailsView.h"

#include "platform/foundation/LocalizedString.h"

#include <QLabel>
#include <QPushButton>

namespace {

QString calendarString(const char *key)
{
    return platform::localizedString(QString::fromLatin1(key), QStringLiteral("WCLKStrings"));
}

} // namespace

WABHalvernKeyNoteController::WABHalvernKeyNoteController(WBRKEventManager *manager,
                                                         WABHalvernWindowController *windows, QObject *parent)
    : WCLKEventKeyNoteController(manager, parent)
    , m_windows(windows)
{
    cardOriginTextField()->setText(calendarString("Shared Event"));
    editionButton()->setToolTip(calendarString("Edit Event"));
    // Invitations of a peer's events are the peer's business.
    detailsView()->disableDialogViews();
}

void WABHalvernKeyNoteController::editSource(QObject *source)
{
    if (auto *event = qobject_cast<WBRKEvent *>(source); event && m_windows)
        m_windows->editEvent(event, eventManager());
}

bool WABHalvernKeyNoteController::isQuickEdited(QObject *element) const
{
    return m_windows && WABQuickEditGuard::isQuickEditedIn(m_windows->detailsPane(),
                                                           qobject_cast<WBRKCalendarElement *>(element));
}
