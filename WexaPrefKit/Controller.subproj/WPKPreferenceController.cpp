#include "WPKPreferenceController.h"

#include "WPKIconbarPrefItem.h"
#include "WPKPreferenceClient.h"
#include "WPKPreferencesIconBar.h"
#include "WPKPreferencesWindow.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Alert.h"
#include "platform/ui/HelpURL.h"
#include "platform/foundation/InstallLayout.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethod>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kGlobalControlsHeight = 44;

QString wpkString(const char *key)
{
    return platform::localizedString(key, QStringLiteral("WPKStrings"));
}

QString &helpFolderSetting()
{
    static QString folder = platform::InstallLayout::ofRunningProgram().helpFolder();
    return folder;
}

} // namespace

WPKPreferenceController *WPKPreferenceController::sharedPreferenceController()
{
    static WPKPreferenceController *shared = new WPKPreferenceController;
    return shared;
}

WPKPreferenceController::WPKPreferenceController() = default;

WPKPreferenceController::~WPKPreferenceController()
{
    // The icons belong to their clients, not to the rows that show them.
    for (WPKPreferenceClient *client : std::as_const(m_allPrefClients))
        if (WPKIconbarPrefItem *item = client->iconbarPrefItem())
            item->setParent(nullptr);
    if (m_shownPane)
        m_shownPane->setParent(nullptr);
    delete m_window.data();
}

void WPKPreferenceController::addPreferenceClient(WPKPreferenceClient *client, bool)
{
    if (!client)
        return;
    m_allPrefClients.append(client);
    // A client deleted while the window lives (a plug-in unloaded) leaves every list at once;
    // only its address is used here, the object is already gone.
    connect(client, &QObject::destroyed, this, [this, client] {
        m_allPrefClients.removeAll(client);
        m_allOrderedPrefClients.removeAll(client);
        for (QList<WPKPreferenceClient *> &clients : m_prefClients)
            clients.removeAll(client);
        m_showAllStale = true;
    });
    WPKIconbarPrefItem *item = client->iconbarPrefItem();
    if (item) {
        connect(item, &QAbstractButton::clicked, this, [this, item] { iconbarItemActivated(item); });
        m_prefClients[item->categoryName()].append(client);
    }
    m_showAllStale = true;
    if (m_window && m_currentIdentifier == QLatin1String(showAllIdentifier))
        showAllIcons();
}

void WPKPreferenceController::setCategoryOrder(const QStringList &order)
{
    m_categoryOrderedList = order;
    m_showAllStale = true;
}

void WPKPreferenceController::setMainIconImage(const QImage &image)
{
    if (image.isNull())
        return;
    m_appImage = image;
    if (m_showAllToolbarItem)
        m_showAllToolbarItem->setIcon(QIcon(QPixmap::fromImage(image)));
}

QList<WPKPreferenceClient *> WPKPreferenceController::getPrefClientsFromCategory(const QString &category) const
{
    if (category.isNull())
        return m_allPrefClients;
    return m_prefClients.value(category);
}

void WPKPreferenceController::loadInterface()
{
    if (m_window)
        return;
    m_window = new WPKPreferencesWindow;
    m_window->setShouldClose([this] { return windowShouldClose(); });
    m_prefView = new QWidget;
    m_window->setCentralWidget(m_prefView);

    m_globalControlsView = new QWidget(m_prefView);
    m_globalControlsView->setFixedHeight(kGlobalControlsHeight);
    auto *controls = new QHBoxLayout(m_globalControlsView);
    m_helpButton = new QPushButton(QStringLiteral("?"), m_globalControlsView);
    m_helpButton->setToolTip(wpkString("Help"));
    m_defaultsButton = new QPushButton(wpkString("Restore Defaults"), m_globalControlsView);
    m_applyButton = new QPushButton(wpkString("Apply"), m_globalControlsView);
    controls->addWidget(m_helpButton);
    controls->addStretch();
    controls->addWidget(m_defaultsButton);
    controls->addWidget(m_applyButton);
    connect(m_helpButton, &QPushButton::clicked, this, [this] { showHelpForClient(); });
    connect(m_defaultsButton, &QPushButton::clicked, this, [this] { restoreDefaults(); });
    connect(m_applyButton, &QPushButton::clicked, this, [this] { applyPreferences(); });
    m_globalControlsView->hide();

    m_prefSearchField = new QLineEdit;
    m_prefSearchField->setFixedSize(120, 22);
    m_prefSearchField->setClearButtonEnabled(true);
    connect(m_prefSearchField, &QLineEdit::textChanged, this, [this](const QString &text) { searchActivated(text); });

    setupToolbar();
    m_window->resize(showAllWidth, 200);
    showAllIcons();
}

