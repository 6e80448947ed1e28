#include "WABLinksTabController.h"

#include "WABFilterSegments.h"
#include "WABMetalBorderFilterView.h"
#include "WTKFilterSegmentedControl.h"

#include "WCMKLinkOpening.h"

#include <QCoreApplication>

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABAppearanceView.h"
#include "WABListDisplay.h"
#include "WABFilterSegments.h"
#include "WABHBox.h"
#include "WABListAppearance.h"
#include "WABListCellPainter.h"
#include "WABMetalBorderFilterView.h"
#include "WABShellArtwork.h"
#include "WTKCornerView.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKListSupport.h"
#include "WTKPopUpButtonMetalExtensions.h"
#include "WTKTableHeaderCell.h"
#include "WTKTableHeaderView.h"

#include "WCMKCoreEmail.h"
#include "WCMKCoreRecord.h"
#include "WCMKRecordManager.h"
#include "WCMKRecordManagerProtocol.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/mail/MailPasteboard.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/PasteboardTypes.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kTaskType = QStringLiteral("WABURITask");
const QString kEventType = QStringLiteral("WABURIEvent");
const QString kComType = QStringLiteral("WABURICom");
constexpr int ObjectRole = Qt::UserRole + 1;
constexpr int SecondLineRole = Qt::UserRole + 2;

QObject *linkManager()
{
    return platform::ClassRegistry::sharedInstance(QStringLiteral("WABLinkManager"));
}

QVariantList asVariants(const QList<platform::ManagedObject *> &objects)
{
    QVariantList list;
    for (platform::ManagedObject *object : objects)
        list << QVariant::fromValue<QObject *>(object);
    return list;
}

QList<platform::ManagedObject *> asObjects(const QVariantList &list)
{
    QList<platform::ManagedObject *> objects;
    for (const QVariant &item : list) {
        if (auto *object = qobject_cast<platform::ManagedObject *>(item.value<QObject *>()))
            objects << object;
    }
    return objects;
}

bool isCommunication(const platform::ManagedObject *object)
{
    return qobject_cast<const WCMKCoreRecord *>(object) != nullptr;
}

QString entityName(const platform::ManagedObject *object)
{
    return object && object->entity() ? object->entity()->name() : QString();
}

QColor storedCategoryColor(const QString &uniqueId)
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    WABCategory *category = categories ? categories->categoryForUniqueId(uniqueId) : nullptr;
    // An unknown id is "No Category": uncategorised, no dot.
    return category && category != categories->noneCategory() ? category->color() : QColor();
}

// The colour of a category of that type; none for "No Category".
QColor storedCategoryColorOfType(const QString &uniqueId, int type)
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    WABCategory *category = categories ? categories->categoryForUniqueId(uniqueId, qint16(type)) : nullptr;
    return category && category != categories->noneCategory() ? category->color() : QColor();
}

// The row's action button at the right end of its title, as the task and
// event lists draw it.
class LinkRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
        const QRect button = WABListCellPainter::actionButtonRect(option.rect);
        if (!button.isEmpty())
            opt.rect.setRight(button.left() - 3);
        // A communication's second part: a short text at the end of the
        // row, right-aligned before the button; the title gives way to it.
        const QString second = index.data(SecondLineRole).toString();
        const QRect secondRect = WABLinkRowLayout::secondPartRect(opt.rect, opt.fontMetrics.horizontalAdvance(second));
        if (!secondRect.isEmpty())
            opt.rect.setRight(secondRect.left() - 4);
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        if (!secondRect.isEmpty()) {
            painter->save();
            painter->setFont(opt.font);
            painter->setPen(opt.palette.color(option.state.testFlag(QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                             : QPalette::Text));
            painter->drawText(secondRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, second);
            painter->restore();
        }
        WABListCellPainter::drawActionButton(painter, option.rect, option.rect,
                                             option.state.testFlag(QStyle::State_Selected));
    }
};

bool boolDefault(const char *key)
{
    return platform::UserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(key));
}

} // namespace

// --- Row pictures ---------------------------------------------------------------------------

