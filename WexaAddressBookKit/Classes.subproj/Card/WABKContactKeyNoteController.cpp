#include "WABKContactKeyNoteController.h"
#include "WABKContactKeyNoteController_p.h"

#include "WABKActivitiesOutlineView.h"
#include "WABKAdjustView.h"
#include "WABKContactPrintController.h"
#include "WABKDetailsServiceController.h"
#include "WABKCardLogic.h"
#include "WABKContactDocumentProtocol.h"
#include "WABKContactEditionController.h"
#include "WABKDetailsView.h"
#include "WABKEditionPage.h"
#include "WABKEditionView.h"
#include "WABKLiveResizeWatcher.h"
#include "WABKSLOutlineViewTreeDelegate.h"
#include "WABKStrings.h"

#include "MapController.h"
#include "MapData.h"
#include "WTKBorderView.h"
#include "WTKIconBars.h"
#include "WTKIconWindow.h"

#include "platform/ui/ResponderChain.h"
#include "WTKSpinningIndicator.h"
#include "WTKRolloverLabelButton.h"
#include "WTKRolloverRows.h"
#include "WTKScrollView.h"
#include "WTKSplitView.h"
#include "WTKStarSlider.h"
#include "WTKTRNavigationBar.h"

#include "WCKGlobals.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/WindowEdited.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

using namespace WABKCardGeometry;

const QString WABKContactKeyNoteController::kDontWarnAgainKey =
    QStringLiteral("WABKContactKeynoteController_DontWarnAgain");

namespace {

// The edit button's image: a pencil over a light rounded square.
QIcon editIcon()
{
    QImage image(21, 15, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 70), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 12), QPointF(14, 4));
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.drawLine(QPointF(5, 13), QPointF(7.5, 12.5));
    return QIcon(QPixmap::fromImage(image));
}

QWidget *pageNamed(QStackedWidget *stack, const QString &name)
{
    for (int i = 0; i < stack->count(); ++i)
        if (stack->widget(i)->objectName() == name)
            return stack->widget(i);
    return nullptr;
}

void scrollToTop(WABKDetailsView *view)
{
    if (view && view->scrollView())
        view->scrollView()->verticalScrollBar()->setValue(0);
}

} // namespace

WABKContactKeyNoteController::WABKContactKeyNoteController(const QString &bundlePath, bool readOnly, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this))
{
    d->readOnly = readOnly;
    d->bundlePath = bundlePath;
    d->buildWindow();
}

WABKContactKeyNoteController::~WABKContactKeyNoteController()
{
    d->observeTitle(nullptr);
    unbindAllWidgets();
    d->edition.reset();
    if (d->window) {
        d->window->removeEventFilter(this);
        delete d->window;
    }
}

