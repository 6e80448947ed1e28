#include "WCMKRecordKeyNoteController.h"

#include "WCMKCalendarRecords.h"
#include "WCMKCardRules.h"
#include "WCMKConstants.h"
#include "WCMKCoreRecord.h"
#include "WCMKDetailsView.h"
#include "WCMKEditionControllers.h"
#include "WCMKEntityName_p.h"
#include "platform/ui/FileActions.h"
#include "WCMKRecordManager.h"
#include "WFKImageAdditions.h"
#include "WTKBorderView.h"
#include "WTKButtonCellBase.h"
#include "WTKComboBoxCell.h"
#include "WTKDetailsView.h"
#include "WTKScrollView.h"
#include "WTKIconBars.h"
#include "WTKIconWindow.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ResponderChain.h"
#include "platform/ui/WindowEdited.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

const QString WCMKRecordKeyNoteController::kDontWarnAgainKey =
    QStringLiteral("WCMKRecordKeynoteController_DontWarnAgain");

namespace {

constexpr int kBottomBar = 26;

// The kind icon of the title bar: the application's picture of that name,
// or, when it registered none, a rounded badge with the kind's letter.
QImage kindIcon(const QString &iconName)
{
    if (iconName.isEmpty())
        return {};
    if (const QImage named = WFKImageAdditions::namedImage(iconName); !named.isNull())
        return named;
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 120, 190));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, iconName.mid(9, 1));
    return image;
}

QString format1(const QString &key, const QString &value)
{
    return WCMKLocalized(key).replace(QLatin1String("%@"), value);
}

// Closes every open toolkit combo-box list: anybody may ask by posting the
// lists' own will-pop-up notification with no sender.
void closeComboBoxLists()
{
    platform::NotificationCenter::defaultCenter().postNotification(WTKComboBoxCell::willPopUpNotification, nullptr);
}

} // namespace

WCMKRecordKeyNoteController::WCMKRecordKeyNoteController(QObject *parent)
    : QObject(parent)
{
    m_window = new WTKIconWindow(QRect(0, 0, 400, 400));
    m_window->setAttribute(Qt::WA_DeleteOnClose);
    m_window->setMinimumSize(400, 400);
    m_window->resize(400, 400);
    m_window->installEventFilter(this);
    // The content holds the details view (or the edition view) above the
    // bottom bar, where the kind label and the buttons sit.
    m_content = new QWidget;
    m_window->setContentView(m_content);
    m_content->installEventFilter(this);
    m_details = new WCMKDetailsView(QSize(400, 400 - kBottomBar), m_content);
    m_details->setDelegate(this);
    QWidget *bar = m_window->bottomView();
    m_kindLabel = new QLabel(bar);
    m_kindLabel->setGeometry(5, 2, 290, 21);
    // The toolkit's 11-point system font, as the window's other small texts.
    m_kindLabel->setFont(WTKButtonCellBase::systemFont(11));
    auto *edition = new QPushButton(bar);
    edition->setCheckable(true);
    edition->setToolTip(WCMKLocalized(QStringLiteral("Edit Communication")));
    edition->setText(QStringLiteral("✎"));
    edition->resize(25, 19);
    m_editionButton = edition;
    m_showEditionState = [edition](bool editing) { edition->setChecked(editing); };
    connect(edition, &QPushButton::clicked, this, [this] {
        // The button's own toggle is replaced by the edition's state.
        m_showEditionState(m_isEditing);
        editionButtonActivated();
    });
    auto *actions = new QToolButton(bar);
    actions->setPopupMode(QToolButton::InstantPopup);
    actions->setText(QStringLiteral("⚙"));
    actions->resize(30, 19);
    m_actionButton = actions;
    m_menu = new QMenu(m_window);
    m_menu->addAction(WCMKLocalized(QStringLiteral("Create Task")), this, [this] { createTaskActivated(); });
    m_menu->addAction(WCMKLocalized(QStringLiteral("Create Event")), this, [this] { createEventActivated(); });
    m_menu->addSeparator();
    m_menu->addAction(WCMKLocalized(QStringLiteral("Print Record...")), this, [this] { printButtonActivated(); });
    actions->setMenu(m_menu);
    placeSubviews();
    platform::ResponderChain::setWindowController(m_window, this);
}

