#include "WABCategoryPanelController.h"

#include "WABPluginStrings.h"

#include "WTKCheckButtonDelegate.h"
#include "WTKHUDButton.h"
#include "WTKImageTextCellDelegate.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMetaObject>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kStoreClass = QStringLiteral("WABCategoryController");
const QString kChangedNotification = QStringLiteral("WABLabelChangedNotification");

// The client a responder belongs to, when it takes part in the panel now.
WABCategoryPanelClient *clientOf(QObject *object)
{
    for (QObject *at = object; at; at = at->parent()) {
        if (auto *client = dynamic_cast<WABCategoryPanelClient *>(at))
            return client->isCompatibleWithCategoryPanel() ? client : nullptr;
        if (at->isWidgetType() && static_cast<QWidget *>(at)->isWindow())
            break;
    }
    return nullptr;
}

QObject *clientObject(QObject *object)
{
    for (QObject *at = object; at; at = at->parent()) {
        if (dynamic_cast<WABCategoryPanelClient *>(at))
            return at;
    }
    return nullptr;
}

// The heads-up look: light text and controls on a dark, slightly see-through
// ground.
void applyHUDLook(QWidget *panel)
{
    QPalette palette = panel->palette();
    const QColor ground(32, 32, 32, 235), field(48, 48, 48, 235), light(235, 235, 235);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, ground);
        palette.setColor(group, QPalette::Base, field);
        palette.setColor(group, QPalette::AlternateBase, field);
        palette.setColor(group, QPalette::Button, QColor(70, 70, 70));
        palette.setColor(group, QPalette::WindowText, light);
        palette.setColor(group, QPalette::Text, light);
        palette.setColor(group, QPalette::ButtonText, light);
        palette.setColor(group, QPalette::Highlight, QColor(90, 110, 140));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, ground);
    palette.setColor(QPalette::Disabled, QPalette::Base, field);
    palette.setColor(QPalette::Disabled, QPalette::Button, QColor(60, 60, 60));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(130, 130, 130));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(130, 130, 130));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(130, 130, 130));
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
}

} // namespace

// The menus, the toolbar and the views reach the panel by class name.
const bool panelRegistered = [] {
    platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryPanelController"),
                                           [] { return WABCategoryPanelController::sharedInstance(); });
    return true;
}();

WABCategoryPanelController *WABCategoryPanelController::sharedInstance()
{
    static QPointer<WABCategoryPanelController> shared;
    if (!shared)
        shared = new WABCategoryPanelController(nullptr, nullptr, qApp);
    return shared;
}

QList<WABCategoryPanelModel::Category> WABCategoryPanelController::storeCategories(qint16 type)
{
    QList<WABCategoryPanelModel::Category> rows;
    QObject *store = platform::ClassRegistry::sharedInstance(kStoreClass);
    if (!store || store->metaObject()->indexOfMethod("categoryObjectsContainingType(int,bool)") < 0)
        return rows;
    QList<QObject *> categories;
    QMetaObject::invokeMethod(store, "categoryObjectsContainingType", Qt::DirectConnection,
                              Q_RETURN_ARG(QList<QObject *>, categories), Q_ARG(int, type), Q_ARG(bool, true));
    for (QObject *category : std::as_const(categories)) {
        const QVariant object = QVariant::fromValue(category);
        rows.append({ platform::valueForKey(object, QStringLiteral("uniqueId")).toString(),
                      platform::valueForKey(object, QStringLiteral("name")).toString(),
                      platform::valueForKey(object, QStringLiteral("color")).value<QColor>() });
    }
    return rows;
}

WABCategoryPanelController::WABCategoryPanelController(WABCategoryPanelModel::Categories categories,
                                                       platform::UserDefaults *defaults, QObject *parent)
    : QObject(parent)
    , m_model(categories ? std::move(categories) : WABCategoryPanelModel::Categories(&storeCategories))
    , m_defaults(defaults ? defaults : &platform::UserDefaults::standardUserDefaults())
{
    m_delayedReload = new QTimer(this);
    m_delayedReload->setSingleShot(true);
    m_delayedReload->setInterval(200);
    connect(m_delayedReload, &QTimer::timeout, this,
            [this] { reloadWithSelectedObjectsFromResponder(m_pendingResponder); });
    m_model.reloadCategories();
    platform::NotificationCenter::defaultCenter().addObserver(this, kChangedNotification, nullptr,
                                                              [this](const platform::Notification &) {
                                                                  if (m_refreshing)
                                                                      return;
                                                                  m_model.reloadCategories();
                                                                  reloadWithSelectedObjectsFromResponder(
                                                                      m_currentResponder);
                                                              });
    if (qApp)
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget *, QWidget *now) { followFocus(now); });
}

