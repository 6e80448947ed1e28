#include "WABComCenterWindowController.h"

#include "WABComCenterController.h"
#include "WABComDetailsBinding.h"
#include "WABComDetailsViewController.h"
#include "WABComEmailText.h"
#include "WABComSenderMenu.h"
#include "WABCardMetalButtons.h"
#include "WABKeynoteWindowRegistry.h"
#include "WABMetalOnOffButton.h"
#include "WABServices.h"

#include "WCMKCoreEmail.h"
#include "WCMKCoreRecord.h"
#include "WCMKDetailsView.h"
#include "WCMKEmailBodyTextRowView.h"
#include "WCMKRecordKeyNoteController.h"
#include "WABCategoryPanelController.h"
#include "WABComCategoryPopUp.h"
#include "WABComCategoryRecord.h"
#include "WABComCenterCategories.h"
#include "WABComCenterColorMessages.h"
#include "WTKDetailsPopUpButton.h"

#include "WTKIconWindow.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "WCMKComOwnerDetailsView.h"
#include "platform/ui/WindowEdited.h"

#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QGuiApplication>
#include <QScreen>

namespace {

WABComCenterWindowController *s_windowController = nullptr;

WCMKCoreRecord *recordOf(QObject *object)
{
    return qobject_cast<WCMKCoreRecord *>(object);
}

// The communication center, which says when a card may edit its record and
// stores what the card saved.
WCMKRecordKeyNoteDocumentDelegate *centerDocumentDelegate()
{
    return dynamic_cast<WCMKRecordKeyNoteDocumentDelegate *>(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABComCenterController")));
}

// A quick edit of the record in the communication center's details pane
// ends (and is saved) before the record opens in a window.
void finishQuickEditOf(const WCMKCoreRecord *record)
{
    auto *center = qobject_cast<WABComCenterController *>(
        platform::ClassRegistry::madeInstance(QStringLiteral("WABComCenterController")));
    WABComDetailsViewController *details = center ? center->comDetailsViewController() : nullptr;
    if (details && details->isQuickEditing() && details->editedOwner() == record)
        details->finishEditing();
}

} // namespace

WABComCenterWindowController *WABComCenterWindowController::sharedInstance()
{
    if (!s_windowController)
        s_windowController = new WABComCenterWindowController;
    return s_windowController;
}

void WABComCenterWindowController::resetSharedInstance()
{
    delete s_windowController;
    s_windowController = nullptr;
}

WABComCenterWindowController::WABComCenterWindowController(QObject *parent)
    : QObject(parent)
    , m_terminate([] { WABServices::send(QStringLiteral("WABMenuController"), "terminate", Q_ARG(QObject *, nullptr)); })
{
}

WABComCenterWindowController::~WABComCenterWindowController()
{
    if (s_windowController == this)
        s_windowController = nullptr;
    const auto cards = m_windows.values();
    m_windows.clear();
    for (WCMKRecordKeyNoteController *card : cards) {
        if (card->recordWindow())
            card->recordWindow()->removeEventFilter(this);
        delete card; // and its window
    }
}

QRect WABComCenterWindowController::screen() const
{
    if (m_screen.isValid())
        return m_screen;
    // Windows cascade on the screen of the main window.
    if (const QRect main = WABKeynoteWindowRegistry::mainWindowScreenGeometry(); main.isValid())
        return main;
    const QScreen *primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry() : QRect(0, 0, 1280, 800);
}

namespace {

// The one line of an e-mail of one HTML part: a click shows the message in
// the mail application, as the card's "Show Message" does.
void showInMailLine(WCMKDetailsView *view, WCMKEmailBodyTextRowView *body)
{
    auto document = std::make_unique<QTextDocument>();
    QTextCursor cursor(document.get());
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("pelmora-show-message:"));
    link.setForeground(QColor(64, 64, 64));
    cursor.insertText(WABComEmailText::showInMailText(), link);
    body->setMustBeHidden(false);
    body->setDocument(std::move(document));
    body->bodyField()->viewport()->setCursor(Qt::PointingHandCursor);
    QObject::connect(body->bodyField(), &QTextBrowser::anchorClicked, view, [view](const QUrl &url) {
        if (url.scheme() == QLatin1String("pelmora-show-message") && view->showMessageButton())
            view->showMessageButton()->click();
    });
    view->detailsView()->adjustSubviews();
}

// An e-mail's card shows its message under the rows, prepared for reading.
void showEmailBody(WCMKDetailsView *view, WCMKCoreRecord *record)
{
    auto *body = view ? qobject_cast<WCMKEmailBodyTextRowView *>(view->viewForKey(QStringLiteral("emailbody"))) : nullptr;
    if (!body)
        return;
    // As in the details pane: a message of one HTML part is offered to the
    // mail application in one line, one of HTML parts without a plain one
    // shows no text.
    // A message with an HTML part shows its plain part alone.
    const WABComEmailText::Result read = WABComEmailText::readFile(record->representedFilePath());
    if (read.ok && (read.singleHtmlPart || read.htmlOnly)) {
        if (read.singleHtmlPart)
            showInMailLine(view, body);
        return;
    }
    QString error;
    std::unique_ptr<QTextDocument> document = read.ok && read.hasHtml
                                                  ? WABComEmailText::plainDocument(read.text)
                                                  : WABComEmailText::readDocument(record->representedFilePath(), &error);
    if (!document) {
        platform::log(QStringLiteral("WABComCenterWindowController - %1").arg(error));
        return;
    }
    body->setMustBeHidden(false);
    body->setDocument(std::move(document));
    view->detailsView()->adjustSubviews();
}

// The card window as the category panel sees it: the card's record, stored
// when the panel changes its categories.
class WABComCardCategoryClient : public QObject, public WABCategoryPanelClient
{
public:
    explicit WABComCardCategoryClient(WCMKRecordKeyNoteController *card, QWidget *window)
        : QObject(window)
        , m_card(card)
    {
        setObjectName(QStringLiteral("WABComCardCategoryClient"));
    }
    QList<WABCategoryPanelRecordPtr> categoryPanelSelectedRecords() const override
    {
        QList<platform::ManagedObject *> records;
        if (m_card)
            for (WCMKCoreRecord *record : m_card->selectedObjects())
                records << record;
        return WABComCategoryRecord::recordsOf(records);
    }
    void categoryPanelDidChangeRecords() override
    {
        if (WCMKCoreRecord *record = m_card ? m_card->displayedRecord() : nullptr)
            WABComCenterCategories::storeRecords({record});
    }

private:
    QPointer<WCMKRecordKeyNoteController> m_card;
};

// The card's category pop-up: the communication categories, those of the
// record ticked, made anew as it opens. A choice makes the category the
// primary one (of the edition while the card edits), stores the record,
// shows it in the category panel and tells the mail bridge the colour of an
// e-mail.
void attachCategoryPopUp(WCMKRecordKeyNoteController *card)
{
    WTKDetailsPopUpButton *popUp = WABComCategoryPopUp::of(card->comDetailsView());
    if (!popUp)
        return;
    const QPointer<WCMKRecordKeyNoteController> guard(card);
    const QPointer<WABComCardCategoryClient> client =
        card->recordWindow() ? new WABComCardCategoryClient(card, card->recordWindow()) : nullptr;
    WABComCategoryPopUp::fill(popUp, card->displayedRecord());
    QObject::connect(popUp->menu(), &QMenu::aboutToShow, card, [guard, popUp] {
        if (guard)
            WABComCategoryPopUp::fill(popUp, guard->displayedRecord());
    });
    QObject::connect(popUp, &WTKDetailsPopUpButton::itemChosen, card, [guard, popUp, client](int index) {
        const QString categoryId = WABComCategoryPopUp::categoryIdAt(popUp, index);
        WCMKCoreRecord *record = guard ? guard->displayedRecord() : nullptr;
        if (!record || categoryId.isEmpty())
            return;
        guard->markComWithLabel(categoryId);
        WABComCenterCategories::storeRecords({record});
        if (client)
            WABCategoryPanelController::sharedInstance()->reloadWithSelectedObjectsFromResponder(client);
        WABComCenterColorMessages::post({record}, WABComCenterColorMessages::mailColorForCategory(
                                                      WABComCenterCategories::colorForCategoryId(categoryId)));
    });
}

// The browsers' metal buttons in the card's bottom bar: the on/off edit
// button, on while the card edits, and the gear pull-down of its actions.
void useMetalButtons(WCMKRecordKeyNoteController *card)
{
    WTKIconWindow *window = card->recordWindow();
    if (!window)
        return;
    WABCardMetalButtons::Placed edit = WABCardMetalButtons::editButton(
        *window, platform::localizedString(QStringLiteral("Edit Communication"), QStringLiteral("WCMKStrings")));
    const QPointer<WABMetalOnOffButton> editButton = qobject_cast<WABMetalOnOffButton *>(edit.button.get());
    card->setEditionButton(edit.button.release(), edit.origin, [editButton](bool editing) {
        if (editButton)
            editButton->setState(editing);
    });
    WABCardMetalButtons::Placed actions = WABCardMetalButtons::actionsButton(*window);
    card->setActionButton(actions.button.release(), actions.menu, actions.origin);
}

// The card shows its record's rows as the details pane does, the message
// of an e-mail under them and its category in the pop-up. Sent each time the
// card gives a record to its details view, also when a card opened for a
// record still to be made makes it at its first save.
void bindCard(WCMKRecordKeyNoteController *card, WCMKCoreRecord *record)
{
    WCMKDetailsView *view = card->comDetailsView();
    WABComDetailsBinding::bind(view, record, WABComDetailsBinding::Place::Card);
    if (qobject_cast<WCMKCoreEmail *>(record))
        showEmailBody(view, record);
    WABComCategoryPopUp::fill(WABComCategoryPopUp::of(view), record);
}

// A card of the Communications module, with its buttons, its category
// pop-up and its rows lighting up under the pointer; its rows are bound to
// each record it shows.
WCMKRecordKeyNoteController *makeCard()
{
    auto *card = new WCMKRecordKeyNoteController;
    useMetalButtons(card);
    attachCategoryPopUp(card);
    WABComSenderMenu::attach(card->comDetailsView());
    QObject::connect(card, &WCMKRecordKeyNoteController::displayedRecordShown, card,
                     [card](WCMKCoreRecord *record) { bindCard(card, record); });
    // Mouse moves anywhere over the window light up the inspector's row
    // under the pointer.
    if (WTKIconWindow *window = card->recordWindow())
        window->setTrackingDetailsView(card->comDetailsView()->detailsView());
    return card;
}

} // namespace