void WCMKRecordKeyNoteController::showMessageActivated(QObject *sender)
{
    openInMailButtonActivated(sender);
}

void WCMKRecordKeyNoteController::openInMailButtonActivated(QObject *)
{
    if (!m_record)
        return;
    // The manager tells the user itself when the message cannot be opened.
    if (WCMKRecordManagerProtocol *manager = m_record->kindManager())
        manager->openRecord(m_record);
    if ((QGuiApplication::keyboardModifiers() & Qt::AltModifier) && m_window)
        m_window->close();
}

void WCMKRecordKeyNoteController::revealAttachmentsInFinder(QObject *sender)
{
    if (const auto *item = qobject_cast<const QAction *>(sender))
        revealAttachment(item->data().toString());
}

void WCMKRecordKeyNoteController::setEditionButton(QAbstractButton *button, const QPoint &origin,
                                                   std::function<void(bool editing)> showState)
{
    if (!button || button == m_editionButton || !showState)
        return;
    const bool enabled = m_editionButton->isEnabled();
    delete m_editionButton;
    m_editionButton = button;
    m_showEditionState = std::move(showState);
    button->setParent(m_window->bottomView());
    button->setEnabled(enabled);
    m_editionPlace = QPoint(m_content->width() - origin.x(), origin.y());
    connect(button, &QAbstractButton::clicked, this, [this] { editionButtonActivated(); });
    m_showEditionState(m_isEditing);
    button->show();
    placeSubviews();
}

void WCMKRecordKeyNoteController::setActionButton(QAbstractButton *button, QMenu *menu, const QPoint &origin)
{
    if (!button || !menu || button == m_actionButton)
        return;
    // The card's items move to the new menu, after what it holds (a
    // pull-down's hidden title item).
    for (QAction *item : m_menu->actions()) {
        item->setParent(menu);
        menu->addAction(item);
    }
    delete m_menu;
    m_menu = menu;
    delete m_actionButton;
    m_actionButton = button;
    button->setParent(m_window->bottomView());
    m_actionPlace = QPoint(m_content->width() - origin.x(), origin.y());
    button->show();
    placeSubviews();
}

void WCMKRecordKeyNoteController::placeSubviews()
{
    const int W = m_content->width();
    m_details->setGeometry(0, 0, W, qMax(0, m_content->height() - kBottomBar));
    if (m_editionView)
        m_editionView->move(0, 0);
    m_actionButton->move(W - m_actionPlace.x(), m_actionPlace.y());
    m_editionButton->move(W - m_editionPlace.x(), m_editionPlace.y());
}

WCMKRecordKeyNoteController::~WCMKRecordKeyNoteController()
{
    delete m_editionController;
    if (m_window) {
        m_window->removeEventFilter(this);
        delete m_window;
    }
}

void WCMKRecordKeyNoteController::setDisplayedRecord(WCMKCoreRecord *record)
{
    m_kindLabel->clear();
    m_details->setObject(nullptr);
    if (!record)
        return;
    disconnect(m_titleFollowsSubject);
    m_record = record;
    const QString entity = WCMKEntityName(record);
    m_window->setIcon(kindIcon(WCMKCardRules::iconNameForEntity(entity)));
    m_details->setObject(record);
    // The title follows the subject while the record is shown.
    showSubjectAsTitle();
    m_titleFollowsSubject = connect(record, &platform::ManagedObject::valueChanged, this,
                                    [this](const QString &key) {
                                        if (key == QLatin1String("subject"))
                                            showSubjectAsTitle();
                                    });
    m_kindLabel->setText(WCMKLocalized(entity));
    editButtonSetEnabled(record->isEditable());
    m_details->setEdited(false);
    // A window shown again for another record starts at its top.
    if (m_details->scrollView())
        m_details->scrollView()->verticalScrollBar()->setValue(0);
    Q_EMIT displayedRecordShown(record);
}