WABCategoryPanelController::~WABCategoryPanelController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // Closing the panel moves the focus: nothing may follow it any more.
    if (qApp)
        disconnect(qApp, nullptr, this, nullptr);
    m_table = nullptr;
    m_panel.reset();
}

QWidget *WABCategoryPanelController::categoryPanel()
{
    if (!m_panel)
        buildPanel();
    return m_panel.get();
}

QPoint WABCategoryPanelController::centredOrigin(const QSize &panelSize, const QRect &available)
{
    // A larger panel keeps its top-left corner (and title) on the screen.
    return {std::max(available.left(), available.x() + (available.width() - panelSize.width()) / 2),
            std::max(available.top(), available.y() + (available.height() - panelSize.height()) / 2)};
}

void WABCategoryPanelController::buildPanel()
{
    m_panel = std::make_unique<QWidget>(nullptr, Qt::Tool);
    m_panel->setWindowTitle(WABPluginString("Categories"));
    m_panel->setObjectName(QStringLiteral("WABCategoryInspector"));
    applyHUDLook(m_panel.get());
    m_panel->installEventFilter(this);
    m_fade = new QPropertyAnimation(m_panel.get(), "windowOpacity", this);
    m_fade->setDuration(fadeMilliseconds);
    connect(m_fade, &QPropertyAnimation::finished, this, &WABCategoryPanelController::fadeFinished);
    auto *layout = new QVBoxLayout(m_panel.get());
    m_table = new QTableWidget(0, 2, m_panel.get());
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setShowGrid(false);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // The names in the small type of the panels; a vertical scroller always,
    // so the columns keep their width as categories come and go, and none
    // across.
    QFont small = m_table->font();
    small.setPointSize(11);
    m_table->setFont(small);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The boxes in their category's small coloured look; the names in the
    // heads-up image-text cell, a primary category's on its colour.
    WTKCheckButtonDelegate::installCategoryBoxes(m_table, 0);
    auto *names = new WTKImageTextCellDelegate(m_table);
    names->cell().setHUDMode(true);
    names->setWillDisplayCell([](WTKImageTextCell &cell, const QModelIndex &index) {
        cell.setFont(index.data(Qt::FontRole).value<QFont>());
        const QColor primary = index.data(Qt::BackgroundRole).value<QBrush>().color();
        const bool rounded = index.data(Qt::BackgroundRole).isValid();
        cell.setSelectedBgColor(rounded ? primary : QColor());
        cell.setDrawBezierBackground(rounded);
    });
    m_table->setItemDelegateForColumn(1, names);
    layout->addWidget(m_table, 1);
    auto *buttons = new QHBoxLayout;
    // The panel is a heads-up one: its buttons wear the dark skin, white titles.
    const auto hudButton = [this](const QString &title) {
        auto *button = new WTKHUDButton(m_panel.get());
        button->setTitle(title);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedHeight(wtkHUDButtonHeight(WTKControlSize::Regular));
        return button;
    };
    m_setPrimaryButton = hudButton(WABPluginString("Set Primary"));
    m_editButton = hudButton(WABPluginString("Edit Categories..."));
    buttons->addWidget(m_setPrimaryButton);
    buttons->addStretch();
    buttons->addWidget(m_editButton);
    layout->addLayout(buttons);
    m_panel->resize(260, 300);
    m_table->installEventFilter(this);
    m_table->viewport()->installEventFilter(this);
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (m_refreshing || item->column() != 0)
            return;
        setCheckedAtRow(item->row(), item->checkState() == Qt::Checked);
    });
    connect(m_setPrimaryButton, &QAbstractButton::clicked, this,
            &WABCategoryPanelController::categorySetPrimaryButtonActivated);
    connect(m_editButton, &QAbstractButton::clicked, this, &WABCategoryPanelController::categoryEditButtonActivated);
    refreshTable();
}

