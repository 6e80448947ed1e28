#include "WABMainWindow.h"

#include "WABSearchOptionsIcon.h"

#include "platform/ui/PaletteColors.h"

#include "WABMainMenu.h"
#include "WABMenuValidation.h"
#include "WABModuleTable.h"
#include "WABServices.h"
#include "WABShellArtwork.h"
#include "WABToolbar.h"
#include "WABToolbarSets.h"

#include "WABMainSegmentControl.h"
#include "WABMetalButton.h"
#include "WABMetalToggleButton.h"
#include "WTKPopUpButtonMetalExtensions.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/PaletteColors.h"
#include "platform/ui/ResponderChain.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

WABMainWindow::WABMainWindow(QWidget *parent)
    : WABMainWindow(Features{}, parent)
{
}

WABMainWindow::WABMainWindow(const Features &features, QWidget *parent)
    : QMainWindow(parent)
    , m_features(features)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Pelmora"));
    setMinimumSize(WABToolbarSets::minimumWidth, WABToolbarSets::minimumHeight);
    resize(1000, 680);
    build();
}

WABMainWindow::~WABMainWindow() = default;

void WABMainWindow::build()
{
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    buildToolbar();
    column->addWidget(m_toolbar);

    m_tabs = new QStackedWidget(central);
    m_tabs->setObjectName(QStringLiteral("mainTabView"));
    for (const WABModuleTable::Module &module : WABModuleTable::modules()) {
        auto *tab = new QWidget(m_tabs);
        tab->setObjectName(QLatin1String(module.controller));
        auto *layout = new QVBoxLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
        m_tabs->addWidget(tab);
    }
    // The modules' own button bars close the window at its bottom edge.
    column->addWidget(m_tabs, 1);
    setCentralWidget(central);

    buildMenus();
    // Mouse moves anywhere in the window pass here first (see eventFilter).
    qApp->installEventFilter(this);
}