void WCMKRecordKeyNoteController::showSubjectAsTitle()
{
    if (!m_record || !m_window)
        return;
    // The placeholder of the modified mark stays where the title had it.
    const QString subject = m_record->subject();
    platform::setWindowTitleKeepingEditedMark(m_window,
                                              subject.isEmpty() ? WCMKLocalized(QStringLiteral("No Subject")) : subject);
}

void WCMKRecordKeyNoteController::showLoadingPanel(const QRect &over)
{
    if (!m_loadingPanel)
        m_loadingPanel = WTKIconWindow::makeLoadingPanel(m_content, WCMKLocalized(QStringLiteral("Loading...")));
    m_loadingPanel->setGeometry(over);
    m_loadingPanel->show();
    m_loadingPanel->raise();
}

void WCMKRecordKeyNoteController::setDisplayedRecordEntity(const QString &entity)
{
    m_entity = entity;
    if (!m_record) {
        m_window->setIcon(kindIcon(WCMKCardRules::iconNameForEntity(entity)));
        m_window->setWindowTitle(WCMKLocalized(QStringLiteral("No Title")));
    }
    m_kindLabel->setText(WCMKLocalized(entity));
}

void WCMKRecordKeyNoteController::loadFromRecord(WCMKCoreRecord *record)
{
    if (m_editionController)
        QMetaObject::invokeMethod(m_editionController, "loadEditionViewWithRecord", Q_ARG(QObject *, record));
}

QList<WCMKCoreRecord *> WCMKRecordKeyNoteController::selectedObjects() const
{
    return m_record ? QList<WCMKCoreRecord *>{m_record.data()} : QList<WCMKCoreRecord *>{};
}

void WCMKRecordKeyNoteController::editButtonSetEnabled(bool enabled)
{
    m_editionButton->setEnabled(enabled);
}

QObject *WCMKRecordKeyNoteController::editedRecord() const
{
    QObject *record = nullptr;
    if (m_editionController)
        QMetaObject::invokeMethod(m_editionController, "editedRecord", Q_RETURN_ARG(QObject *, record));
    return record;
}

void WCMKRecordKeyNoteController::setEditedRecord(QObject *record)
{
    if (m_editionController)
        QMetaObject::invokeMethod(m_editionController, "setEditedRecord", Q_ARG(QObject *, record));
}

bool WCMKRecordKeyNoteController::delegateAllowsEdition() const
{
    return m_documentDelegate
           && m_documentDelegate->shouldEditDocument(const_cast<WCMKRecordKeyNoteController *>(this));
}

bool WCMKRecordKeyNoteController::canEdit() const
{
    return (!m_record || m_record->isEditable()) && !m_isEditing && delegateAllowsEdition();
}

bool WCMKRecordKeyNoteController::validateAction(WCMKCardRules::CardAction action) const
{
    const bool editable = !m_record || m_record->isEditable();
    const bool allowed = action != WCMKCardRules::CardAction::Edit || delegateAllowsEdition();
    return WCMKCardRules::isActionEnabled(action, editable, m_isEditing, allowed);
}

void WCMKRecordKeyNoteController::markComWithLabel(const QString &categoryId)
{
    if (categoryId.isEmpty())
        return;
    if (m_isEditing && m_editionController
        && m_editionController->metaObject()->indexOfMethod("pickCategory(QString)") >= 0) {
        QMetaObject::invokeMethod(m_editionController, "pickCategory", Q_ARG(QString, categoryId));
        return;
    }
    if (m_record)
        m_record->setPrimaryCategoryId(categoryId);
}

bool WCMKRecordKeyNoteController::isLabelMarked(const QString &categoryId) const
{
    return m_record && m_record->categoryIds().contains(categoryId);
}

QObject *WCMKRecordKeyNoteController::createTaskActivated(const QDateTime &now)
{
    // A record not yet made has nothing to link to.
    if (!m_record || m_record->isInserted())
        return nullptr;
    const QString summary = WCMKLocalized(WCMKCardRules::taskSummaryKey(WCMKEntityName(m_record)));
    return WCMKCalendarRecords::createTask({m_record.data()}, summary, now.isValid() ? now : WCMKCalendarRecords::now());
}

