#include "WCMKComPicker.h"

#include "platform/foundation/UserDefaults.h"

#include "WCMKCallManager.h"
#include "WCMKChatManager.h"
#include "WCMKComPickerBackgroundView.h"
#include "WCMKConstants.h"
#include "WCMKCoreRecord.h"
#include "WCMKDocumentManager.h"
#include "WCMKEmailManager.h"
#include "WCMKFaxManager.h"
#include "WCMKRecordManager.h"
#include "WCMKSmsManager.h"

#include "WTKButtonArtwork.h"
#include "WTKImageTextCellDelegate.h"
#include "WTKListSupport.h"
#include "WFKImageAdditions.h"
#include "WTKScroller.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/HideWhileInactive.h"
#include "platform/ui/PasteboardTypes.h"
#include "platform/ui/WindowFrame.h"

#include <QComboBox>
#include <QDrag>
#include <QMimeData>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMutex>
#include <QPushButton>
#include <QEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace {

void registerDragTypes()
{
    static const bool registered = [] {
        const std::pair<const char *, const char *> types[] = {
            {"ComUIDsPickerPboardType", "application/x-pelmora-com-uids-picker"},
            {"ComURIsPickerPboardType", "application/x-pelmora-com-uris-picker"},
            {"WABURICom", "application/x-pelmora-uri-com"},
            {"WABUIDCom", "application/x-pelmora-uid-com"},
        };
        for (const auto &[name, mime] : types)
            platform::registerPasteboardType({QString::fromLatin1(name), QString::fromLatin1(mime), 256 * 1024});
        return true;
    }();
    Q_UNUSED(registered);
}

WCMKRecordManagerProtocol *managerForKind(int kind)
{
    switch (kind) {
    case 0: return WCMKEmailManager::sharedInstance();
    case 1: return WCMKCallManager::sharedInstance();
    case 2: return WCMKChatManager::sharedInstance();
    case 3: return WCMKDocumentManager::sharedInstance();
    case 4: return WCMKFaxManager::sharedInstance();
    case 5: return WCMKSmsManager::sharedInstance();
    default: return nullptr;
    }
}

// The picker's list: drops are refused, Space and Return are taken and ignored.
class PickerListView : public QListView
{
public:
    PickerListView()
    {
        setDragEnabled(true);
        setAcceptDrops(false);
        setDragDropMode(QAbstractItemView::DragOnly);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The picker lives in a HUD panel: its list scrolls with the HUD skin.
        auto *scroller = new WTKScroller;
        scroller->setScrollStyle(WTKScrollStyleHUD);
        setVerticalScrollBar(scroller);
        setUniformItemSizes(true);
    }

    // The picture of a drag: the communication card with the count of rows,
    // or the row itself when one is dragged.
    QImage dragPicture(const QModelIndexList &indexes) const
    {
        QRect area;
        for (const QModelIndex &index : indexes)
            area |= visualRect(index);
        const QImage rows = area.isEmpty() ? QImage() : viewport()->grab(area).toImage();
        return WTKListDragImage(WFKImageAdditions::namedImage(QStringLiteral("ComCard.tiff")), indexes.size(), rows,
                                true);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            return;
        QListView::keyPressEvent(event);
    }
    void startDrag(Qt::DropActions supportedActions) override
    {
        const QModelIndexList indexes = selectedIndexes();
        QMimeData *data = indexes.isEmpty() ? nullptr : model()->mimeData(indexes);
        if (!data)
            return;
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        drag->setPixmap(QPixmap::fromImage(dragPicture(indexes)));
        drag->exec(supportedActions, Qt::CopyAction);
    }
};

// The rows: HUD image-text cells 19 points high, each ending in an arrow
// that opens its record.
class PickerRowCells : public WTKImageTextCellDelegate
{
public:
    using WTKImageTextCellDelegate::WTKImageTextCellDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {WTKImageTextCellDelegate::sizeHint(option, index).width(), WCMKComPicker::kRowHeight};
    }
};

} // namespace

WCMKComPicker *WCMKComPicker::sharedInstance()
{
    static QMutex lock;
    static WCMKComPicker *picker = nullptr;
    QMutexLocker locker(&lock);
    if (!picker)
        picker = new WCMKComPicker;
    return picker;
}

WCMKComPicker::WCMKComPicker()
    : m_model(new WTKPickerListModel(this))
{
    registerDragTypes();
    m_model->setDragTypes({QStringLiteral("ComUIDsPickerPboardType"), QStringLiteral("WABUIDCom")},
                          {QStringLiteral("ComURIsPickerPboardType"), QStringLiteral("WABURICom")});
}

WCMKComPicker::~WCMKComPicker()
{
    delete m_window;
    delete m_core;
}