void WABMainWindow::buildToolbar()
{
    m_toolbar = new WABToolbar(QStringLiteral("mainToolbar"), this);
    connect(m_toolbar, &WABToolbar::customizationWillStart, this, &WABMainWindow::customizationWillStart);
    connect(m_toolbar, &WABToolbar::customizationTerminated, this, &WABMainWindow::customizationTerminated);

    // Module switcher: five segments of 30 points.
    m_switcher = new WABMainSegmentControl;
    m_switcher->setSegmentCount(5);
    m_switcher->setFixedSize(150, 25);
    static const QStringList dragTypes[5] = {
        {},
        {QStringLiteral("ABPeopleUIDsPboardType"), QStringLiteral("WABUIDCom"), QStringLiteral("WABURICom"),
         QStringLiteral("WABUIDEvent"), QStringLiteral("WABURIEvent")},
        {QStringLiteral("ABPeopleUIDsPboardType"), QStringLiteral("WABUIDTask"), QStringLiteral("WABURITask"),
         QStringLiteral("WABUIDCom"), QStringLiteral("WABURICom")},
        {QStringLiteral("WABUIDEvent"), QStringLiteral("WABURIEvent"), QStringLiteral("WABUIDTask"),
         QStringLiteral("WABURITask")},
        {QStringLiteral("ABPeopleUIDsPboardType"), QStringLiteral("WABUIDGroup"), QStringLiteral("WABUIDEvent"),
         QStringLiteral("WABURIEvent"), QStringLiteral("WABUIDTask"), QStringLiteral("WABURITask"),
         QStringLiteral("WABUIDCom"), QStringLiteral("WABURICom")}};
    for (const WABModuleTable::Module &module : WABModuleTable::modules()) {
        const int i = module.tag;
        const QString stem = QLatin1String(module.imageName);
        m_switcher->setTag(i, i);
        m_switcher->setImage(WABShellArtwork::image(stem + QLatin1String("Normal")), i);
        m_switcher->setAlternateImage(WABShellArtwork::image(stem + QLatin1String("HNormal")), i);
        m_switcher->setToolTip(nv4(module.titleKey), i);
        m_switcher->registerForDraggedTypes(dragTypes[i], i);
    }
    // Disabled until the start enables it.
    m_switcher->setEnabled(false);
    m_toolbar->setItem(QLatin1String(WABToolbarSets::modules), m_switcher);

    const auto sendOnClick = [](QAbstractButton *button, const char *selector) {
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [button, selector] { platform::ResponderChain::sendAction(selector, button, button); });
    };
    const auto addButton = [&](const char *identifier, std::unique_ptr<WABMetalButton> button, const char *selector) {
        button->setObjectName(QLatin1String(identifier));
        if (selector)
            sendOnClick(button.get(), selector);
        m_toolbar->setItem(QLatin1String(identifier), button.release());
    };

    if (m_features.phoneLoaded) {
        // The phone's button: a press while disconnected shows the
        // disconnected hit, a press while connected the connected one.
        auto bluetooth = WABMetalToggleButton::btMetalButton();
        bluetooth->setSlotArtwork(WABMetalButtonLook::Slot::Pressed, QStringLiteral("BTDisconnectedHit"));
        bluetooth->setSlotArtwork(WABMetalButtonLook::Slot::Down, QStringLiteral("BTConnectedHit"));
        addButton(WABToolbarSets::bluetooth, std::move(bluetooth), nullptr);
    }

    m_sharingButton = new QToolButton;
    m_sharingButton->setObjectName(QLatin1String(WABToolbarSets::sharing));
    m_sharingButton->setFixedSize(31, 23);
    m_sharingButton->setAutoRaise(true);
    m_sharingButton->setPopupMode(QToolButton::InstantPopup);
    m_sharingButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    m_sharingMenu = new QMenu(this);
    m_sharingMenu->setObjectName(QStringLiteral("sharingMenu"));
    m_sharingButton->setMenu(m_sharingMenu);
    setSharingConnected(false);
    m_toolbar->setItem(QLatin1String(WABToolbarSets::sharing), m_sharingButton);

    // The add pull-down draws its own light plate under its glyph, as the
    // other metal buttons of the bar do, so it reads in any palette.
    m_newButton = WTKPopUpButtonMetalExtensions::addMenuMetalWithMenuButton().release();
    m_newButton->setObjectName(QLatin1String(WABToolbarSets::newItems));
    m_newButton->setFixedSize(31, 23);
    m_newItemsMenu = m_newButton->menu();
    m_newItemsMenu->setObjectName(QStringLiteral("newItemsMenu"));
    m_newItemsMenu->setTitle(nv4("New"));
    // The title slot is a separator: nothing to see in the pull-down, nor
    // in the File menu, which shows the same menu.
    m_newItemsMenu->actions().first()->setSeparator(true);
    m_toolbar->setItem(QLatin1String(WABToolbarSets::newItems), m_newButton);

    addButton(WABToolbarSets::categories, WABMetalToggleButton::categoryMetalButton(),
              "showCategoryInspectorMenuItemActivated:");
    if (m_features.syncLoaded) {
        auto button = WABMetalToggleButton::syncMetalButton();
        button->setObjectName(QLatin1String(WABToolbarSets::sync));
        QAbstractButton *sync = button.get();
        connect(sync, &QAbstractButton::clicked, this, [this, sync] {
            if (m_syncTarget)
                platform::sendSelector(m_syncTarget, "sync:", sync);
        });
        m_toolbar->setItem(QLatin1String(WABToolbarSets::sync), button.release());
    }
    addButton(WABToolbarSets::picker, WABMetalToggleButton::pickerMetalButton(), "showDataPickerMenuItemActivated:");
    addButton(WABToolbarSets::emailTemplates, WABMetalToggleButton::emailManagerMetalButton(),
              "showEmailTemplateMenuItemActivated:");
    addButton(WABToolbarSets::sunslate, WABMetalToggleButton::sunslateMetalButton(), "showSunslateMenuItemActivated:");
    addButton(WABToolbarSets::quickTask, WABMetalButton::quickTaskMetalButton(), "showQuickTaskMenuItemActivated:");

    m_searchField = new QLineEdit;
    m_searchField->setObjectName(QLatin1String(WABToolbarSets::search));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setPlaceholderText(nv4("Search"));
    const QScreen *screen = QGuiApplication::primaryScreen();
    m_searchField->setFixedWidth(WABToolbarSets::searchFieldWidth(screen ? screen->size().width() : 0, 200));
    m_searchMenu = new QMenu(this);
    m_searchMenu->setObjectName(QStringLiteral("searchMenu"));
    const struct
    {
        const char *title;
        int tag;
    } searchItems[] = {{"Any Word", 0}, {"All Words", 1}, {"Case Sensitive", 100}};
    for (const auto &entry : searchItems) {
        if (entry.tag == 100)
            m_searchMenu->addSeparator();
        QAction *item = m_searchMenu->addAction(nv4(entry.title));
        item->setCheckable(true);
        item->setData(entry.tag);
        platform::ResponderChain::bindAction(item, "searchSyntaxActivated:");
    }
    m_searchMenuAction = new QAction(this);
    // Not shown on the field: the name assistive technology gives its icon.
    m_searchMenuAction->setText(QCoreApplication::translate("WABAccessibleNames", "Search Options"));
    m_searchMenuAction->setIcon(WABSearchOptionsIcon());
    connect(m_searchMenuAction, &QAction::triggered, this, [this] {
        m_searchMenu->popup(m_searchField->mapToGlobal(QPoint(0, m_searchField->height())));
    });
    setSearchMenuAttached(true);
    m_toolbar->setItem(QLatin1String(WABToolbarSets::search), m_searchField);

    m_toolbar->setDefaultIdentifiers(WABToolbarSets::defaultIdentifiers(m_features.phoneLoaded, m_features.syncLoaded));
    m_toolbar->setAllowedIdentifiers(WABToolbarSets::allowedIdentifiers(m_features.phoneLoaded, m_features.syncLoaded));
    m_toolbar->restoreConfiguration();
}