namespace WABLinkRowImages {

QImage labelOnImage(const QImage &icon, const QColor &color, bool dotsOnIcons)
{
    if (!color.isValid() || !dotsOnIcons)
        return icon;
    return WABListDisplay::dotOnImage(icon, color, QRectF(7, 7, 9, 9), 0.7);
}

QImage labelComOnImage(const QImage &icon, const QColor &color)
{
    if (!color.isValid())
        return icon;
    return WABListDisplay::dotOnImage(icon, color, QRectF(0, 2, 7, 7), 0.7);
}

} // namespace WABLinkRowImages

namespace WABLinkRowLayout {

QRect secondPartRect(const QRect &titleRoom, int textWidth)
{
    if (textWidth <= 0)
        return {};
    // The second part never takes more than half the row; the title keeps the rest.
    const int width = std::min(textWidth, titleRoom.width() / 2);
    if (width <= 0)
        return {};
    return QRect(titleRoom.right() - width + 1, titleRoom.top(), width, titleRoom.height());
}

} // namespace WABLinkRowLayout

namespace WABLinkRowImages {

QImage taskImage()
{
    // The program's picture of a task, as its menus show it.
    return WABShellArtwork::image(QStringLiteral("onetask"));
}

QImage eventImage()
{
    return WABShellArtwork::image(QStringLiteral("oneevent"));
}

} // namespace WABLinkRowImages

// --- The list ---------------------------------------------------------------------------------

WABLinksListView::WABLinksListView(WABLinksTabController *controller, QWidget *parent)
    : QListWidget(parent)
    , m_controller(controller)
    , m_overlay(this)
    , m_headerModel(new QStandardItemModel(0, 1, this))
    , m_header(new WTKTableHeaderView(this))
    , m_corner(new WTKCornerView(this))
{
    // The header stands over the viewport, as a table's does; it shows the
    // title only (the rows are not sorted from it).
    m_header->setObjectName(QStringLiteral("links"));
    m_header->setModel(m_headerModel);
    m_header->setSectionsClickable(false);
    m_header->setStretchLastSection(true);
    m_header->setHeaderStyle(WTKTableHeaderStyleTopLine);
    m_corner->setObjectName(QStringLiteral("WABLinksListCorner"));
    setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Links"));
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DropOnly);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setIconSize(QSize(16, 16));
}

void WABLinksListView::setColumnTitle(const QString &title)
{
    m_headerModel->setHeaderData(0, Qt::Horizontal, title);
}

void WABLinksListView::updateGeometries()
{
    QListWidget::updateGeometries();
    const int height = m_header->sizeHint().height();
    if (viewportMargins().top() != height)
        setViewportMargins(0, height, 0, 0);
    // The header spans the viewport; the corner covers the band over the
    // vertical scroller when it is shown.
    const QRect port = viewport()->geometry();
    m_header->setGeometry(port.left(), port.top() - height, port.width(), height);
    const QScrollBar *scroller = verticalScrollBar();
    const bool scrollerShown = scroller->isVisibleTo(this) || verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    m_corner->setVisible(scrollerShown);
    if (scrollerShown)
        m_corner->setGeometry(port.right() + 1, port.top() - height, scroller->sizeHint().width(), height);
}

QStringList WABLinksListView::mimeTypes() const
{
    WCMKLinkDrop::registerTypes();
    QStringList types{QStringLiteral("text/uri-list"), QStringLiteral("message/rfc822")};
    for (const QString &type : {kTaskType, kEventType, kComType, QString::fromLatin1(WCMKLinkDrop::kMailMessagesType)})
        types << platform::mimeTypeForPasteboardType(type);
    return types;
}

void WABLinksListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_controller->validateDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void WABLinksListView::dragMoveEvent(QDragMoveEvent *event)
{
    // Wherever it is, the drop is onto the whole list.
    if (m_controller->validateDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void WABLinksListView::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_controller->draggingExited();
    QListWidget::dragLeaveEvent(event);
}

void WABLinksListView::dropEvent(QDropEvent *event)
{
    if (m_controller->acceptDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
    // The drag is over either way: its indicator goes with it.
    m_controller->draggingExited();
}

void WABLinksListView::paintEvent(QPaintEvent *event)
{
    QListWidget::paintEvent(event);
    {
        // The list's vertical grid: a line at the column's right end.
        QPainter painter(viewport());
        WTKPaintVerticalSeparators(painter, *m_header, viewport()->height());
    }
    m_overlay.paint();
}

void WABLinksListView::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
    m_overlay.placeIndicator();
}

void WABLinksListView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()
        && WABListCellPainter::actionButtonRect(visualRect(index)).contains(event->position().toPoint())) {
        m_controller->showLinkActivatedFromRow(index.row());
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void WABLinksListView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && !selectedItems().isEmpty()) {
        m_controller->removeLinkActivated();
        return;
    }
    QListWidget::keyPressEvent(event);
}