WCMKRecordKeyNoteController *WABComCenterWindowController::open(WCMKCoreRecord *record, bool edit, bool documentEdited)
{
    if (!record || record->uniqueId().isEmpty())
        return nullptr;
    finishQuickEditOf(record);
    WCMKRecordKeyNoteController *card = m_windows.value(record->uniqueId());
    if (!card) {
        card = makeCard();
        card->setDisplayedRecord(record);
        track(card, record->uniqueId());
    }
    const bool editable = record->isEditable();
    if (edit && editable && !card->isEdited() && card->canEdit())
        card->editRecord();
    if (QWidget *window = card->recordWindow())
        platform::setWindowEdited(window, documentEdited && editable);
    bringForward(card);
    return card;
}

void WABComCenterWindowController::track(WCMKRecordKeyNoteController *card, const QString &uniqueId)
{
    card->setDocumentDelegate(centerDocumentDelegate());
    // The card's rows light up under the mouse.
    card->comDetailsView()->detailsView()->unlockTracking();
    if (QWidget *window = card->recordWindow()) {
        window->move(m_cascade.nextOrigin(screen(), window->size()));
        window->installEventFilter(this);
    }
    // Keeping an edited window open at its save prompt calls off the quit
    // that asked it to close: later closes of communication windows then
    // quit nothing.
    connect(card, &WCMKRecordKeyNoteController::closeCancelled, this, [this] {
        if (m_mustCloseAllWindow)
            quitWasCancelled();
    });
    m_windows.insert(uniqueId, card);
}