void WABMainWindow::buildMenus()
{
    WABMainMenu::fillNewItemsMenu(m_newItemsMenu, m_features.subscribeLoaded);
    WABMainMenu::fillSharingMenu(m_sharingMenu);
    WABMainMenu::build(menuBar(), m_newItemsMenu);
}

WABMetalButton *WABMainWindow::toolbarButton(const QString &identifier) const
{
    return qobject_cast<WABMetalButton *>(m_toolbar->itemControl(identifier));
}

void WABMainWindow::setModuleView(int tag, QWidget *view)
{
    QWidget *tab = moduleTab(tag);
    if (!tab || !view)
        return;
    tab->layout()->addWidget(view);
}

QWidget *WABMainWindow::moduleTab(int tag) const
{
    return tag >= 0 && tag < m_tabs->count() ? m_tabs->widget(tag) : nullptr;
}

void WABMainWindow::selectTab(int tag)
{
    if (moduleTab(tag))
        m_tabs->setCurrentIndex(tag);
}

int WABMainWindow::selectedTab() const
{
    return m_tabs->currentIndex();
}

void WABMainWindow::setSearchMenuAttached(bool attached)
{
    if (attached == isSearchMenuAttached())
        return;
    if (attached)
        m_searchField->addAction(m_searchMenuAction, QLineEdit::LeadingPosition);
    else
        m_searchField->removeAction(m_searchMenuAction);
}

bool WABMainWindow::isSearchMenuAttached() const
{
    return m_searchField->actions().contains(m_searchMenuAction);
}

void WABMainWindow::setTrackingDetailsViewProvider(std::function<QWidget *()> provider)
{
    m_trackingDetailsView = std::move(provider);
}

void WABMainWindow::setSyncTarget(QObject *target)
{
    m_syncTarget = target;
    if (!m_features.syncLoaded)
        return;
    m_toolbar->setItemSuppressed(QLatin1String(WABToolbarSets::sync), target == nullptr);
    // The textured buttons are made disabled: the target makes it usable.
    if (WABMetalButton *button = toolbarButton(QLatin1String(WABToolbarSets::sync)))
        button->setEnabled(target != nullptr);
}

void WABMainWindow::setSharingConnected(bool connected)
{
    m_sharingConnected = connected;
    updateToolbarGlyphs();
}