QStringList WCMKComPicker::kindEntities()
{
    return {QStringLiteral("Email"), QStringLiteral("Call"), QStringLiteral("Chat"),
            QStringLiteral("Document"), QStringLiteral("Fax"), QStringLiteral("Sms")};
}

QStringList WCMKComPicker::dragTypes()
{
    return {QStringLiteral("ComUIDsPickerPboardType"), QStringLiteral("ComURIsPickerPboardType"),
            QStringLiteral("WABURICom"), QStringLiteral("WABUIDCom")};
}

QWidget *WCMKComPicker::pickerCoreView()
{
    if (!m_core)
        buildCoreView();
    return m_core;
}

void WCMKComPicker::buildCoreView()
{
    m_core = new QWidget;
    m_core->setObjectName(QStringLiteral("com"));
    m_core->setStyleSheet(QStringLiteral(
        "QWidget#com { background: transparent; }"
        "QListView { background: transparent; color: #eeeeee; border: none;"
        " selection-background-color: #3d6fb4; selection-color: white; }"
        "QLineEdit, QComboBox { background: #3a3a3a; color: #eeeeee; border: 1px solid #555555;"
        " border-radius: 3px; padding: 1px 4px; }"
        "QPushButton { color: #dddddd; background: transparent; border: none; font-weight: bold; }"));
    auto *column = new QVBoxLayout(m_core);
    column->setContentsMargins(6, 2, 6, 18);
    column->setSpacing(4);
    auto *top = new QHBoxLayout;
    m_close = new QPushButton;
    WTKButtonArtwork::registerImages();
    m_close->setIcon(QIcon(QPixmap::fromImage(WFKImageAdditions::imageNamedInBundleForClass(
        QStringLiteral("hud_titlebar-close"), QStringLiteral("WTKBorderView")))));
    m_close->setIconSize(QSize(15, 15));
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setFixedSize(15, 15);
    top->addWidget(m_close);
    top->addStretch(1);
    column->addLayout(top);
    auto *controls = new QHBoxLayout;
    m_popUp = new QComboBox;
    for (const char *title : {"Emails", "Calls", "Chats", "Mailings", "Faxes", "SMS"})
        m_popUp->addItem(WCMKLocalized(QString::fromLatin1(title)));
    m_search = new QLineEdit;
    m_search->setPlaceholderText(WCMKLocalized(QStringLiteral("Search")));
    m_search->setClearButtonEnabled(true);
    controls->addWidget(m_popUp);
    controls->addWidget(m_search, 1);
    column->addLayout(controls);
    m_list = new PickerListView;
    m_list->setModel(m_model);
    m_cells = new PickerRowCells(m_list);
    WTKImageTextCell &cell = m_cells->cell();
    cell.setHUDMode(true);
    cell.setShowActionCell(true);
    cell.setRightActionButtonTarget(this);
    cell.setRightActionButtonAction("openInSeparateWindowFromCell");
    cell.setRightActionButtonArrowImages(true);
    m_list->setItemDelegate(m_cells);
    column->addWidget(m_list, 1);

    m_popUp->setCurrentIndex(m_kind);
    connect(m_popUp, &QComboBox::activated, this, &WCMKComPicker::selectKind);
    connect(m_search, &QLineEdit::textChanged, this, &WCMKComPicker::setSearchText);
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        openRow(index.isValid() ? index.row() : -1);
    });
    connect(m_close, &QPushButton::clicked, this, [this] {
        if (m_window)
            m_window->close();
    });
    fetch();
}

QWidget *WCMKComPicker::pickerWindow() const
{
    return m_window;
}