void WABComCenterWindowController::bringForward(WCMKRecordKeyNoteController *card)
{
    QWidget *window = card->recordWindow();
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
    // A card that only shows its record leaves no field with the keyboard
    // focus: the window itself takes the keys.
    if (!card->isEdited())
        window->setFocus(Qt::OtherFocusReason);
}

QList<QObject *> WABComCenterWindowController::openInSeparateWindow(const QList<QObject *> &records)
{
    QList<QObject *> cards;
    for (QObject *object : records) {
        if (WCMKRecordKeyNoteController *card = open(recordOf(object), false, false))
            cards << card;
    }
    return cards;
}

QList<QObject *> WABComCenterWindowController::editInSeparateWindow(const QList<QObject *> &records)
{
    QList<QObject *> cards;
    for (QObject *object : records) {
        if (WCMKRecordKeyNoteController *card = editInSeparateWindow(recordOf(object), false))
            cards << card;
    }
    return cards;
}

WCMKRecordKeyNoteController *WABComCenterWindowController::editInSeparateWindow(WCMKCoreRecord *record, bool documentEdited)
{
    if (!record || qobject_cast<WCMKCoreEmail *>(record))
        return nullptr;
    return open(record, true, documentEdited);
}

QObject *WABComCenterWindowController::createInSeparateWindow(const QString &uniqueId, const QString &entity,
                                                              const QStringList &people)
{
    // E-mails come from the mail client: none is made here.
    if (uniqueId.isEmpty() || entity.isEmpty() || entity == QLatin1String("Email"))
        return nullptr;
    // A card already open for that id comes forward, in edition.
    WCMKRecordKeyNoteController *card = m_windows.value(uniqueId);
    if (!card) {
        card = makeCard();
        card->setDisplayedRecord(nullptr);
        card->setDisplayedRecordEntity(entity);
        card->setForcedUniqueId(uniqueId);
        card->setInitialPeople(people);
        track(card, uniqueId);
    }
    bringForward(card);
    if (!card->isEdited() && card->canEdit())
        card->editRecord();
    return card;
}