QObject *WCMKRecordKeyNoteController::createEventActivated(const QDateTime &now)
{
    if (!m_record || m_record->isInserted())
        return nullptr;
    const QString summary = WCMKLocalized(WCMKCardRules::eventSummaryKey(WCMKEntityName(m_record)));
    const auto [start, end] = WCMKCardRules::eventSpanFrom(now.isValid() ? now : WCMKCalendarRecords::now());
    return WCMKCalendarRecords::createEvent({m_record.data()}, summary, start, end);
}

QObject *WCMKRecordKeyNoteController::printButtonActivated()
{
    QObject *launcher = platform::ClassRegistry::sharedInstance(QStringLiteral("WABComPrintController"));
    if (!launcher || !m_record || m_record->isInserted())
        return nullptr;
    QObject *window = nullptr;
    QMetaObject::invokeMethod(launcher, "printRecords", Qt::DirectConnection, Q_RETURN_ARG(QObject *, window),
                              Q_ARG(QObjectList, QObjectList{m_record.data()}), Q_ARG(QWidget *, m_window.data()));
    return window;
}

bool WCMKRecordKeyNoteController::revealAttachment(const QString &path) const
{
    return !path.isEmpty() && platform::FileActions::revealFile(path);
}

bool WCMKRecordKeyNoteController::isDocumentEdited() const
{
    return m_window && m_window->isWindowModified();
}

void WCMKRecordKeyNoteController::setWindowEdited(bool flag)
{
    // The title carries the placeholder Qt needs to show the modified mark.
    platform::setWindowEdited(m_window, flag);
    m_window->update(); // the drawn title bar shows the mark
}

void WCMKRecordKeyNoteController::editionButtonSetState(bool pressed)
{
    m_showEditionState(pressed);
}

void WCMKRecordKeyNoteController::editionButtonActivated()
{
    if (m_isEditing)
        leaveEdition();
    else
        enterEdition();
}

void WCMKRecordKeyNoteController::editRecord()
{
    editionButtonActivated();
    editionButtonSetState(m_isEditing);
}

void WCMKRecordKeyNoteController::saveDocument()
{
    if (m_isEditing)
        editionButtonActivated();
    editionButtonSetState(m_isEditing);
}

void WCMKRecordKeyNoteController::edit(QObject *)
{
    editRecord();
}

void WCMKRecordKeyNoteController::print(QObject *)
{
    printButtonActivated();
}

namespace {

// The category of a category item: its represented object (a category, or
// its unique id), or that of a pop-up's selected item.
QString categoryOfSender(QObject *sender)
{
    QVariant represented;
    if (const auto *item = qobject_cast<const QAction *>(sender))
        represented = item->data();
    else if (const auto *popUp = qobject_cast<const QComboBox *>(sender))
        represented = popUp->currentData();
    if (represented.typeId() == QMetaType::QString)
        return represented.toString();
    return platform::valueForKey(represented, QStringLiteral("uniqueId")).toString();
}

} // namespace

void WCMKRecordKeyNoteController::markComWithLabelActivated(QObject *sender)
{
    markComWithLabel(categoryOfSender(sender));
}

bool WCMKRecordKeyNoteController::validateMenuItem(QAction *item)
{
    using WCMKCardRules::CardAction;
    const QByteArray selector = platform::ResponderChain::selectorOfAction(item);
    if (selector == "saveDocument:")
        return validateAction(CardAction::Save);
    if (selector == "quickEdit:")
        return validateAction(CardAction::QuickEdit);
    if (selector == "edit:" || selector == "editRecord:")
        return validateAction(CardAction::Edit);
    if (selector == "markComWithLabelActivated:") {
        // Ticks the displayed record's categories; never unticks.
        if (isLabelMarked(categoryOfSender(item))) {
            item->setCheckable(true);
            item->setChecked(true);
        }
        return validateAction(CardAction::MarkWithLabel);
    }
    return validateAction(CardAction::Other);
}