// --- The tab ----------------------------------------------------------------------------------

WABLinksTabController::WABLinksTabController(Kind kind, QObject *parent)
    : QObject(parent)
    , m_kind(std::move(kind))
    , m_categoryColor(storedCategoryColor)
    , m_backgroundColor([type = m_kind.categoryType](const QString &uniqueId) {
        return storedCategoryColorOfType(uniqueId, type);
    })
{
    // Links made or removed anywhere (another module's list, a record's
    // window, a deletion) are shown at once, not at the next selection.
    if (QObject *links = linkManager(); links && links->metaObject()->indexOfSignal("linksChanged()") >= 0)
        connect(links, SIGNAL(linksChanged()), this, SLOT(sourcesLinksChanged()));
}

void WABLinksTabController::sourcesLinksChanged()
{
    if (!m_sources.isEmpty() || m_links)
        setSourcesArray(sourcesArray());
}

WABLinksTabController::~WABLinksTabController()
{
    delete m_view.data();
}

QString WABLinksTabController::text(const char *key) const
{
    return platform::localizedString(key, m_kind.stringsTable);
}

QWidget *WABLinksTabController::linksView()
{
    if (m_view)
        return m_view;
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("WABLinksView"));
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The kind filter on the bar over the list.
    auto *bar = new WABMetalBorderFilterView(view);
    bar->setObjectName(QStringLiteral("WABLinksFilterBar"));
    bar->setFixedHeight(20);
    bar->setDrawBackground(m_kind.filterBarDrawsBackground);
    m_filters = new WTKFilterSegmentedControl(bar);
    m_filters->setObjectName(QStringLiteral("filterSegmentedControl"));
    const qreal width = WABFilterSegments::fill(m_filters,
                                                {{"All", "ALL_WIDTH", 40},
                                                 {"Tasks", "TASKS_WIDTH", 50},
                                                 {"Events", "EVENTS_WIDTH", 54},
                                                 {"Comms.", "COMS_WIDTH", 60}},
                                                [this](const char *key) { return text(key); });
    m_filters->setGeometry(5, 1, int(width) + 8, WTKFilterSegmentedControl::defaultHeight());
    layout->addWidget(bar);
    m_list = new WABLinksListView(this, view);
    m_list->setObjectName(QStringLiteral("WABLinksList"));
    m_list->setColumnTitle(text("Links"));
    // The rows in the 11-point system font of the lists; the header keeps the window's.
    m_list->setFont(WABListTextFont(QApplication::font(m_list), 11));
    m_list->header()->setFont(QApplication::font(m_list->header()));
    // The list draws why nothing is listed over its rows.
    m_list->overlay().setNoLinkableString(text(m_kind.noSource.toUtf8().constData()));
    m_list->overlay().setLinkableString(text(m_kind.empty.toUtf8().constData()));
    m_list->setItemDelegate(new LinkRowDelegate(m_list));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(m_kind.alwaysShowsVerticalScroller ? Qt::ScrollBarAlwaysOn
                                                                          : Qt::ScrollBarAsNeeded);
    layout->addWidget(m_list, 1);
    // The stored filter's segment; the first one for a value no segment has.
    const int stored = filter();
    m_filters->setSelectedSegment(stored >= 0 && stored <= 3 ? stored : 0);
    connect(m_filters, &WTKSegmentedControlBase::activated, this, [this](qint64 segment) {
        if (segment >= 0 && segment <= 3)
            setFilter(int(segment));
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { showLinkActivated(); });

    // The actions pull-down under the list; its menu is also the list's
    // contextual menu.
    auto *buttons = new WABHBox(view);
    buttons->setFixedHeight(22);
    buttons->setDrawBackground(true);
    m_actions = WTKPopUpButtonMetalExtensions::actionsMetalButton().release();
    m_actions->setParent(buttons);
    m_actions->move(m_actions->x(), 2);
    m_actions->setToolTip(text("Actions on Links"));
    QMenu *menu = m_actions->menu();
    connect(menu->addAction(text("Show Linked Item")), &QAction::triggered, this,
            &WABLinksTabController::showLinkActivated);
    connect(menu->addAction(text("Remove Link")), &QAction::triggered, this,
            &WABLinksTabController::removeLinkActivated);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { validateMenu(menu); });
    // A small plain label after the pull-down, 10 by 17 points.
    (new QLabel(buttons))->setFixedSize(10, 17);
    buttons->layoutViews();
    layout->addWidget(buttons);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint &position) {
        validateMenu(menu);
        menu->popup(m_list->viewport()->mapToGlobal(position));
    });
    m_view = view;
    refresh();
    return view;
}