void WCMKComPicker::showPickerWindow()
{
    if (!m_window) {
        m_window = new WCMKComPickerBackgroundView;
        m_window->setWindowTitle(WCMKLocalized(QStringLiteral("Communications")));
        auto *layout = new QVBoxLayout(m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(pickerCoreView());
        m_window->resize(260, 360);
        // Where the user left it; the first time, centred on the screen.
        if (!restoreFrame(m_window)) {
            if (const QScreen *screen = QGuiApplication::primaryScreen())
                m_window->move(screen->availableGeometry().center() - m_window->rect().center());
        }
        m_window->installEventFilter(this);
        connect(m_window, &WCMKComPickerBackgroundView::closeRequested, m_window, &QWidget::close);
        // A floating panel: out of sight while the program is not the
        // active one, back when it is.
        platform::hideWhileInactive(m_window);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

const QString WCMKComPicker::kFrameKey = platform::windowFrameKey(QStringLiteral("ComPickerWindow"));

bool WCMKComPicker::restoreFrame(QWidget *window)
{
    const std::optional<QRect> stored =
        platform::windowFrameFromString(platform::UserDefaults::standardUserDefaults().stringForKey(kFrameKey));
    if (!stored)
        return false;
    window->setGeometry(QRect(stored->topLeft(), QSize(std::max(stored->width(), window->minimumWidth()),
                                                       std::max(stored->height(), window->minimumHeight()))));
    return true;
}

void WCMKComPicker::saveFrame(const QWidget *window)
{
    platform::UserDefaults::standardUserDefaults().setObject(platform::windowFrameString(window->geometry()), kFrameKey);
}

bool WCMKComPicker::eventFilter(QObject *watched, QEvent *event)
{
    // The window's frame is kept whenever it moves, changes size or closes.
    if (watched == m_window && m_window
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Hide))
        saveFrame(m_window);
    return QObject::eventFilter(watched, event);
}

WCMKRecordManagerProtocol *WCMKComPicker::comManager() const
{
    return managerForKind(m_kind);
}

void WCMKComPicker::selectKind(int index)
{
    if (index >= 0 && index < kindEntities().size())
        m_kind = index;
    if (m_popUp)
        m_popUp->setCurrentIndex(m_kind);
    fetch();
}

void WCMKComPicker::fetch()
{
    QList<WTKPickerItem> items;
    WCMKRecordManager *store = WCMKRecordManager::sharedInstance();
    platform::ManagedObjectContext *context = store ? store->managedObjectContext() : nullptr;
    if (context != m_cachedContext) {
        forgetRows();
        m_cachedContext = context;
        if (context) {
            connect(context, &platform::ManagedObjectContext::objectsDidChange, this, &WCMKComPicker::forgetRows);
            connect(context, &platform::ManagedObjectContext::didSave, this, &WCMKComPicker::forgetRows);
        }
    }
    if (context) {
        const QList<platform::ManagedObject *> rows
            = context->executeFetchRequest(platform::FetchRequest(kindEntities().at(m_kind)));
        // A first load fills the rows read and hands the model that very
        // list (shared); a later one takes the rows read before.
        const bool first = m_rowCache.isEmpty();
        if (first) {
            m_rowCache.reserve(rows.size());
            m_rowCacheIndex.reserve(rows.size());
        } else {
            items.reserve(rows.size());
        }
        for (platform::ManagedObject *row : rows) {
            const auto *record = qobject_cast<WCMKCoreRecord *>(row);
            if (!record)
                continue;
            QString uniqueId = record->uniqueId();
            if (!first) {
                const auto cached = m_rowCacheIndex.constFind(uniqueId);
                if (cached != m_rowCacheIndex.cend()) {
                    items.append(m_rowCache.at(*cached));
                    continue;
                }
            }
            const QString main = record->mainPartSummary();
            WTKPickerItem item;
            item.uniqueId = std::move(uniqueId);
            item.uri = record->objectID().URIString();
            item.date = record->date();
            item.title = main.isEmpty() ? record->summary() : main;
            item.detail = record->secondPartSummary();
            // Only the key is kept: the flat text goes once folded.
            item.searchKey = WTKPickerListModel::searchKey(record->flatStringRepresentation());
            m_rowCacheIndex.insert(item.uniqueId, m_rowCache.size());
            if (!first)
                items.append(item);
            m_rowCache.append(std::move(item));
        }
        if (first)
            items = m_rowCache;
    }
    m_model->setItems(std::move(items));
}

void WCMKComPicker::forgetRows()
{
    m_rowCache.clear();
    m_rowCacheIndex.clear();
}

void WCMKComPicker::setSearchText(const QString &text)
{
    m_model->setFilterText(text);
}

QImage WCMKComPicker::dragPicture(const QModelIndexList &rows) const
{
    return m_list ? static_cast<const PickerListView *>(m_list)->dragPicture(rows) : QImage();
}

void WCMKComPicker::openInSeparateWindowFromCell()
{
    openRow(m_cells ? m_cells->lastTrackedIndex().row() : -1);
}

void WCMKComPicker::openRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    QObject *center = platform::ClassRegistry::sharedInstance(QStringLiteral("WABComCenterWindowController"));
    WCMKRecordManager *store = WCMKRecordManager::sharedInstance();
    if (!center || !store)
        return;
    const QString uniqueId = m_model->itemAt(row).uniqueId;
    const QList<platform::ManagedObject *> found = store->managedObjectContext()->executeFetchRequest(
        platform::FetchRequest(kindEntities().at(m_kind),
                               platform::Predicate::predicateWithFormat(QStringLiteral("uniqueId == %@"), {uniqueId})));
    if (found.isEmpty())
        return;
    QMetaObject::invokeMethod(center, "openInSeparateWindow",
                              Q_ARG(QList<QObject *>, QList<QObject *>{found.first()}));
}