void WABMainWindow::updateToolbarGlyphs()
{
    const auto glyph = [this](const QImage &light) {
        return QPixmap::fromImage(platform::imageFor(light, palette()));
    };
    if (m_sharingButton) {
        QIcon icon;
        const QString state = m_sharingConnected ? QStringLiteral("SharingConnected") : QStringLiteral("SharingDisconnected");
        icon.addPixmap(glyph(WABShellArtwork::image(state)), QIcon::Normal);
        icon.addPixmap(glyph(WABShellArtwork::image(state + QLatin1String("Hit"))), QIcon::Active);
        icon.addPixmap(glyph(WABShellArtwork::image(QStringLiteral("SharingDisabled"))), QIcon::Disabled);
        m_sharingButton->setIcon(icon);
        m_sharingButton->update();
    }
}

void WABMainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateToolbarGlyphs();
}

void WABMainWindow::performFindPanelAction(QObject *sender)
{
    Q_EMIT findRequested(sender);
}

void WABMainWindow::print(QObject *sender)
{
    Q_EMIT printRequested(sender);
}

bool WABMainWindow::validateMenuItem(QAction *item)
{
    const QByteArray selector = platform::ResponderChain::selectorOfAction(item);
    if (selector == "print:")
        return !m_printValidator || m_printValidator(item);
    if (selector == "toggleFullScreen:")
        item->setText(WABMenuValidation::fullScreenTitle(isFullScreen()));
    return true;
}

void WABMainWindow::toggleFullScreen(QObject *)
{
    // Back to the frame, maximised or not, that the window had before.
    if (isFullScreen())
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    else
        setWindowState(windowState() | Qt::WindowFullScreen);
}

void WABMainWindow::runToolbarCustomizationPalette(QObject *)
{
    m_toolbar->runCustomizationPalette();
}

void WABMainWindow::closeEvent(QCloseEvent *event)
{
    // The quit sequence hides the window itself when it goes through.
    event->ignore();
    Q_EMIT closeRequested();
}

void WABMainWindow::beginLiveResize()
{
    // Qt tells no start and end of a live resize: the modules hold their
    // split views from the first size change until the loop is idle again.
    if (!m_resizing) {
        m_resizing = true;
        Q_EMIT liveResizeStarted();
        QTimer::singleShot(0, this, [this] {
            m_resizing = false;
            Q_EMIT liveResizeEnded();
        });
    }
}

bool WABMainWindow::restoreStoredFrame()
{
    const QString stored = platform::defaults().stringForKey(QLatin1String(frameKey));
    return !stored.isEmpty() && restoreGeometry(QByteArray::fromBase64(stored.toLatin1()));
}

void WABMainWindow::storeFrame()
{
    m_frameStorePending = false;
    platform::defaults().setObject(QString::fromLatin1(saveGeometry().toBase64()), QLatin1String(frameKey));
}

void WABMainWindow::frameChanged()
{
    // A drag or a resize sends many events: the frame is written once the
    // loop is idle again, and only for a window on screen.
    if (m_frameStorePending || !isVisible())
        return;
    m_frameStorePending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_frameStorePending && isVisible())
            storeFrame();
        m_frameStorePending = false;
    });
}

bool WABMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move
            || event->type() == QEvent::WindowStateChange))
        frameChanged();
    // The window's own layout resizes the modules' views before the window
    // itself hears of its new size: the modules are told here, ahead of it.
    if (watched == this && event->type() == QEvent::Resize)
        beginLiveResize();
    // A plain mouse move (no button held) over the window goes to the
    // details view under the pointer only; drags go on as usual.
    if (event->type() != QEvent::MouseMove || !m_trackingDetailsView
        || static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton)
        return QMainWindow::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (widget && widget->window() == this) {
        if (QWidget *view = m_trackingDetailsView()) {
            auto *move = static_cast<QMouseEvent *>(event);
            // Taken from the rest of the window only when the view follows it.
            if (WABServices::send(view, "mouseMoved", Q_ARG(QPoint, view->mapFromGlobal(move->globalPosition().toPoint()))))
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