WTKFilterSegmentedControl *WABLinksTabController::filterSegmentedControl()
{
    linksView();
    return m_filters;
}

WTKPopUpButton *WABLinksTabController::actionsButton()
{
    linksView();
    return m_actions;
}

void WABLinksTabController::validateMenu(QMenu *menu) const
{
    // Showing and removing act on the selected rows; anything else is
    // always there.
    const bool hasSelection = !selectedObjects().isEmpty();
    for (QAction *action : menu->actions())
        if (!action->text().isEmpty() && !action->isSeparator())
            action->setEnabled(hasSelection);
}

WABLinksListView *WABLinksTabController::linksTableView()
{
    linksView();
    return m_list;
}

int WABLinksTabController::filter() const
{
    return int(platform::UserDefaults::standardUserDefaults().integerForKey(m_kind.filterKey));
}

void WABLinksTabController::setFilter(int value)
{
    platform::UserDefaults::standardUserDefaults().setObject(value, m_kind.filterKey);
    if (m_filters && value >= 0 && value <= 3)
        m_filters->setSelectedSegment(value);
    setSourcesArray(sourcesArray());
}

QList<platform::ManagedObject *> WABLinksTabController::sourcesArray() const
{
    QList<platform::ManagedObject *> sources;
    for (const auto &source : m_sources) {
        if (source)
            sources << source.data();
    }
    return sources;
}

void WABLinksTabController::setSourcesArray(const QList<platform::ManagedObject *> &sources)
{
    m_sources.clear();
    for (platform::ManagedObject *source : sources)
        m_sources << source;
    m_links.reset();
    QObject *links = linkManager();
    if (sources.size() == 1 && links) {
        QVariantList linked;
        QMetaObject::invokeMethod(links, "objectsLinkedToObjects", Q_RETURN_ARG(QVariantList, linked),
                                  Q_ARG(QVariantList, asVariants(sources)));
        const int kind = filter();
        QList<platform::ManagedObject *> kept;
        for (platform::ManagedObject *object : asObjects(linked)) {
            if (WABComLinksRules::passesFilter(entityName(object), isCommunication(object), kind))
                kept << object;
        }
        m_links.emplace();
        for (platform::ManagedObject *object : WABComLinksRules::sortedByEntityName(kept))
            m_links->append(object);
    }
    refresh();
}

std::optional<QList<platform::ManagedObject *>> WABLinksTabController::linksArray() const
{
    if (!m_links)
        return std::nullopt;
    QList<platform::ManagedObject *> objects;
    for (const auto &object : *m_links) {
        if (object)
            objects << object.data();
    }
    return objects;
}

QString WABLinksTabController::message() const
{
    const auto links = linksArray();
    if (!links)
        return text(m_kind.noSource.toUtf8().constData());
    return links->isEmpty() ? text(m_kind.empty.toUtf8().constData()) : QString();
}