QObject *WABComCenterWindowController::windowControllerForRecord(QObject *object) const
{
    const WCMKCoreRecord *record = recordOf(object);
    return record ? m_windows.value(record->uniqueId()) : nullptr;
}

bool WABComCenterWindowController::isRecordEdited(QObject *object) const
{
    const auto *card = qobject_cast<WCMKRecordKeyNoteController *>(windowControllerForRecord(object));
    return card && card->isEdited();
}

void WABComCenterWindowController::closeWindowForRecord(QObject *object)
{
    if (auto *card = qobject_cast<WCMKRecordKeyNoteController *>(windowControllerForRecord(object)); card && card->recordWindow())
        card->recordWindow()->close();
}

void WABComCenterWindowController::forceClosingWindowForRecord(QObject *object)
{
    auto *card = qobject_cast<WCMKRecordKeyNoteController *>(windowControllerForRecord(object));
    if (!card || !card->recordWindow())
        return;
    platform::setWindowEdited(card->recordWindow(), false);
    QWidget *window = card->recordWindow();
    // The record is going: its card lets go of it and closes without asking.
    const QString key = m_windows.key(card);
    WABComDetailsBinding::unbind(card->comDetailsView());
    card->setDisplayedRecord(nullptr);
    window->close();
    if (m_windows.contains(key))
        windowWillClose(window);
}

void WABComCenterWindowController::forceClosingWindowsForRecords(const QList<QObject *> &records)
{
    for (auto it = records.crbegin(); it != records.crend(); ++it)
        forceClosingWindowForRecord(*it);
}

void WABComCenterWindowController::forceClosingAllWindows()
{
    const auto cards = m_windows.values();
    for (WCMKRecordKeyNoteController *card : cards) {
        if (QWidget *window = card->recordWindow()) {
            platform::setWindowEdited(window, false);
            WABComDetailsBinding::unbind(card->comDetailsView());
            card->setDisplayedRecord(nullptr);
            window->close();
            if (m_windows.values().contains(card))
                windowWillClose(window);
        }
    }
}

bool WABComCenterWindowController::closeAllWindows()
{
    const auto cards = m_windows.values();
    for (WCMKRecordKeyNoteController *card : cards) {
        if (card->isEdited() || card->isDocumentEdited())
            return false;
        if (card->recordWindow())
            card->recordWindow()->close();
    }
    return true;
}

void WABComCenterWindowController::closeAllEditedWindows()
{
    m_mustCloseAllWindow = true;
    const auto cards = m_windows.values();
    for (WCMKRecordKeyNoteController *card : cards) {
        if ((card->isEdited() || card->isDocumentEdited()) && card->recordWindow())
            card->recordWindow()->close();
    }
}

void WABComCenterWindowController::quitWasCancelled()
{
    m_mustCloseAllWindow = false;
}

bool WABComCenterWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // A card window that hides has closed (its card let it).
    if (event->type() == QEvent::Hide && !static_cast<QWidget *>(watched)->isVisible())
        windowWillClose(watched);
    return QObject::eventFilter(watched, event);
}

void WABComCenterWindowController::windowWillClose(QObject *window)
{
    window->removeEventFilter(this);
    WCMKRecordKeyNoteController *closed = nullptr;
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        if (it.value()->recordWindow() == window) {
            closed = it.value();
            it = m_windows.erase(it);
        } else {
            ++it;
        }
    }
    if (closed)
        closed->deleteLater();
    if (!m_mustCloseAllWindow)
        return;
    // Waiting on edited windows for a quit: once the last one has closed, quit again.
    for (WCMKRecordKeyNoteController *card : std::as_const(m_windows)) {
        if (card->isEdited() || card->isDocumentEdited())
            return;
    }
    if (m_terminate)
        m_terminate();
}