void WABKContactKeyNoteController::Private::buildWindow()
{
    // The card owns its window: closing hides it, the card's end deletes it
    // (its views stay valid for a host that still holds the card).
    window = new WTKIconWindow(QRect(0, 0, 400, 400));
    window->setMinimumSize(WABKCardLogic::kMinimumCardSize);
    window->resize(WABKCardLogic::kMinimumCardSize);
    window->installEventFilter(q);
    // The program's menus reach the card's commands while its window is active.
    platform::ResponderChain::setWindowController(window, q);
    liveResize = new WABKLiveResizeWatcher(window, WABKCardLogic::kLiveResizeEndMs, q);
    QObject::connect(liveResize, &WABKLiveResizeWatcher::liveResizeEnded, q,
                     &WABKContactKeyNoteController::windowDidEndLiveResize);
    content = new QWidget;
    window->setContentView(content);
    content->installEventFilter(q);

    // The bottom bar: origin line on the left, action pull-down and edit
    // button on the right.
    QWidget *bar = window->bottomView();
    originField = new QLabel(WABKLocalized(QStringLiteral("Contact")), bar);
    QFont small = originField->font();
    small.setPixelSize(11);
    originField->setFont(small);
    originField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *plainEdit = new QPushButton(bar);
    plainEdit->setIcon(editIcon());
    plainEdit->setFlat(true);
    editButton = plainEdit;
    editButton->setCheckable(true);
    editButton->setToolTip(WABKLocalized(QStringLiteral("Edit Contact")));
    editButton->setEnabled(!readOnly);
    QObject::connect(editButton, &QPushButton::clicked, q, [this] {
        // The button shows the edit mode, not its own toggle.
        editButton->setChecked(editing);
        q->editionButtonActivated();
    });
    auto *plainActions = new QToolButton(bar);
    plainActions->setPopupMode(QToolButton::InstantPopup);
    plainActions->setAutoRaise(true);
    plainActions->setText(QStringLiteral("⚙"));
    actionButton = plainActions;
    menu = new QMenu(window);
    menu->addAction(WABKLocalized(QStringLiteral("Call Contact...")), q, &WABKContactKeyNoteController::callActivated);
    menu->addAction(WABKLocalized(QStringLiteral("Print Contact...")), q, &WABKContactKeyNoteController::print);
    plainActions->setMenu(menu);

    mainView = new QWidget(content);
    tabView = new QStackedWidget(mainView);
    adjustView = new WABKAdjustView;
    adjustView->setObjectName(QStringLiteral("card"));
    tabView->addWidget(adjustView);
    details = new WABKDetailsView(QSize(400, 305), adjustView);
    details->loadDetailsView();
    details->setDelegate(q);
    details->contactDetailsView()->unlockTracking();
    adjustView->setDetailsView(details);
    // The instant-messaging presence strip under the details view.
    presence = new WABKAIMDetailsServiceController(q);
    adjustView->setStatusView(presence->statusView());
    presence->setPerson(nullptr);

    // The birthday row: its label opens the birthday menu, a click on the
    // date runs the chosen default action, a right click opens the menu.
    if (auto *birthday = qobject_cast<WTKRolloverLabelDateRowView *>(details->view(platform::kABBirthdayProperty))) {
        const auto popUpOver = [this](QWidget *control) {
            q->birthdayMenu()->popup(control->mapToGlobal(QPoint(0, control->height())));
        };
        QWidget *label = birthday->labelButton();
        QWidget *value = birthday->valueButton();
        QObject::connect(birthday->labelButton(), &QAbstractButton::clicked, q, [popUpOver, label] { popUpOver(label); });
        QObject::connect(birthday->valueButton(), &QAbstractButton::clicked, q,
                         &WABKContactKeyNoteController::launchActionActivated);
        value->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(value, &QWidget::customContextMenuRequested, q, [popUpOver, value] { popUpOver(value); });
        value->setCursor(Qt::PointingHandCursor);
    }

    navigationBar = new WTKTRNavigationBar(mainView);
    navigationBar->setMode(1);
    navigationBar->setImagePosition(WTKImagePosition::NoImage);
    const QList<std::pair<QString, std::function<void()>>> buttons{
        {QStringLiteral("Card"), [this] { q->showCardPane(); }},
        {QStringLiteral("Activities"), [this] { q->showActivities(); }},
        {QStringLiteral("Maps"), [this] { q->displayMapPane(); }},
    };
    for (const auto &button : buttons)
        navigationBar->addButtonWithTitle(WABKLocalized(button.first), QImage(), q,
                                          [action = button.second](QObject *) { action(); });
    navigationBar->highlightButtonAtIndex(0);
    navigationBar->setEnabledAtIndex(!readOnly, 1);
    window->setTrackingDetailsView(details->contactDetailsView());
    layoutContent();
}

void WABKContactKeyNoteController::Private::layoutContent()
{
    const int W = content->width();
    const int H = content->height();
    const int mainHeight = qMax(0, H - kBottomBar);
    mainView->setGeometry(0, 0, W, mainHeight);
    tabView->setGeometry(0, 0, W, qMax(0, mainHeight - kNavigationBarHeight + 1));
    navigationBar->setGeometry(0, mainHeight - kNavigationBarHeight + 1, W, kNavigationBarHeight);
    if (edition)
        edition->editionView()->move(0, 0);
    if (loadingView && loadingView->isVisible())
        loadingView->setGeometry(mainView->geometry());
    // The bottom bar's controls keep their distance to its right edge.
    originField->setGeometry(5, 26 - 21 - 1, qMax(0, W - 110), WABKCardLogic::kOriginLineHeight);
    const int bar = window->bottomView() ? window->bottomView()->height() : kBottomBar;
    const auto place = [W, bar](QAbstractButton *button, bool host, int fromRight, const QRect &plain) {
        if (host)
            button->move(W - fromRight, bar - 3 - button->height());
        else
            button->setGeometry(plain.translated(W, 0));
    };
    place(actionButton, hostActionButton, 78, QRect(-78, 2, 30, 22));
    place(editButton, hostEditButton, 48, QRect(-48, 3, 25, 19));
}