void WCMKRecordKeyNoteController::enterEdition()
{
    if (!delegateAllowsEdition())
        return;
    if (m_record && !m_record->isEditable())
        return;
    QObject *controller = WCMKEditionControllers::create(QStringLiteral("WCMKRecordEditionController"));
    if (!controller)
        return;
    editionButtonSetState(true);
    m_isEditing = true;
    m_oldFrame = m_window->geometry();
    delete m_editionController;
    m_editionController = controller;
    QMetaObject::invokeMethod(controller, "setEditedRecordEntity", Q_ARG(QString, m_entity));
    QMetaObject::invokeMethod(controller, "setEditedRecord", Q_ARG(QObject *, m_record.data()));
    if (!m_record && !m_initialPeople.isEmpty()
        && controller->metaObject()->indexOfMethod("setInitialPeople(QStringList)") >= 0)
        QMetaObject::invokeMethod(controller, "setInitialPeople", Q_ARG(QStringList, m_initialPeople));
    if (m_documentDelegate)
        m_documentDelegate->willEditDocument(this);
    QMetaObject::invokeMethod(controller, "editRecord", Q_ARG(QObject *, m_record.data()));
    m_kindLabel->setText(m_record
            ? format1(QStringLiteral("%@ Edition"), WCMKLocalized(WCMKEntityName(m_record)))
            : format1(QStringLiteral("New %@"), WCMKLocalized(m_entity)));
    QWidget *view = nullptr;
    QMetaObject::invokeMethod(controller, "recordEditionView", Q_RETURN_ARG(QWidget *, view));
    m_editionView = view;
    if (view) {
        // The window takes the edition view's size plus the bottom bar, its
        // top edge kept.
        const QSize E = view->size();
        const int H = int(m_window->topHeight()) + E.height() + m_kindLabel->height() + 5;
        QRect frame = m_window->geometry();
        frame.setTop(frame.top());
        frame.setSize(QSize(E.width(), H));
        // "Loading..." holds the details' place while the window grows;
        // then the edition view takes it.
        showLoadingPanel(m_details->geometry());
        m_details->hide();
        m_window->setMinimumSize(0, 0);
        const QPointer<QWidget> edition(view);
        const QPointer<QObject> editing(controller);
        m_window->setFrameAnimated(frame, [this, frame, edition, editing] {
            if (!m_isEditing || !edition || !editing || m_editionController != editing)
                return;
            m_window->setFixedSize(frame.size());
            m_loadingPanel->hide();
            edition->setParent(m_content);
            edition->move(0, 0);
            edition->show();
            placeSubviews();
            QMetaObject::invokeMethod(editing, "activateFirstResponder");
        });
    }
    // Any change the user makes marks the window as holding edits.
    if (controller->metaObject()->indexOfSignal("documentEdited()") >= 0)
        connect(controller, SIGNAL(documentEdited()), this, SLOT(markDocumentEdited()));
    setWindowEdited(false);
    if (!view)
        QMetaObject::invokeMethod(controller, "activateFirstResponder");
}

void WCMKRecordKeyNoteController::markDocumentEdited()
{
    setWindowEdited(true);
}

bool WCMKRecordKeyNoteController::saveEditionToRecord()
{
    // The edition controller may refuse what the form holds (it tells the
    // user why): nothing is written and the edit stays open.
    if (m_editionController->metaObject()->indexOfMethod("validateEdition()") >= 0) {
        bool valid = true;
        QMetaObject::invokeMethod(m_editionController, "validateEdition", Q_RETURN_ARG(bool, valid));
        if (!valid)
            return false;
    }
    if (!m_record) {
        auto *context = WCMKRecordManager::sharedInstance()->managedObjectContext();
        auto *created = qobject_cast<WCMKCoreRecord *>(context->insertNewObjectForEntityForName(m_entity));
        if (!created)
            return false;
        setDisplayedRecord(created);
    }
    if (!m_forcedUniqueId.isEmpty())
        m_record->setUniqueId(m_forcedUniqueId);
    QMetaObject::invokeMethod(m_editionController, "saveToRecord", Q_ARG(QObject *, m_record.data()));
    // The delegate reads what to store from editedRecord().
    setEditedRecord(m_record);
    if (m_documentDelegate)
        m_documentDelegate->saveDocument(this);
    setEditedRecord(nullptr);
    return true;
}