void WABCategoryPanelController::refreshTable()
{
    if (!m_table)
        return;
    m_refreshing = true;
    const QList<WABCategoryPanelModel::Category> &rows = m_model.rows();
    m_table->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const WABCategoryPanelModel::Category &category = rows.at(row);
        auto *box = new QTableWidgetItem;
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
        if (m_model.isEnabled(row))
            flags |= Qt::ItemIsEnabled;
        box->setFlags(flags);
        const WABCategoryPanelModel::State state = m_model.state(row);
        box->setCheckState(state == WABCategoryPanelModel::State::On
                               ? Qt::Checked
                               : (state == WABCategoryPanelModel::State::Mixed ? Qt::PartiallyChecked : Qt::Unchecked));
        // The box in the category's colour, black for one without; "No
        // Category" has none.
        if (row > 0)
            box->setData(WTKCheckButtonDelegate::ColorRole,
                         category.color.isValid() ? category.color : QColor(Qt::black));
        m_table->setItem(row, 0, box);
        auto *name = new QTableWidgetItem(category.name);
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        QFont font = m_table->font();
        font.setBold(m_model.isPrimary(row));
        name->setFont(font);
        // The primary category of a selected record is drawn on its colour,
        // rounded ("No Category" takes the bold type only).
        if (m_model.isPrimary(row) && row > 0)
            name->setBackground(category.color.isValid() ? category.color : QColor(Qt::black));
        m_table->setItem(row, 1, name);
    }
    m_setPrimaryButton->setEnabled(m_model.canSetPrimary() && !m_model.records().isEmpty());
    m_refreshing = false;
}

void WABCategoryPanelController::showCategoryInspector(bool show)
{
    QWidget *panel = categoryPanel();
    if (!show) {
        // Closed once the fade has made it invisible.
        if (panel->isVisible())
            fadeTo(0);
        else
            m_fade->stop();
        return;
    }
    reloadWithSelectedObjectsFromResponder(m_currentResponder);
    if (!panel->isVisible()) {
        panel->setWindowOpacity(0);
        placePanel();
    }
    panel->show();
    panel->raise();
    panel->activateWindow();
    fadeTo(1);
    m_visible = true;
    m_defaults->setBool(true, visibleDefaultsKey);
    panelDidOpenOrClose(false);
}

bool WABCategoryPanelController::isFading() const
{
    return m_fade && m_fade->state() == QAbstractAnimation::Running;
}

void WABCategoryPanelController::fadeTo(qreal opacity)
{
    m_fade->stop();
    m_fade->setStartValue(m_panel->windowOpacity());
    m_fade->setEndValue(opacity);
    m_fade->start();
}

void WABCategoryPanelController::fadeFinished()
{
    // A fade in that followed a fade out leaves the panel open.
    if (!m_panel || m_panel->windowOpacity() > 0)
        return;
    m_closingAfterFade = true;
    m_panel->close();
    m_closingAfterFade = false;
}

void WABCategoryPanelController::placePanel()
{
    if (m_placed)
        return;
    m_placed = true;
    // On the screen the user works on.
    QWidget *over = QApplication::activeWindow();
    if (over == m_panel.get())
        over = nullptr;
    QScreen *screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (screen)
        m_panel->move(centredOrigin(m_panel->frameGeometry().size(), screen->availableGeometry()));
}