void WABKContactKeyNoteController::Private::buildLoadingView()
{
    if (!loadingView)
        loadingView = WTKIconWindow::makeLoadingPanel(content, WABKLocalized(QStringLiteral("Loading...")));
}

WTKIconWindow *WABKContactKeyNoteController::contactWindow() const { return d->window; }
WABKDetailsView *WABKContactKeyNoteController::contactDetailsView() const { return d->details; }
WABKDetailsView *WABKContactKeyNoteController::miniContactDetailsView() const { return d->miniDetails; }
WABKContactEditionController *WABKContactKeyNoteController::contactEdition() const { return d->edition.get(); }
QObject *WABKContactKeyNoteController::contactMapController() const { return d->mapController; }
QAbstractButton *WABKContactKeyNoteController::editionButton() const { return d->editButton; }
QAbstractButton *WABKContactKeyNoteController::actionButton() const { return d->actionButton; }

void WABKContactKeyNoteController::setEditionButton(QAbstractButton *button, std::function<void(bool)> showState)
{
    if (!button || button == d->editButton)
        return;
    QAbstractButton *plain = d->editButton;
    button->setParent(plain->parentWidget());
    button->setCheckable(true);
    button->setChecked(d->editing);
    button->setEnabled(plain->isEnabled());
    if (showState) {
        connect(button, &QAbstractButton::toggled, this, showState);
        showState(d->editing);
    }
    connect(button, &QAbstractButton::clicked, this, [this] {
        // The button shows the edit mode, not its own toggle.
        d->editButton->setChecked(d->editing);
        editionButtonActivated();
    });
    delete plain;
    d->editButton = button;
    d->hostEditButton = true;
    button->show();
    d->layoutContent();
}

void WABKContactKeyNoteController::setActionButton(QAbstractButton *button, QMenu *menu)
{
    if (!button || !menu || button == d->actionButton)
        return;
    for (QAction *item : d->menu->actions()) {
        item->setParent(menu);
        menu->addAction(item);
    }
    button->setParent(d->actionButton->parentWidget());
    delete d->actionButton;
    delete d->menu;
    d->actionButton = button;
    d->menu = menu;
    d->hostActionButton = true;
    button->show();
    d->layoutContent();
}
QMenu *WABKContactKeyNoteController::contactMenu() const { return d->menu; }
QLabel *WABKContactKeyNoteController::cardOriginTextField() const { return d->originField; }
QWidget *WABKContactKeyNoteController::loadingView() const { return d->loadingView; }
QObject *WABKContactKeyNoteController::contactPrintController() const { return d->printController.data(); }
QObject *WABKContactKeyNoteController::attachMgr() const { return d->attachMgr.data(); }
void WABKContactKeyNoteController::setAttachMgr(QObject *manager) { d->attachMgr = manager; }
QObject *WABKContactKeyNoteController::attachmentDelegate() const { return d->attachmentDelegate.data(); }
void WABKContactKeyNoteController::setAttachmentDelegate(QObject *delegate) { d->attachmentDelegate = delegate; }
bool WABKContactKeyNoteController::isReadOnly() const { return d->readOnly; }
bool WABKContactKeyNoteController::isEdited() const { return d->editing; }
WCKPersonPtr WABKContactKeyNoteController::displayedContact() const { return d->displayed; }
WCKPersonPtr WABKContactKeyNoteController::editedContact() const { return d->edited; }
void WABKContactKeyNoteController::setEditedContact(const WCKPersonPtr &contact) { d->edited = contact; }
WABKContactDocumentProtocol *WABKContactKeyNoteController::documentDelegate() const { return d->delegate; }
void WABKContactKeyNoteController::setDocumentDelegate(WABKContactDocumentProtocol *delegate) { d->delegate = delegate; }
QString WABKContactKeyNoteController::originString() const { return d->originField->text(); }