WABLinksTabController::RowLook WABLinksTabController::rowLook(platform::ManagedObject *record) const
{
    RowLook look;
    if (!record)
        return look;
    const QString categoryId = record->valueForKey(QStringLiteral("primaryCategoryId")).toString();
    const QColor color = categoryId.isEmpty() || categoryId == QLatin1String("0") || !m_categoryColor
                           ? QColor()
                           : m_categoryColor(categoryId);
    const QString entity = entityName(record);
    if (auto *com = qobject_cast<WCMKCoreRecord *>(record)) {
        look.title = com->mainPartSummary();
        look.secondLine = com->secondPartSummary();
        WCMKRecordManagerProtocol *manager = com->kindManager();
        const QIcon icon = manager ? manager->imageForDirection(com->direction()) : QIcon();
        look.icon = WABLinkRowImages::labelComOnImage(icon.isNull() ? QImage() : icon.pixmap(16, 16).toImage(), color);
    } else {
        look.title = record->valueForKey(QStringLiteral("summary")).toString();
        // Only tasks and events have a picture; a record of any other kind
        // the link store hands back is listed by its summary alone, never
        // under another kind's picture.
        const bool task = entity == QLatin1String("Todo");
        if (task || entity == QLatin1String("Event")) {
            const QImage icon = task ? WABLinkRowImages::taskImage() : WABLinkRowImages::eventImage();
            look.icon = WABLinkRowImages::labelOnImage(icon, color, boolDefault("WABLabelControllerColorIcon"));
        }
    }
    const QColor background = color.isValid() && boolDefault("WABLabelControllerColorBackground") && m_backgroundColor
                                  ? m_backgroundColor(categoryId)
                                  : QColor();
    if (background.isValid())
        look.background = WABAppearanceView::highlighted(
            background, platform::UserDefaults::standardUserDefaults().doubleForKey(QStringLiteral("WABLabelControllerColorBrightness")));
    return look;
}

void WABLinksTabController::refresh()
{
    if (!m_list)
        return;
    m_list->clear();
    if (const auto links = linksArray()) {
        for (platform::ManagedObject *object : *links) {
            const RowLook look = rowLook(object);
            auto *item = new QListWidgetItem(m_list);
            item->setText(look.title);
            item->setData(ObjectRole, QVariant::fromValue<QObject *>(object));
            item->setData(SecondLineRole, look.secondLine);
            if (!look.icon.isNull())
                item->setIcon(QIcon(QPixmap::fromImage(look.icon)));
            if (look.background.isValid())
                item->setBackground(look.background);
        }
    }
    // With one record shown: the invitation to drop while it has no links.
    // Otherwise: why nothing can be linked.
    const auto links = linksArray();
    m_list->setAlternatingRowColors(m_list->count() > 0);
    m_list->overlay().setDrawEmptyMessage(links && links->isEmpty());
    m_list->overlay().setDrawNoSelectionMessage(!links);
    m_list->overlay().setDrawMultipleSelectionMessage(false);
    // The drawn message is also what screen readers say of the list.
    m_list->setAccessibleDescription(message());
    m_list->viewport()->update();
}

void WABLinksTabController::stopDropAnimation()
{
    if (m_list && m_list->overlay().isAnimating())
        m_list->overlay().stopAnimating();
}

void WABLinksTabController::draggingExited()
{
    stopDropAnimation();
    if (m_list)
        m_list->viewport()->update();
}

QList<platform::ManagedObject *> WABLinksTabController::selectedObjects() const
{
    QList<platform::ManagedObject *> objects;
    if (!m_list)
        return objects;
    for (QListWidgetItem *item : m_list->selectedItems()) {
        if (auto *object = qobject_cast<platform::ManagedObject *>(item->data(ObjectRole).value<QObject *>()))
            objects << object;
    }
    return objects;
}

QList<platform::ManagedObject *> WABLinksTabController::resolve(const QMimeData *data, const QString &type) const
{
    QObject *links = linkManager();
    const std::optional<QStringList> uris = WCMKLinkDrop::stringList(data, type);
    if (!links || !uris || uris->isEmpty())
        return {};
    QVariantList found;
    QMetaObject::invokeMethod(links, "objectsForURIRepresentations", Q_RETURN_ARG(QVariantList, found),
                              Q_ARG(QVariantList, QVariant(*uris).toList()), Q_ARG(QVariant, QVariant()));
    return asObjects(found);
}

QList<WCMKLinkDrop::MailMessage> WABLinksTabController::droppedMessages(const QMimeData *data) const
{
    return WCMKLinkDrop::mailMessages(data).value_or(QList<WCMKLinkDrop::MailMessage>{});
}