// The toolbar's category button shows whether the panel is open.
void WABCategoryPanelController::panelDidOpenOrClose(bool closing)
{
    if (QObject *main = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController")))
        if (main->metaObject()->indexOfMethod("categoryPanelDidOpenOrClose(bool)") >= 0)
            QMetaObject::invokeMethod(main, "categoryPanelDidOpenOrClose", Qt::DirectConnection, Q_ARG(bool, closing));
}

void WABCategoryPanelController::reloadWithSelectedObjectsFromResponder(QObject *responder)
{
    m_followPending = false;
    m_delayedReload->stop();
    WABCategoryPanelClient *client = clientOf(responder);
    if (!client) {
        m_currentResponder.clear();
        m_model.clear();
    } else {
        m_currentResponder = responder;
        m_model.clear();
        m_model.reload(client->categoryPanelSelectedRecords());
    }
    refreshTable();
}

void WABCategoryPanelController::selectedObjectsDidChange(QObject *responder, int rowCount)
{
    if (!responder || responder != m_currentResponder || !m_visible || !clientOf(responder))
        return;
    if (rowCount > 2) {
        m_pendingResponder = responder;
        m_delayedReload->start();
    } else {
        reloadWithSelectedObjectsFromResponder(responder);
    }
}

void WABCategoryPanelController::followResponder(QObject *responder)
{
    if (m_visible) {
        reloadWithSelectedObjectsFromResponder(responder);
        return;
    }
    m_delayedReload->stop();
    m_currentResponder = clientOf(responder) ? responder : nullptr;
    m_followPending = true;
}

void WABCategoryPanelController::catchUp() const
{
    if (m_followPending)
        const_cast<WABCategoryPanelController *>(this)->reloadWithSelectedObjectsFromResponder(m_currentResponder);
}

const WABCategoryPanelModel &WABCategoryPanelController::model() const
{
    catchUp();
    return m_model;
}

QTableWidget *WABCategoryPanelController::categoriesTableView() const
{
    catchUp();
    return m_table;
}

WTKHUDButton *WABCategoryPanelController::setPrimaryButton() const
{
    catchUp();
    return m_setPrimaryButton;
}

WTKHUDButton *WABCategoryPanelController::editButton() const
{
    catchUp();
    return m_editButton;
}

bool WABCategoryPanelController::isReloadPending() const { return m_delayedReload->isActive(); }

void WABCategoryPanelController::followFocus(QWidget *now)
{
    // Working in the panel itself keeps what it shows.
    if (m_panel && now && (now == m_panel.get() || m_panel->isAncestorOf(now)))
        return;
    followResponder(clientObject(now));
}

void WABCategoryPanelController::afterChange()
{
    QObject *responder = m_currentResponder;
    reloadWithSelectedObjectsFromResponder(responder);
    if (WABCategoryPanelClient *client = clientOf(responder))
        client->categoryPanelDidChangeRecords();
    m_refreshing = true;
    platform::NotificationCenter::defaultCenter().postNotification(
        kChangedNotification, platform::ClassRegistry::sharedInstance(kStoreClass),
        QVariant::fromValue(platform::ClassRegistry::sharedInstance(kStoreClass)));
    m_refreshing = false;
}

void WABCategoryPanelController::setCheckedAtRow(int row, bool checked)
{
    catchUp();
    m_model.setChecked(row, checked);
    afterChange();
}

void WABCategoryPanelController::spaceKeyPressedForTableView()
{
    catchUp();
    const QModelIndexList selected = m_table ? m_table->selectionModel()->selectedRows() : QModelIndexList();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    if (!m_model.isEnabled(row))
        return;
    setCheckedAtRow(row, m_model.state(row) == WABCategoryPanelModel::State::Off);
}

bool WABCategoryPanelController::eventFilter(QObject *watched, QEvent *event)
{
    if (m_panel && watched == m_panel.get()) {
        switch (event->type()) {
        case QEvent::Close:
            // The close button fades the panel out; it closes when invisible.
            if (!m_closingAfterFade) {
                event->ignore();
                showCategoryInspector(false);
                return true;
            }
            break;
        case QEvent::Hide:
            if (m_visible && !event->spontaneous()) {
                m_visible = false;
                m_defaults->setBool(false, visibleDefaultsKey);
                panelDidOpenOrClose(true);
            }
            break;
        case QEvent::WindowActivate:
            panelDidOpenOrClose(false);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
    // A press on a row's box chooses the row as well (the box takes the
    // press for itself), so "Set Primary" acts on the category just ticked.
    if (m_table && watched == m_table->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QModelIndex index = m_table->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (index.isValid())
            m_table->selectRow(index.row());
        return QObject::eventFilter(watched, event);
    }
    if (watched == m_table && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        spaceKeyPressedForTableView();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void WABCategoryPanelController::categorySetPrimaryButtonActivated()
{
    catchUp();
    const QModelIndexList selected = m_table ? m_table->selectionModel()->selectedRows() : QModelIndexList();
    if (!selected.isEmpty())
        m_model.setPrimary(selected.first().row());
    afterChange();
}

void WABCategoryPanelController::categoryEditButtonActivated()
{
    QObject *store = platform::ClassRegistry::sharedInstance(kStoreClass);
    if (store && store->metaObject()->indexOfMethod("createNewCategory(QObject*)") >= 0)
        QMetaObject::invokeMethod(store, "createNewCategory", Qt::DirectConnection,
                                  Q_ARG(QObject *, m_editButton));
}