WCKPersonPtr WABKContactKeyNoteController::currentContact() const
{
    return d->editing && d->edited ? d->edited : d->displayed;
}

QList<WCKPersonPtr> WABKContactKeyNoteController::selectedObjects() const
{
    const WCKPersonPtr contact = currentContact();
    return contact ? QList<WCKPersonPtr>{contact} : QList<WCKPersonPtr>{};
}

void WABKContactKeyNoteController::setLabelDataSource(WABKLabelDataSource *source)
{
    d->labelSource = source;
    d->details->setLabelDataSource(source);
}

void WABKContactKeyNoteController::unbindAllWidgets()
{
    d->details->unbindAllWidgets();
    if (d->miniDetails)
        d->miniDetails->unbindAllWidgets();
}

void WABKContactKeyNoteController::setDisplayedContact(const WCKPersonPtr &contact)
{
    unbindAllWidgets();
    if (!contact)
        return;
    d->observeTitle(contact);
    d->displayed = contact;
    d->details->lockDetailsView();
    d->details->bindContact(contact);
    d->details->setEdited(false);
    // A host that allows it lets the rating change on the card itself: its
    // row stays edited outside edit mode.
    if (auto *stars = qobject_cast<WTKStarSlider *>(d->details->view(kWCKRatingProperty)))
        if (d->delegate && d->delegate->shouldAllowRating())
            if (auto *row = qobject_cast<WTKRowView *>(stars->parentWidget()))
                row->setAlwaysEdited(true);
    d->details->unlockDetailsView();
    d->presence->setPerson(contact);
    d->details->contactDetailsView()->adjustSubviewsWidth();
    // The host's template (set on the details view) chooses the optional
    // rows; without one every row shows.
    if (d->details->templateAttributes())
        d->details->displayRowViewsUsingTemplate();
    else
        d->details->discardDisplayRowViewsUsingTemplate();
    scrollToTop(d->details);
    // The identity strip over the Activities and Maps panes, once built,
    // shows the same contact as the card: left bound to the one shown
    // before, it would name another person than the pane under it.
    if (d->miniDetails) {
        d->miniDetails->bindContact(contact);
        d->miniDetails->setEdited(false);
    }
    if (d->mapController)
        d->reloadMaps();
}

void WABKContactKeyNoteController::Private::observeTitle(const WCKPersonPtr &contact)
{
    if (displayed && titleObserver)
        displayed->removeChangeObserver(titleObserver);
    titleObserver = 0;
    if (!contact)
        return;
    // The title is the contact's name, also when it changes while shown.
    const auto retitle = [this](const WCKPersonPtr &person) {
        if (window && person)
            window->setWindowTitle(person->displayName() + QStringLiteral("[*]"));
    };
    retitle(contact);
    QPointer<WABKContactKeyNoteController> self(q);
    const std::weak_ptr<WCKPerson> weak = contact;
    titleObserver = contact->addChangeObserver([self, weak, retitle](const QString &, bool prior) {
        if (prior || !self)
            return;
        QMetaObject::invokeMethod(self.data(), [self, weak, retitle] {
            const WCKPersonPtr person = weak.lock();
            if (self && person && self->d->displayed == person)
                retitle(person);
        }, Qt::QueuedConnection);
    });
}

void WABKContactKeyNoteController::setOriginString(const QString &text, const QImage &picture)
{
    if (!text.isNull())
        d->originField->setText(text);
    if (!picture.isNull())
        d->window->setIcon(picture);
}

bool WABKContactKeyNoteController::isDocumentEdited() const
{
    return d->window && d->window->isWindowModified();
}

void WABKContactKeyNoteController::Private::setWindowEdited(bool flag)
{
    platform::setWindowEdited(window, flag);
    window->update();
}