void WCMKRecordKeyNoteController::leaveEdition()
{
    closeComboBoxLists();
    const bool edited = isDocumentEdited();
    if (edited && m_editionController && !saveEditionToRecord()) {
        m_closing = false;
        editionButtonSetState(true);
        return;
    }
    if (!edited && !m_record && !m_closing)
        // A new record left empty: nothing to keep.
        QTimer::singleShot(0, m_window, &QWidget::close);
    editionButtonSetState(false);
    // "Loading..." holds the edition view's place while the window goes
    // back to its size; then the details come back.
    if (m_editionView) {
        showLoadingPanel(m_editionView->geometry());
        m_editionView->hide();
        m_editionView->setParent(nullptr);
    }
    m_window->setMinimumSize(0, 0);
    m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_window->setFrameAnimated(QRect(m_window->geometry().topLeft(), m_oldFrame.size()), [this] {
        if (m_isEditing)
            return;
        m_window->setMinimumSize(400, 400);
        if (m_loadingPanel)
            m_loadingPanel->hide();
        m_details->show();
        placeSubviews();
    });
    if (m_record)
        setDisplayedRecord(m_record);
    setWindowEdited(false);
    m_isEditing = false;
}

bool WCMKRecordKeyNoteController::windowShouldClose()
{
    using WCMKCardRules::CloseAction;
    const bool dontWarn = platform::UserDefaults::standardUserDefaults().boolForKey(kDontWarnAgainKey);
    switch (WCMKCardRules::closeAction(isDocumentEdited(), dontWarn)) {
    case CloseAction::Close:
        return true;
    case CloseAction::SaveAndClose:
        // Leaving edition saves the edits once.
        m_closing = true;
        saveDocument();
        // A refused save keeps the window and its edits.
        if (m_isEditing)
            Q_EMIT closeCancelled();
        return !m_isEditing;
    case CloseAction::Ask:
        break;
    }
    platform::AlertRequest request;
    request.messageText = WCMKLocalized(QStringLiteral("Do you want to save the changes you made to the communication?"));
    request.informativeText = WCMKLocalized(QStringLiteral("Your changes will be lost if you don't save them."));
    request.buttons = {WCMKLocalized(QStringLiteral("Save")), WCMKLocalized(QStringLiteral("Don't Save")),
                       WCMKLocalized(QStringLiteral("Cancel"))};
    request.suppressionText = WCMKLocalized(QStringLiteral("Don't warn me again and always save changes."));
    QPointer<WCMKRecordKeyNoteController> self(this);
    platform::Alert::show(request, m_window, [self](const platform::AlertAnswer &answer) {
        if (!self)
            return;
        switch (WCMKCardRules::promptOutcome(answer.button)) {
        case WCMKCardRules::PromptOutcome::SaveAndClose:
            self->finishClose(true, answer.suppressed);
            break;
        case WCMKCardRules::PromptOutcome::CloseWithoutSaving:
            self->finishClose(false, answer.suppressed);
            break;
        case WCMKCardRules::PromptOutcome::Stay:
            Q_EMIT self->closeCancelled();
            break;
        }
    });
    return false;
}

void WCMKRecordKeyNoteController::finishClose(bool save, bool suppressed)
{
    platform::UserDefaults::standardUserDefaults().setBool(suppressed, kDontWarnAgainKey);
    m_closing = true;
    if (save) {
        saveDocument();
        if (m_isEditing) {
            Q_EMIT closeCancelled();
            return;
        }
    } else
        setWindowEdited(false);
    m_window->close();
}

bool WCMKRecordKeyNoteController::eventFilter(QObject *watched, QEvent *event)
{
    // The event's type is looked at first: the window and its content also
    // send events while they are being destroyed, and reading a QPointer to
    // an object half destroyed casts it to a type it no longer has.
    if (event->type() == QEvent::Resize && watched == m_content)
        placeSubviews();
    if (event->type() == QEvent::Close && watched == m_window) {
        // A close already decided (after the prompt or the save) goes through.
        if (!isDocumentEdited() || windowShouldClose()) {
            closeComboBoxLists();
            m_window->setTrackingDetailsView(nullptr);
            // The edition view belongs to its controller, not to the window.
            if (m_editionView) {
                m_editionView->hide();
                m_editionView->setParent(nullptr);
            }
            return false;
        }
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