void WPKPreferenceController::setupToolbar()
{
    m_toolbar = new QToolBar(m_window);
    m_toolbar->setObjectName(QStringLiteral("WPKPreferencesV3"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->toggleViewAction()->setEnabled(false);

    m_showAllToolbarItem = m_toolbar->addAction(wpkString("Show All"));
    m_showAllToolbarItem->setObjectName(QLatin1String(showAllIdentifier));
    m_showAllToolbarItem->setCheckable(true);
    if (!m_appImage.isNull())
        m_showAllToolbarItem->setIcon(QIcon(QPixmap::fromImage(m_appImage)));
    connect(m_showAllToolbarItem, &QAction::triggered, this, [this] { showAllIcons(); });
    m_toolbar->addSeparator();

    // The back/forward pair, side by side over its label "Browse" as the
    // Show All item stands over its own.
    const QStyle *style = m_window->style();
    m_previousAction = new QAction(style->standardIcon(QStyle::SP_ArrowBack), QString(), m_toolbar);
    m_nextAction = new QAction(style->standardIcon(QStyle::SP_ArrowForward), QString(), m_toolbar);
    auto *navigation = new QWidget;
    navigation->setObjectName(QStringLiteral("NavigationSegmentedControl"));
    navigation->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(navigation);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *segments = new QHBoxLayout;
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    segments->addStretch();
    for (QAction *action : {m_previousAction, m_nextAction}) {
        action->setToolTip(QStringLiteral("Browse"));
        action->setEnabled(false);
        auto *segment = new QToolButton(navigation);
        segment->setDefaultAction(action);
        segment->setAutoRaise(true);
        segment->setIconSize(QSize(16, 16));
        segments->addWidget(segment);
    }
    segments->addStretch();
    column->addLayout(segments);
    auto *browse = new QLabel(QStringLiteral("Browse"), navigation);
    browse->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    column->addWidget(browse);
    m_toolbar->addWidget(navigation);
    connect(m_previousAction, &QAction::triggered, this, [this] { previousSegmentActivated(); });
    connect(m_nextAction, &QAction::triggered, this, [this] { nextSegmentActivated(); });

    auto *spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolbar->addWidget(spacer);
    m_toolbar->addWidget(m_prefSearchField);
    m_currentIdentifier = QLatin1String(showAllIdentifier);
    m_window->addToolBar(Qt::TopToolBarArea, m_toolbar);
}

void WPKPreferenceController::setupAllIcons()
{
    // Detach the icons from the rows of an earlier page before dropping it.
    for (WPKPreferencesIconBar *row : std::as_const(m_rows))
        for (WPKIconbarPrefItem *item : row->iconbarArray())
            item->setParent(nullptr);
    delete m_showAllIconsView;
    m_rows.clear();
    m_showAllIconsView = new QWidget(m_prefView);
    m_allOrderedPrefClients.clear();
    int y = 0;
    bool gray = true;
    for (const QString &category : std::as_const(m_categoryOrderedList)) {
        auto *row = new WPKPreferencesIconBar(m_showAllIconsView);
        row->resize(showAllWidth, 20);
        row->setGrayEnabled(gray);
        row->setCategoryNameString(category);
        for (WPKPreferenceClient *client : m_prefClients.value(category)) {
            m_allOrderedPrefClients.append(client);
            row->addIconbarItem(client->iconbarPrefItem());
        }
        gray = !gray;
        row->sizeToFit();
        row->move(0, y); // the first category at the top
        y += row->height();
        m_rows.append(row);
    }
    m_showAllIconsView->resize(showAllWidth, y);
    m_showAllStale = false;
    // New rows (and a client come since) follow the search still typed.
    if (m_prefSearchField && !m_prefSearchField->text().isEmpty())
        searchActivated(m_prefSearchField->text());
}

void WPKPreferenceController::resizeContent(int contentHeight, int contentWidth)
{
    const int toolbarHeight = m_toolbar ? m_toolbar->sizeHint().height() : 0;
    // Only the size changes: the frame's top-left, title bar included, stays.
    QRect frame = WPKPreferencesWindow::frameKeepingTopEdge(m_window->geometry(), contentHeight + toolbarHeight);
    frame.setWidth(contentWidth);
    m_window->resizeKeepingTopEdge(frame.size());
}

void WPKPreferenceController::showAllIcons()
{
    if (!m_window)
        return;
    const bool rebuilt = m_showAllStale;
    if (m_showAllStale)
        setupAllIcons();
    m_previousAction->setEnabled(false);
    m_nextAction->setEnabled(false);
    if (!rebuilt && !m_currentClient && m_showAllIconsView->isVisibleTo(m_prefView)
        && m_currentIdentifier == QLatin1String(showAllIdentifier)) {
        m_showAllToolbarItem->setChecked(true);
        return;
    }
    if (QWidget *focus = m_window->focusWidget())
        focus->clearFocus();
    m_currentClient = nullptr;
    if (m_shownPane) {
        m_shownPane->hide();
        m_shownPane->setParent(nullptr);
        m_shownPane = nullptr;
    }
    m_globalControlsView->hide();
    resetWindowTitle();
    resizeContent(m_showAllIconsView->height());
    m_showAllIconsView->move(0, 0);
    m_showAllIconsView->show();
    m_currentIdentifier = QLatin1String(showAllIdentifier);
    m_showAllToolbarItem->setChecked(true);
}

void WPKPreferenceController::setCurrentClient(WPKPreferenceClient *client)
{
    if (QWidget *focus = m_window->focusWidget())
        focus->clearFocus();
    m_currentClient = client;
    resetWindowTitle();
    const qsizetype i = client ? m_allOrderedPrefClients.indexOf(client) : -1;
    m_previousAction->setEnabled(i >= 1);
    m_nextAction->setEnabled(i >= 0 && i + 1 < m_allOrderedPrefClients.size());
    m_showAllToolbarItem->setChecked(false);

    if (m_shownPane) {
        m_shownPane->hide();
        m_shownPane->setParent(nullptr);
        m_shownPane = nullptr;
    }
    if (m_showAllIconsView)
        m_showAllIconsView->hide();
    auto *display = dynamic_cast<WPKPreferenceClientDisplay *>(client);
    if (display)
        display->preferencesWillDisplayPreferencesClient(client);
    QWidget *pane = client ? client->preferencesClientView() : nullptr;
    if (pane) {
        // Polished in the window, as shown, before its layout is asked.
        pane->setParent(m_prefView);
        pane->ensurePolished();
    }
    const QRect paneRect =
        pane ? WPKPreferencesWindow::paneFrame(pane->size(), pane->testAttribute(Qt::WA_Resized), pane->sizeHint(),
                                               pane->minimumSize().expandedTo(pane->minimumSizeHint()), showAllWidth)
             : QRect(0, 0, showAllWidth, 0);
    resizeContent(paneRect.height() + kGlobalControlsHeight, paneRect.width());
    auto *help = dynamic_cast<WPKPreferenceClientHelp *>(client);
    m_helpButton->setEnabled(help && !help->helpURL().isEmpty());
    // The pane at the top across the window, the global controls below it.
    if (pane) {
        pane->setGeometry(paneRect);
        pane->show();
        m_shownPane = pane;
    }
    m_globalControlsView->setGeometry(0, paneRect.height(), paneRect.width(), kGlobalControlsHeight);
    m_globalControlsView->show();
    if (display)
        display->preferencesDidDisplayPreferencesClient(client);
}

WPKPreferenceClient *WPKPreferenceController::clientFromIdentifier(const QString &identifier) const
{
    for (WPKPreferenceClient *client : m_allPrefClients) {
        const WPKIconbarPrefItem *item = client->iconbarPrefItem();
        if (item && item->identifier() == identifier)
            return client;
    }
    return nullptr;
}

void WPKPreferenceController::showPreferencesPanel(QObject *)
{
    loadInterface();
    if (m_showAllStale && !m_currentClient)
        showAllIcons();
    resetWindowTitle();
    if (!m_window->isVisible())
        m_window->placeOnScreen();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    if (auto *display = dynamic_cast<WPKPreferenceClientDisplay *>(m_currentClient.data()))
        display->preferencesWillDisplayPreferencesClient(m_currentClient.data());
}

void WPKPreferenceController::showPreferencesPanelWithClient(WPKPreferenceClient *client)
{
    showPreferencesPanel(nullptr);
    if (!client)
        return;
    QObject *shared = platform::ClassRegistry::sharedInstance(QString::fromLatin1(client->metaObject()->className()));
    if (auto *sharedClient = qobject_cast<WPKPreferenceClient *>(shared)) {
        if (const WPKIconbarPrefItem *item = sharedClient->iconbarPrefItem())
            m_currentIdentifier = item->identifier();
        setCurrentClient(sharedClient);
    }
}

void WPKPreferenceController::setTitle(const QString &title)
{
    if (m_window)
        m_window->setWindowTitle(title);
}

void WPKPreferenceController::close()
{
    if (m_window && m_window->isVisible())
        m_window->close();
}

void WPKPreferenceController::resetWindowTitle()
{
    const WPKIconbarPrefItem *item = m_currentClient ? m_currentClient->iconbarPrefItem() : nullptr;
    const QString name = item ? item->title() : QCoreApplication::applicationName();
    setTitle(wpkString("%@ Preferences").replace(QLatin1String("%@"), name));
}

void WPKPreferenceController::iconbarItemActivated(WPKIconbarPrefItem *item)
{
    if (item)
        setCurrentClientFromIdentifier(item->identifier());
}

void WPKPreferenceController::setCurrentClientFromIdentifier(const QString &identifier)
{
    loadInterface();
    m_currentIdentifier = identifier;
    setCurrentClient(clientFromIdentifier(identifier));
}

void WPKPreferenceController::nextSegmentActivated()
{
    const qsizetype i = m_allOrderedPrefClients.indexOf(m_currentClient.data());
    if (i >= 0 && i + 1 < m_allOrderedPrefClients.size())
        setCurrentClientFromIdentifier(m_allOrderedPrefClients[i + 1]->iconbarPrefItem()->identifier());
}

void WPKPreferenceController::previousSegmentActivated()
{
    const qsizetype i = m_allOrderedPrefClients.indexOf(m_currentClient.data());
    if (i >= 1)
        setCurrentClientFromIdentifier(m_allOrderedPrefClients[i - 1]->iconbarPrefItem()->identifier());
}

void WPKPreferenceController::searchActivated(const QString &text)
{
    platform::log(QStringLiteral("searching..."));
    for (WPKPreferenceClient *client : std::as_const(m_allPrefClients))
        if (WPKIconbarPrefItem *item = client->iconbarPrefItem())
            item->setFitsDescription(!text.isEmpty() && item->descriptionListAsString().contains(text, Qt::CaseSensitive));
    for (WPKPreferencesIconBar *row : std::as_const(m_rows))
        row->setDarker(!text.isEmpty());
    if (m_showAllIconsView)
        m_showAllIconsView->update();
}

QString WPKPreferenceController::helpFolder()
{
    return helpFolderSetting();
}

void WPKPreferenceController::setHelpFolder(const QString &folder)
{
    helpFolderSetting() = folder;
}

bool WPKPreferenceController::isHelpURLAllowed(const QUrl &url, const QString &helpFolder)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (!url.isLocalFile() || helpFolder.isEmpty())
        return false;
    // Symbolic links and ".." are resolved before the folder is compared.
    const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
    const QString folder = QFileInfo(helpFolder).canonicalFilePath();
    if (file.isEmpty() || folder.isEmpty())
        return false;
    return file.startsWith(folder + QLatin1Char('/'));
}

void WPKPreferenceController::showHelpForClient()
{
    auto *help = dynamic_cast<WPKPreferenceClientHelp *>(m_currentClient.data());
    if (!help) {
        // A pane without help of its own: the same alert as the print windows'.
        platform::showHelpForKey(QString(), wpkString("Help not yet available"), wpkString("OK"));
        return;
    }
    const QUrl url = help->helpURL();
    if (url.isEmpty())
        return;
    if (!isHelpURLAllowed(url, helpFolder())) {
        platform::log(QStringLiteral("Preferences: help page refused (not a web page or a file of the help): %1")
                          .arg(url.toString()));
        return;
    }
    QDesktopServices::openUrl(url);
}

void WPKPreferenceController::restoreDefaults()
{
    if (m_currentClient)
        m_currentClient->defaultsActivated(m_defaultsButton);
}

void WPKPreferenceController::applyPreferences()
{
    // Apply closes the window, and closing saves every client; a window
    // not shown (nothing to close) saves them at once.
    if (m_window && m_window->isVisible())
        m_window->close();
    else
        saveEveryClient();
}

bool WPKPreferenceController::windowShouldClose()
{
    saveEveryClient();
    return true;
}

void WPKPreferenceController::endEditing()
{
    // An input method's composition is committed into its field, and the
    // widget with the focus gives it up, which ends a cell editor with its
    // text (a field shows its text at once); it takes the focus back when
    // the window stays.
    QGuiApplication::inputMethod()->commit();
    if (!m_window)
        return;
    QPointer<QWidget> focus = m_window->focusWidget();
    if (!focus)
        return;
    focus->clearFocus();
    if (focus && focus->isVisible())
        focus->setFocus(Qt::OtherFocusReason);
}

void WPKPreferenceController::saveEveryClient()
{
    // What is being typed is part of what is applied.
    endEditing();
    for (WPKPreferenceClient *client : std::as_const(m_allPrefClients))
        client->savePreferences();
}
