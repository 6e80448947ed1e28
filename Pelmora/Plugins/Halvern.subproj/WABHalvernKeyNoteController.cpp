#include "WABHalvernKeyNoteController.h"

#include "WABHalvernModel.h"
#include "WABHalvernWindowController.h"

#include "WABCardMetalButtons.h"
#include "WABCategoryPopUp.h"
#include "WABMetalOnOffButton.h"
#include "WABQuickEditGuard.h"
#include "WABSHCategoryPopUp.h"

#include "WBRKCalendarElement.h"
#include "WBRKEvent.h"
#include "WBRKCalendarConstants.h"
#include "WCLKDetailsView.h"
#include "WCLKDocumentProtocol.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKRowView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"

#include "platform/foundation/LocalizedString.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

QString calendarString(const char *key)
{
    return platform::localizedString(key, QStringLiteral("WCLKStrings"));
}

} // namespace

WABHalvernKeyNoteController::WABHalvernKeyNoteController(WBRKEventManager *manager,
                                                         WABHalvernWindowController *windows, QObject *parent)
    : WCLKEventKeyNoteController(manager, Deferred{}, parent)
    , m_windows(windows)
{
    // Made here, so that the buttons are this card's own.
    awakeFromNib();
    cardOriginTextField()->setText(calendarString("Shared Event"));
    // The user's own names of event types, as on the local cards.
    detailsView()->setTypeDataSource(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABCalendarCustomTypeModel")));
    // Invitations of a peer's events are the peer's business.
    detailsView()->disableDialogViews();
    // The category row shows once an event is shown.
    if (auto *row = qobject_cast<WTKRowView *>(detailsView()->rowForKey(kWBRKCategoryProperty)))
        row->setMustBeHidden(true);
    WABCategoryPopUp::connect(qobject_cast<WTKDetailsPopUpButton *>(detailsView()->viewForKey(kWBRKCategoryProperty)),
                              this, [this](const QString &id) { categoryChosen(id); },
                              [this] { categoryMenuNeedsUpdate(); });
}

void WABHalvernKeyNoteController::applyEventKind()
{
    auto *event = qobject_cast<WBRKEvent *>(displayedEvent());
    if (!event)
        return;
    WCLKDetailsView *details = detailsView();
    if (auto *row = qobject_cast<WTKRowView *>(details->rowForKey(QStringLiteral("SourceSubscribe"))))
        row->setMustBeHidden(true);
    if (auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(details->viewForKey(kWBRKCategoryProperty))) {
        popUp->setReallyEnabled(!event->isRecurrence());
        if (auto *row = qobject_cast<WTKRowView *>(details->rowForKey(kWBRKCategoryProperty))) {
            row->setAlwaysEdited(!event->isRecurrence());
            row->setMustBeHidden(false);
        }
    }
    // The status is chosen in place (it goes to the owner at once) where
    // the owner allows editing, but not on an occurrence still made by its
    // series.
    if (auto *status = qobject_cast<WTKDetailsPopUpButton *>(details->viewForKey(kWBRKStatusProperty))) {
        WCLKDocumentProtocol *delegate = document();
        const bool inPlace = !(event->isRecurrence() && !event->isIcsDetached()) && delegate && delegate->shouldEditDocument(this);
        status->setReallyEnabled(inPlace);
        if (auto *row = qobject_cast<WTKRowView *>(details->rowForKey(kWBRKStatusProperty)))
            row->setAlwaysEdited(inPlace);
    }
    categoryMenuNeedsUpdate();
    details->setEdited(false);
}

void WABHalvernKeyNoteController::categoryMenuNeedsUpdate()
{
    auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(detailsView()->viewForKey(kWBRKCategoryProperty));
    auto *event = qobject_cast<WBRKEvent *>(displayedEvent());
    WABHalvernModel *model = m_windows ? m_windows->model() : nullptr;
    if (!event || !model) {
        WABSHCategoryPopUp::fill(popUp, nullptr, {}, QString());
        return;
    }
    QString primary = event->primaryCategoryId();
    if (QObject *edited = editedEvent())
        primary = platform::valueForKey(QVariant::fromValue(edited), kWBRKPrimaryCategoryProperty).toString();
    WABSHCategoryPopUp::fill(popUp, model->categoryController(), event->categoryIds(), primary);
}

void WABHalvernKeyNoteController::categoryChosen(const QString &categoryId)
{
    auto *event = qobject_cast<WBRKEvent *>(displayedEvent());
    if (!event || categoryId.isEmpty())
        return;
    // A peer that keeps its events read-only gets no change from the card.
    WCLKDocumentProtocol *delegate = document();
    if (!isEdited() && (!delegate || !delegate->shouldEditDocument(this))) {
        categoryMenuNeedsUpdate();
        return;
    }
    markEventWithLabelActivated(categoryId);
    // While editing, the category leaves with the saved edit; otherwise the
    // event goes to its peer once the pop-up's choice is over.
    if (!isEdited())
        QTimer::singleShot(0, this, [this, guarded = QPointer<WBRKEvent>(event)] {
            if (guarded && m_windows)
                m_windows->publish({guarded.data()});
        });
    categoryMenuNeedsUpdate();
}

void WABHalvernKeyNoteController::setupEditButton()
{
    WABCardMetalButtons::Placed placed = WABCardMetalButtons::editButton(*keynoteWindow(), calendarString("Edit Event"));
    setEditionButton(placed.button.release(), placed.origin);
}

void WABHalvernKeyNoteController::setupActionsButton()
{
    WABCardMetalButtons::Placed placed = WABCardMetalButtons::actionsButton(*keynoteWindow());
    setActionButton(placed.button.release(), placed.menu, placed.origin);
}

void WABHalvernKeyNoteController::editionButtonSetState(bool editing)
{
    // The on/off button draws its own look for the state.
    if (auto *button = qobject_cast<WABMetalOnOffButton *>(editionButton()))
        button->setState(editing);
}

void WABHalvernKeyNoteController::openSourceActivated()
{
    auto *event = qobject_cast<WBRKEvent *>(displayedEvent());
    if (WBRKEvent *series = event && event->isRecurrence() ? event->event() : nullptr; series && m_windows)
        m_windows->openEvent(series, eventManager());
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