bool WABLinksTabController::validateDrop(const QMimeData *data)
{
    if (!data)
        return false;
    const QList<platform::ManagedObject *> sources = sourcesArray();
    // A record is not linked to itself.
    const QList<platform::ManagedObject *> ownKind = resolve(data, m_kind.sourceType);
    const bool includesSource
        = std::any_of(ownKind.begin(), ownKind.end(), [&](platform::ManagedObject *object) { return sources.contains(object); });
    if (!WABComLinksRules::canDrop(int(sources.size()), includesSource))
        return false;
    bool others = false;
    for (const QString &type : {kTaskType, kEventType, kComType})
        if (type != m_kind.sourceType && !resolve(data, type).isEmpty())
            others = true;
    bool accepted = !ownKind.isEmpty();
    if (others) {
        // Records of other kinds may be hidden by the filter: show them all.
        if (m_kind.showsAllOnDrop && filter() != 0)
            setFilter(0);
        accepted = true;
    } else if (platform::MailPasteboard::offersMessages(data)) {
        accepted = true;
    }
    if (accepted && m_list && !m_list->overlay().isAnimating() && m_list->count() == 0)
        m_list->overlay().startAnimating();
    return accepted;
}

bool WABLinksTabController::acceptDrop(const QMimeData *data)
{
    if (!validateDrop(data))
        return false;
    QObject *links = linkManager();
    const QList<platform::ManagedObject *> sources = sourcesArray();
    if (!links || sources.isEmpty()) {
        stopDropAnimation();
        return false;
    }
    QList<platform::ManagedObject *> objects;
    for (const QString &type : {kTaskType, kEventType, kComType}) {
        for (platform::ManagedObject *object : resolve(data, type)) {
            if (!objects.contains(object))
                objects << object;
        }
    }
    int refused = 0;
    platform::ManagedObjectContext *store = WCMKRecordManager::sharedInstance()->managedObjectContext();
    for (platform::ManagedObject *email : WCMKLinkDrop::emailsForMessages(store, droppedMessages(data), &refused)) {
        if (!objects.contains(email) && !sources.contains(email))
            objects << email;
    }
    if (refused > 0)
        WCMKLinkDrop::showMessagesNotLinked(m_list ? m_list->window() : nullptr);
    if (!objects.isEmpty()) {
        bool linked = false;
        QMetaObject::invokeMethod(links, "link", Q_RETURN_ARG(bool, linked), Q_ARG(QObject *, sources.last()),
                                  Q_ARG(QVariantList, asVariants(WABComLinksRules::sortedByEntityName(objects))));
    }
    stopDropAnimation();
    setSourcesArray(sources);
    linksChanged();
    return true;
}

void WABLinksTabController::showLinkActivated()
{
    for (platform::ManagedObject *object : selectedObjects())
        WCMKLinkOpening::openLinkedRecord(object);
}

void WABLinksTabController::showLinkActivatedFromRow(int row)
{
    QListWidgetItem *item = m_list ? m_list->item(row) : nullptr;
    if (auto *object = item ? qobject_cast<platform::ManagedObject *>(item->data(ObjectRole).value<QObject *>()) : nullptr)
        WCMKLinkOpening::openLinkedRecord(object);
}

void WABLinksTabController::removeLinkActivated()
{
    const QList<platform::ManagedObject *> selected = selectedObjects();
    const QList<platform::ManagedObject *> sources = sourcesArray();
    QObject *links = linkManager();
    if (selected.isEmpty() || sources.isEmpty() || !links)
        return;
    bool done = false;
    QMetaObject::invokeMethod(links, "unlink", Q_RETURN_ARG(bool, done), Q_ARG(QObject *, sources.last()),
                              Q_ARG(QVariantList, asVariants(selected)));
    setSourcesArray(sources);
    linksChanged();
}

void WABLinksTabController::linksChanged()
{
    // The pane's list shows link marks: redraw it.
    if (m_kind.paneClassName.isEmpty())
        return;
    QObject *pane = platform::ClassRegistry::sharedInstance(m_kind.paneClassName);
    if (pane && pane->metaObject()->indexOfMethod("redisplayMainView()") >= 0)
        QMetaObject::invokeMethod(pane, "redisplayMainView", Qt::DirectConnection);
}