void WABKContactKeyNoteController::Private::moveWindow(const QRect &frame, bool fixed, std::function<void()> settled)
{
    // While editing the window cannot be resized: it keeps the panel's size.
    const int change = ++frameChanges;
    const auto settle = [this, frame, fixed, change, settled = std::move(settled)] {
        if (!window || change != frameChanges)
            return;
        if (fixed) {
            window->setFixedSize(frame.size());
        } else {
            window->setMinimumSize(WABKCardLogic::kMinimumCardSize);
            window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        window->setGeometry(frame);
        if (settled)
            settled();
    };
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->setFrameAnimated(frame, settle);
}

void WABKContactKeyNoteController::editionButtonActivated()
{
    if (d->editing)
        d->leaveEditMode();
    else
        d->enterEditMode();
}

void WABKContactKeyNoteController::Private::enterEditMode()
{
    if (!delegate || !delegate->shouldEditDocument(q)) {
        editButton->setChecked(false);
        return;
    }
    window->setTrackingDetailsView(nullptr);
    editButton->setChecked(true);
    editing = true;
    oldFrame = window->geometry();

    edition = std::make_unique<WABKContactEditionController>();
    edition->setLabelDataSource(labelSource);
    edited = displayed;
    edition->setDocumentDelegate(delegate);
    delegate->willEditDocument(q);
    if (edited)
        edition->loadFromContact(*edited);
    QObject::connect(edition.get(), &WABKContactEditionController::documentEdited, q,
                     [this] { setWindowEdited(true); });

    QWidget *editionView = edition->editionView();
    const QRect frame = WABKCardLogic::editionWindowFrame(window->geometry(), editionView->size(),
                                                           int(window->topHeight()), mainView->x());
    // "Loading..." holds the panes' place while the window takes the
    // panel's size; then the panel takes it.
    buildLoadingView();
    loadingView->setGeometry(mainView->geometry());
    loadingView->show();
    loadingView->raise();
    mainView->hide();
    const QPointer<QWidget> view(editionView);
    moveWindow(frame, true, [this, view] {
        if (!editing || !view || !edition || edition->editionView() != view)
            return;
        view->setParent(content);
        view->move(mainView->pos());
        view->show();
        loadingView->hide();
    });
    setWindowEdited(false);
    Q_EMIT q->editingChanged(true);
}

void WABKContactKeyNoteController::Private::leaveEditMode()
{
    if (q->isDocumentEdited() && edition && edited) {
        // Ends any field editing so that the panel holds the last keystroke.
        if (QWidget *focus = window->focusWidget())
            focus->clearFocus();
        edition->saveToContact(*edited);
        delegate->saveDocument(q);
        if (WABKEditionPage *relations = edition->relationController())
            relations->saveRolesToGroup();
    }
    editButton->setChecked(false);
    const QRect frame = WABKCardLogic::restoredWindowFrame(window->geometry(), oldFrame.size());
    // "Loading..." holds the panel's place while the window goes back to
    // its size; then the panes come back.
    if (edition) {
        buildLoadingView();
        loadingView->setGeometry(edition->editionView()->geometry());
        loadingView->show();
        loadingView->raise();
        edition->editionView()->hide();
        edition->editionView()->setParent(nullptr);
    }
    moveWindow(frame, false, [this] {
        if (editing)
            return;
        if (loadingView)
            loadingView->hide();
        mainView->show();
        layoutContent();
    });
    edition.reset();
    edited.reset();
    setWindowEdited(false);
    editing = false;
    scrollToTop(details);
    details->setEdited(false);
    window->setTrackingDetailsView(details->contactDetailsView());
    Q_EMIT q->editingChanged(false);
}

void WABKContactKeyNoteController::saveDocument()
{
    if (d->editing)
        editionButtonActivated();
}

void WABKContactKeyNoteController::editionButtonSetState(int state)
{
    d->editButton->setChecked(state != 0);
}

void WABKContactKeyNoteController::editButtonSetEnabled(bool enabled)
{
    d->editButton->setEnabled(enabled);
}

void WABKContactKeyNoteController::quickEdit()
{
    d->details->quickEdit();
}

// Panes.

WABKContactKeyNoteController::Pane WABKContactKeyNoteController::currentPane() const
{
    if (d->tabView->currentWidget() != d->descriptionView || !d->elementsTabView)
        return Pane::Card;
    return d->elementsTabView->currentWidget() == d->mapsPage ? Pane::Maps : Pane::Activities;
}

void WABKContactKeyNoteController::showCardPane()
{
    if (d->activitiesSpinner)
        d->activitiesSpinner->stopAnimation();
    d->tabView->setCurrentWidget(d->adjustView);
    d->navigationBar->highlightButtonAtIndex(0);
}

void WABKContactKeyNoteController::Private::buildDescriptionView()
{
    if (descriptionView)
        return;
    // The identity strip over the lower panes, in a split view whose
    // divider the user cannot move.
    descriptionView = new WTKSplitView;
    descriptionView->setObjectName(QStringLiteral("description"));
    descriptionView->setOrientation(Qt::Vertical);
    descriptionView->setNoSplitterWithThinBorder(true);
    descriptionView->setChildrenCollapsible(false);
    miniDetails = new WABKDetailsView(QSize(200, 64), descriptionView);
    miniDetails->loadIdentityInDetailsView();
    miniDetails->setDelegate(q);
    // Its identity row leaves out the fields the template leaves out too.
    miniDetails->setTemplateAttributes(details->templateAttributes());
    if (displayed)
        miniDetails->bindContact(displayed);
    miniDetails->setEdited(false);
    elementsTabView = new QStackedWidget(descriptionView);
    descriptionView->addWidget(miniDetails);
    descriptionView->addWidget(elementsTabView);
    descriptionView->setStretchFactor(0, 0);
    descriptionView->setStretchFactor(1, 1);
    tabView->addWidget(descriptionView);
}

void WABKContactKeyNoteController::Private::showPaneItem(const QString &lower, int button)
{
    // The loading page's spinner turns only while that page shows.
    if (activitiesSpinner)
        activitiesSpinner->stopAnimation();
    tabView->setCurrentWidget(descriptionView);
    if (QWidget *page = pageNamed(elementsTabView, lower))
        elementsTabView->setCurrentWidget(page);
    // The identity strip takes the height its rows need, the panes the
    // rest; the divider stays there.
    const int stripHeight = qMax(64, int(miniDetails->contactDetailsView()->height()));
    miniDetails->setFixedHeight(stripHeight);
    WTKSplitViewAdditions::adjustTwoSubviewsWithFirst(*descriptionView, stripHeight, -1);
    descriptionView->lockSplitter();
    navigationBar->highlightButtonAtIndex(button);
}

void WABKContactKeyNoteController::showActivities()
{
    d->buildDescriptionView();
    d->buildActivitiesPage();
    d->showPaneItem(QStringLiteral("activities"), 1);
}

void WABKContactKeyNoteController::displayMapPane()
{
    d->buildDescriptionView();
    d->buildMapsPage();
    d->showPaneItem(QStringLiteral("maps"), 2);
}

void WABKContactKeyNoteController::displayMapAddress(const QVariantMap &address)
{
    displayMapPane();
    mapAddress(qobject_cast<MapController *>(d->mapController), address, d->displayed.get());
}

QSplitter *WABKContactKeyNoteController::contactDescriptionView() const
{
    return d->descriptionView;
}

void WABKContactKeyNoteController::windowDidEndLiveResize()
{
    if (d->editing || currentPane() != Pane::Maps)
        return;
    if (auto *maps = qobject_cast<MapController *>(d->mapController))
        maps->mappify();
}

void WABKContactKeyNoteController::applyDividerLimits(QSplitter *splitView)
{
    if (!splitView || splitView->count() < 2 || splitView->orientation() != Qt::Horizontal)
        return;
    // The panes' smallest widths hold the divider between the two limits,
    // for drags and window resizes alike.
    splitView->widget(0)->setMinimumWidth(WABKCardLogic::kDividerMinimum);
    splitView->widget(1)->setMinimumWidth(qMax(0, WABKCardLogic::kDividerRightMargin - splitView->handleWidth()));
    splitView->setChildrenCollapsible(false);
}

void WABKContactKeyNoteController::Private::buildMapsPage()
{
    if (mapsPage)
        return;
    auto *maps = bundlePath.isEmpty() ? new MapController(q) : new MapController(bundlePath, q);
    mapController = maps;
    maps->loadContactInterface();
    mapsPage = maps->mapView();
    mapsPage->setObjectName(QStringLiteral("maps"));
    elementsTabView->addWidget(mapsPage);
    reloadMaps();
}

void WABKContactKeyNoteController::Private::reloadMaps()
{
    auto *maps = qobject_cast<MapController *>(mapController);
    if (maps && displayed)
        showAddressesOnMap(maps, *displayed);
}

void WABKContactKeyNoteController::showAddressesOnMap(MapController *maps, const WCKPerson &person)
{
    if (!maps)
        return;
    maps->cleanMapData();
    const auto addresses = platform::ABMultiValue::fromVariant(person.valueForProperty(platform::kABAddressProperty));
    if (!addresses)
        return;
    for (int i = 0; i < addresses->count(); ++i) {
        const QVariantMap address = addresses->valueAtIndex(i).toMap();
        auto data = MapData::create();
        data->setAddressDictionary(address);
        data->setGoogleAddressDictionary(address);
        data->setPerson(person.abPerson());
        maps->setMapData(data);
    }
    const int primary = qMax(0, addresses->indexForIdentifier(addresses->primaryIdentifier()));
    if (addresses->count() > 0)
        maps->highlightMapWithAddress(WCKPerson::prettyPrintAddress(addresses->valueAtIndex(primary).toMap()));
}

void WABKContactKeyNoteController::mapAddress(MapController *maps, const QVariantMap &address,
                                              const WCKPerson *person)
{
    if (!maps)
        return;
    // Adding the address again when the list already holds it would list it
    // twice and leave the map on the row selected before.
    const QString line = WCKPerson::prettyPrintAddress(address);
    const auto shown = [&] {
        const MapDataPtr current = maps->mapData();
        return current && WCKPerson::prettyPrintAddress(current->addressDictionary()) == line;
    };
    maps->highlightMapWithAddress(line);
    if (!shown()) {
        auto data = MapData::create();
        data->setAddressDictionary(address);
        data->setGoogleAddressDictionary(address);
        if (person)
            data->setPerson(person->abPerson());
        maps->setMapData(data);
        maps->highlightMapWithAddress(line);
    }
    maps->mappify();
}

// Activities.

void WABKContactKeyNoteController::Private::buildActivitiesPage()
{
    if (activitiesPage)
        return;
    outline = new WABKActivitiesOutlineView;
    outline->setHeaderHidden(true);
    outline->setSelectionMode(QAbstractItemView::SingleSelection);
    outline->setDragDropMode(QAbstractItemView::NoDragDrop);
    outline->setUniformRowHeights(false);
    outline->setFrameShape(QFrame::NoFrame);
    outline->setItemDelegate(new WABKImageTextCell(outline));
    outline->setEmptyMessage(WABKLocalized(QStringLiteral("No Activities")));
    outline->setObjectName(QStringLiteral("activities"));
    activitiesPage = outline;
    elementsTabView->addWidget(activitiesPage);

    auto *loading = new WTKBorderView;
    loading->setObjectName(QStringLiteral("activitiesloading"));
    loading->setBackgroundColor(Qt::white);
    loading->setBorderMode(13);
    auto *spinnerLayout = new QVBoxLayout(loading);
    auto *spinner = new WTKSpinningIndicator(loading);
    spinner->setFixedSize(32, 32);
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    activitiesSpinner = spinner;
    activitiesLoadingPage = loading;
    elementsTabView->addWidget(loading);

    const auto group = [](const char *title) {
        return WFKNode::treeNodeWithData(QVariantMap{{QStringLiteral("DESCRIPTION"), QString::fromLatin1(title)}});
    };
    tasksNode = group("Tasks");
    eventsNode = group("Events");
    filesNode = group("Files");
    comNode = group("Communications");
    projectsNode = group("Projects");
}

QTreeView *WABKContactKeyNoteController::spotLightOutlineView() const { return d->outline; }
WTKSpinningIndicator *WABKContactKeyNoteController::activitiesProgressIndicator() const { return d->activitiesSpinner; }
WFKNodePtr WABKContactKeyNoteController::tasksNode() const { return d->tasksNode; }
WFKNodePtr WABKContactKeyNoteController::eventsNode() const { return d->eventsNode; }
WFKNodePtr WABKContactKeyNoteController::filesNode() const { return d->filesNode; }
WFKNodePtr WABKContactKeyNoteController::comNode() const { return d->comNode; }
WFKNodePtr WABKContactKeyNoteController::projectsNode() const { return d->projectsNode; }

void WABKContactKeyNoteController::reloadSpotLightView()
{
    if (!d->outline) {
        d->buildDescriptionView();
        d->buildActivitiesPage();
    }
    if (!d->treeDelegate) {
        d->treeDelegate = new WABKSLOutlineViewTreeDelegate(this);
        d->outline->setModel(d->treeDelegate);
    }
    d->treeDelegate->setNodesArray({d->tasksNode, d->eventsNode, d->filesNode, d->comNode, d->projectsNode});
}

void WABKContactKeyNoteController::showLoadingView()
{
    d->buildDescriptionView();
    d->buildActivitiesPage();
    d->tabView->setCurrentWidget(d->descriptionView);
    d->elementsTabView->setCurrentWidget(d->activitiesLoadingPage);
    d->activitiesSpinner->startAnimation();
    d->tabView->repaint();
}

void WABKContactKeyNoteController::hideLoadingView() {}

// Closing.

bool WABKContactKeyNoteController::windowShouldClose()
{
    if (QWidget *focus = d->window->focusWidget())
        focus->clearFocus();
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    switch (WABKCardLogic::closeAction(isDocumentEdited(), defaults.boolForKey(kDontWarnAgainKey))) {
    case WABKCardLogic::CloseAction::Close:
        d->details->contactDetailsView()->removeListeningWindow();
        if (d->delegate)
            d->delegate->unsaveDocument(this);
        return true;
    case WABKCardLogic::CloseAction::SaveAndClose:
        saveDocument();
        return true;
    case WABKCardLogic::CloseAction::Ask:
        break;
    }
    platform::AlertRequest request;
    request.messageText = WABKLocalized(QStringLiteral("Do you want to save the changes you made to the contact?"));
    request.informativeText = WABKLocalized(QStringLiteral("Your changes will be lost if you don't save them."));
    request.buttons = {WABKLocalized(QStringLiteral("Save")), WABKLocalized(QStringLiteral("Don't Save")),
                       WABKLocalized(QStringLiteral("Cancel"))};
    request.suppressionText = WABKLocalized(QStringLiteral("Don't warn me again and always save changes."));
    QPointer<WABKContactKeyNoteController> self(this);
    platform::Alert::show(request, d->window, [self](const platform::AlertAnswer &answer) {
        if (!self)
            return;
        const auto outcome = WABKCardLogic::promptOutcome(answer.button);
        if (outcome.writeSuppressionDefault)
            platform::UserDefaults::standardUserDefaults().setBool(answer.suppressed, kDontWarnAgainKey);
        if (!outcome.close) {
            Q_EMIT self->windowCloseCancelled();
            return;
        }
        self->d->finishClose(outcome.save);
    });
    return false;
}

void WABKContactKeyNoteController::Private::finishClose(bool save)
{
    if (save)
        q->saveDocument();
    else if (delegate)
        delegate->unsaveDocument(q);
    setWindowEdited(false);
    closeDecided = true;
    if (window)
        window->close();
}

void WABKContactKeyNoteController::closeWithoutAsking()
{
    d->closeDecided = true;
    if (d->window) {
        platform::setWindowEdited(d->window, false);
        d->window->close();
    }
}

bool WABKContactKeyNoteController::eventFilter(QObject *watched, QEvent *event)
{
    // The event's type is looked at first: while the window is destroyed its
    // children still send events, and the window is no longer one to ask.
    if (event->type() == QEvent::Resize && watched == d->content)
        d->layoutContent();
    if (event->type() == QEvent::Close && d->window && watched == d->window) {
        if (d->closeDecided || windowShouldClose()) {
            d->window->setTrackingDetailsView(nullptr);
            // The edition view belongs to its panel, not to the window.
            if (d->edition) {
                d->edition->editionView()->hide();
                d->edition->editionView()->setParent(nullptr);
            }
            Q_EMIT windowWillClose();
            return false;
        }
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
