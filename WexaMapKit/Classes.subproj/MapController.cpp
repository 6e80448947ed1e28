#include "MapController.h"
#include "MapController_p.h"

#include "MapAddressListModel.h"
#include "MapCache.h"
#include "MapCacheData.h"
#include "MapCanvas.h"
#include "MapGeometry.h"
#include "MapHttpReader.h"
#include "MapPages.h"
#include "MapPluginProtocol.h"
#include "MapRelatedView.h"
#include "MapServiceSettings.h"
#include "MapStrings.h"
#include "MapTileCache.h"
#include "MapToolBarView.h"
#include "WCKPerson.h"
#include "WTKBorderView.h"
#include "WTKButtonCellBase.h"
#include "WTKImageTextCellDelegate.h"
#include "WTKIntercellSpacingDelegate.h"
#include "WTKTableView.h"
#include "WFKColorAdditions.h"
#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "WMEKDocumentController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/foundation/InstallLayout.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPluginLoader>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QThreadPool>
#include <QTimer>
#include <QPushButton>
#include <QToolButton>

using namespace platform;

namespace {

const QString kEngineIndexKey = QStringLiteral("3_MapEngineIndex");
const QString kDistanceKey = QStringLiteral("3.0_GoogleNeighborsDistance");
const QString kSizeKey = QStringLiteral("3.0_GoogleMapSize");
const QString kNumberKey = QStringLiteral("3.0_GoogleNeighborsNumber");

// Requests run here, apart from the tile loads.
QThreadPool &requestPool()
{
    return mapReadPool("requests", 4);
}

QIcon actionIcon()
{
    QPixmap pixmap(22, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(90, 90, 90));
    painter.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    painter.setBrush(QColor(236, 236, 236));
    for (int i = 0; i < 8; ++i) {
        painter.save();
        painter.translate(8, 8);
        painter.rotate(i * 45);
        painter.drawRect(QRectF(-1, -7.5, 2, 2.5));
        painter.restore();
    }
    painter.drawEllipse(QPointF(8, 8), 2.5, 2.5);
    painter.setBrush(QColor(90, 90, 90));
    const QPointF arrow[3] = {{16, 6}, {21, 6}, {18.5, 9}};
    painter.drawPolygon(arrow, 3);
    return QIcon(pixmap);
}

// One of the pane's frame views, named as its outlet.
WTKBorderView *namedBorderView(const char *name, int mode, QWidget *parent = nullptr)
{
    auto *view = new WTKBorderView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setBorderMode(mode);
    return view;
}

// The address rows: image-text cells over the mail pattern, drawn in the row
// less the one-point spacing under it, where the list's background shows.
class AddressCells : public WTKImageTextCellDelegate
{
public:
    static constexpr QSize spacing{0, 1};
    explicit AddressCells(WTKTableView *table) : WTKImageTextCellDelegate(table)
    {
        cell().setFont(WTKButtonCellBase::systemFont(10));
        cell().setDrawMailPatternBackground(true);
        // The row whose map is asked for shows the table's progress square.
        setWillDisplayCell([table](WTKImageTextCell &row, const QModelIndex &index) {
            row.setShowProgressCell(table->progressedRowIndexSet().contains(index.row()));
        });
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem inner(option);
        inner.rect = WTKIntercellSpacingDelegate::cellRect(option.rect, spacing);
        WTKImageTextCellDelegate::paint(painter, inner, index);
    }
};

// The address list: one column without a title, rows of 40 points and the
// spacing, the mail-like background in inactive windows too, scrolled
// up and down only.
void setUpAddressList(WTKTableView *list)
{
    list->setItemDelegate(new AddressCells(list));
    list->horizontalHeader()->hide();
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->verticalHeader()->setMinimumSectionSize(1);
    list->verticalHeader()->setDefaultSectionSize(MapAddressListModel::rowHeight + AddressCells::spacing.height());
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setWordWrap(true);
    list->setAutoHideVerticalScrollbar(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font = list->font();
    font.setPixelSize(10);
    list->setFont(font);
    list->setBackgroundColor(WFKColorAdditions::mailLikeBackgroundColor());
    QPalette palette = list->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Base, WFKColorAdditions::mailLikeBackgroundColor());
    list->setPalette(palette);
}

} // namespace

MapPageBrowser::MapPageBrowser(QWidget *parent) : QTextBrowser(parent)
{
    connect(this, &QTextBrowser::highlighted, this, &MapPageBrowser::underlineLink);
}

void MapPageBrowser::underlineLink(const QUrl &link)
{
    // The ranges first: changing a format splits the fragments being walked.
    struct Range
    {
        int start, end;
        bool underlined;
    };
    QList<Range> ranges;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isAnchor())
                continue;
            const bool hovered = !link.isEmpty() && QUrl(format.anchorHref()) == link;
            if (format.fontUnderline() != hovered)
                ranges.append({fragment.position(), fragment.position() + fragment.length(), hovered});
        }
    for (const Range &range : std::as_const(ranges)) {
        QTextCursor cursor(document());
        cursor.setPosition(range.start);
        cursor.setPosition(range.end, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setFontUnderline(range.underlined);
        cursor.mergeCharFormat(format);
    }
}

QVariant MapPageBrowser::loadResource(int type, const QUrl &name)
{
    if (type == QTextDocument::ImageResource && name.toString() == MapPages::warningImageName)
        return MapPages::warningImage();
    if (type == QTextDocument::ImageResource && name.toString() == MapPages::waitImageName)
        return MapPages::waitImage();
    // Status pages load nothing else.
    return {};
}

// ---------------------------------------------------------------------------
// Engines

QString MapController::defaultPluginFolder()
{
    return platform::InstallLayout::ofRunningProgram().mapPluginFolder();
}

MapController::MapController(QObject *parent) : MapController(defaultPluginFolder(), parent) {}

MapController::MapController(const QString &bundlePath, QObject *parent) : QObject(parent), d(new Private)
{
    d->q = this;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, MapNotification::mainMapFound, nullptr, [this](const Notification &n) {
        if (d->engineObjects.contains(static_cast<QObject *>(const_cast<void *>(n.sender))))
            d->mainMapFound(n.userInfo);
    });
    center.addObserver(this, MapNotification::mapPluginError, nullptr, [this](const Notification &n) {
        if (d->engineObjects.contains(static_cast<QObject *>(const_cast<void *>(n.sender))))
            d->displayError(n.userInfo);
    });
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    if (defaults.objectForKey(kDistanceKey).isValid())
        d->distance = int(defaults.integerForKey(kDistanceKey));
    if (defaults.objectForKey(kSizeKey).isValid())
        d->displaySize = int(defaults.integerForKey(kSizeKey));
    d->loadEngines(bundlePath);
}

MapController::~MapController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    delete d->view.data();
}

void MapController::Private::loadEngines(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &entry : dir.entryList({QStringLiteral("*.mapplugin")}, QDir::Files | QDir::NoDotAndDotDot)) {
        const QString path = dir.filePath(entry);
        // The loader stays: unloading would pull the engine's code from
        // under requests still running on the pool.
        auto *loader = new QPluginLoader(path, q);
        QObject *instance = loader->instance();
        if (!instance) {
            log(QStringLiteral("MapController: init : the mapping bundle : %1 failed to load !").arg(entry));
            Q_EMIT q->engineLoadFailed(path);
            continue;
        }
        if (!qobject_cast<MapPluginProtocol *>(instance)) {
            // A plug-in whose root object is no map engine: no engine code came with it.
            log(QStringLiteral("MapController: init : You did not set the principalClass for bundle : %1").arg(entry));
            log(QStringLiteral("the plugin was loaded but no code has been loaded !"));
            Q_EMIT q->engineLoadFailed(path);
            continue;
        }
        addEngine(instance);
    }
    if (engines.isEmpty())
        log(QStringLiteral("[MAP] ***there are no loadable plug ins...***"));
}

void MapController::Private::addEngine(QObject *engine)
{
    auto *protocol = qobject_cast<MapPluginProtocol *>(engine);
    if (!protocol || engines.contains(protocol))
        return;
    engineObjects.append(engine);
    engines.append(protocol);
    nameToPlugin.insert(protocol->name(), protocol);
    if (!selected)
        q->setSelectedPlugIn(protocol);
}

void MapController::addEngine(QObject *engine)
{
    d->addEngine(engine);
}

QList<MapPluginProtocol *> MapController::mapPluginsArray() const
{
    return d->engines;
}

MapPluginProtocol *MapController::selectedPlugIn() const
{
    return d->selected;
}

void MapController::setSelectedPlugIn(MapPluginProtocol *plugin)
{
    if (d->zoomMode && d->selected && d->selected != plugin)
        if (QWidget *view = d->selected->specificView())
            view->setParent(nullptr);
    d->selected = plugin;
    if (plugin)
        plugin->setUseCache(true);
    d->updateControls();
}

MapPluginProtocol *MapController::pluginForName(const QString &name) const
{
    return name.isNull() ? nullptr : d->nameToPlugin.value(name);
}

bool MapController::Private::isWebMode() const
{
    return selected && selected->searchMode() == 1;
}

void MapController::Private::engineActivated(MapPluginProtocol *engine)
{
    if (zoomMode && currentMapData)
        if (QVariantMap *data = currentMapData->mutableDataMap())
            data->insert(QStringLiteral("Engine"), engine ? engine->name() : QString());
    q->setSelectedPlugIn(engine);
    if (!engine) {
        log(QStringLiteral("MapController : plugInPopUp: : there are more PlugIns in the popUpMenu than loaded !"));
        return;
    }
    UserDefaults::standardUserDefaults().setInteger(engines.indexOf(engine), kEngineIndexKey);
    picture = QImage();
    updateInterface();
    q->mappify();
}

// ---------------------------------------------------------------------------
// Views

void MapController::loadContactInterface()
{
    d->zoomMode = false;
    d->buildView(true, false);
}

void MapController::loadContactNMInterface()
{
    d->zoomMode = false;
    d->buildView(true, true);
}

void MapController::loadZoomNMInterface()
{
    d->zoomMode = true;
    d->buildView(false, false);
}

QWidget *MapController::mapView() const
{
    return d->view;
}

void MapController::Private::buildView(bool withList, bool withSegments)
{
    delete view.data();
    auto *top = new MapRelatedView;
    view = top;
    frame = top;
    top->setMinimumSize(240, 200);

    bar = new MapToolBarView;
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(5, 1, 5, 2);
    barLayout->setSpacing(6);

    actionMenu = new QMenu(bar);
    engineMenu = actionMenu->addMenu(mapString(QStringLiteral("Map Engine")));
    for (MapPluginProtocol *engine : engines) {
        QAction *item = engineMenu->addAction(engine->name());
        item->setCheckable(true);
        QObject::connect(item, &QAction::triggered, q, [this, engine] { engineActivated(engine); });
    }
    actionMenu->addSeparator();
    browserAction = actionMenu->addAction(mapString(QStringLiteral("Show Map with Web Browser")), q,
                                          &MapController::showMapWithWebBrowserActivated);
    saveAction = actionMenu->addAction(mapString(QStringLiteral("Save Map")), q, &MapController::saveMapActivated);
    printAction = actionMenu->addAction(mapString(QStringLiteral("Print Map")), q, &MapController::print);
    mailAction = actionMenu->addAction(mapString(QStringLiteral("Send Map by Email")), q, &MapController::sendEmailWithMap);
    QObject::connect(actionMenu, &QMenu::aboutToShow, q, [this] { updateControls(); });

    auto *actions = new QToolButton(bar);
    actions->setIcon(actionIcon());
    actions->setMenu(actionMenu);
    actions->setPopupMode(QToolButton::InstantPopup);
    actions->setAutoRaise(true);
    actionButton = actions;
    barLayout->addWidget(actionButton);

    if (withSegments) {
        segments = new QButtonGroup(bar);
        segments->setExclusive(true);
        const char *titles[] = {"Automatic", "Small", "Medium", "Large"};
        const char *widths[] = {"automaticWidth", "smallWidth", "mediumWidth", "largeWidth"};
        for (int i = 0; i < 4; ++i) {
            auto *segment = new QToolButton(bar);
            segment->setText(mapString(QString::fromUtf8(titles[i])));
            segment->setCheckable(true);
            segment->setFixedWidth(std::max(40, mapString(QString::fromUtf8(widths[i])).toInt()));
            segments->addButton(segment, i);
            barLayout->addWidget(segment);
        }
        QObject::connect(segments, &QButtonGroup::idClicked, q, &MapController::filterSegmentedControlActivated);
    }

    sizePulldown = new QComboBox(bar);
    numberPulldown = new QComboBox(bar);
    distancePulldown = new QComboBox(bar);
    sizePulldown->setObjectName(QStringLiteral("displaySizePulldown"));
    numberPulldown->setObjectName(QStringLiteral("neighborsNumberPulldown"));
    distancePulldown->setObjectName(QStringLiteral("neighborsDistancePulldown"));
    fillPulldowns();
    for (QComboBox *box : {sizePulldown, numberPulldown, distancePulldown}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        barLayout->addWidget(box);
    }
    barLayout->addStretch(1);
    QObject::connect(sizePulldown, &QComboBox::activated, q,
                     [this](int i) { q->displaySizePulldownActivated(sizePulldown->itemData(i).toInt()); });
    QObject::connect(numberPulldown, &QComboBox::activated, q,
                     [this](int i) { q->neighborsNumberPulldownActivated(numberPulldown->itemData(i).toInt()); });
    QObject::connect(distancePulldown, &QComboBox::activated, q,
                     [this](int i) { q->neighborsDistancePulldownActivated(distancePulldown->itemData(i).toInt()); });

    // In the contacts module's layout the list and the map stand on the
    // border view, whose raised lines show under them, above the title bar.
    QWidget *middle = withSegments ? namedBorderView("borderView", WTKBorderRaisedBottomLinesMode) : new QWidget;
    auto *middleLayout = new QHBoxLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, withSegments ? 3 : 0);
    middleLayout->setSpacing(0);
    list = nullptr;
    model = nullptr;
    if (withList) {
        // The address list stands in the left view, whose light gray line
        // at the right parts it from the map.
        WTKBorderView *left = namedBorderView("mapLeftView", WTKBorderRightLineMode, middle);
        left->setFixedWidth(190);
        auto *leftLayout = new QHBoxLayout(left);
        leftLayout->setContentsMargins(0, 0, 1, 0);
        model = new MapAddressListModel(middle);
        list = new WTKTableView(left);
        list->setObjectName(QStringLiteral("mapAddressNavigView"));
        list->setModel(model);
        setUpAddressList(list);
        QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, q, [this] {
            const int row = selectedRow();
            model->setSelectedRow(row);
            if (row >= 0)
                q->mappify();
            else
                showEmptyPage();
        });
        leftLayout->addWidget(list);
        middleLayout->addWidget(left);
    }
    // The pages and the map lie on the white top border view.
    WTKBorderView *pageBack = namedBorderView("topBorderView", WTKBorderFillMode, middle);
    pageBack->setBackgroundColor(Qt::white);
    auto *pageLayout = new QHBoxLayout(pageBack);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    stack = new QStackedWidget(pageBack);
    pages = new MapPageBrowser(stack);
    pages->setOpenLinks(false);
    pages->setFrameShape(QFrame::NoFrame);
    // A clicked link leaves the pane for the user's browser a second later,
    // once the click has been seen to land.
    QObject::connect(pages, &QTextBrowser::anchorClicked, q, [this](const QUrl &url) {
        QTimer::singleShot(1000, Qt::PreciseTimer, q, [url] { openPageLink(url); });
    });
    canvas = new MapCanvas(stack);
    stack->addWidget(pages);
    stack->addWidget(canvas);
    pageLayout->addWidget(stack);
    middleLayout->addWidget(pageBack, 1);

    // The list layouts end in their title view, a 20-point title bar; the
    // zoom layout in a plain bar.
    QWidget *bottom = withList ? static_cast<QWidget *>(namedBorderView("mapTitleView", WTKBorderTitleBarMode))
                               : new MapToolBarView;
    top->setParts(bar, middle, bottom);

    // The controls follow the current values.
    auto select = [](QComboBox *box, int value, const char *name) {
        const int index = box->findData(value);
        if (index < 0)
            log(QStringLiteral("impossible de mettre a jour le menu deroulant %1 : awake FromNib : %2")
                    .arg(QString::fromLatin1(name))
                    .arg(value));
        else
            box->setCurrentIndex(index);
    };
    select(sizePulldown, displaySize, "displaySizePullDown");
    select(distancePulldown, distance, "neighborsDistancePullDown");
    select(numberPulldown, neighborsNumber, "neighborsNumberPullDown");
    if (segments)
        segments->button(MapGeometry::segmentForSizeCode(displaySize))->setChecked(true);

    if (!engines.isEmpty()) {
        const int index = int(UserDefaults::standardUserDefaults().integerForKey(kEngineIndexKey));
        if (index >= 0 && index < engines.size())
            q->setSelectedPlugIn(engines.at(index));
    }
    picture = QImage();
    updateControls();
    showEmptyPage();
}

void MapController::Private::fillPulldowns()
{
    sizePulldown->addItem(mapString(QStringLiteral("Automatic")), -1);
    for (int code : {145, 180, 370, 586, 740, 890}) {
        const QSizeF size = MapGeometry::displaySize(code, {});
        sizePulldown->addItem(QStringLiteral("%1 × %2").arg(size.width()).arg(size.height()), code);
    }
    numberPulldown->addItem(mapString(QStringLiteral("No neighbors")), 0);
    for (int number : {1, 2, 3, 5, 7, 10})
        numberPulldown->addItem(mapString(QStringLiteral("%@ neighbors"), QString::number(number)), number);
    // The distance is counted in tenths of a kilometre (the search square's
    // half-width is distance / 1111.11 degrees).
    for (int tenths : {5, 10, 20, 50, 100, 200, 500})
        distancePulldown->addItem(mapString(QStringLiteral("%@ km"), QLocale().toString(tenths / 10.0)), tenths);
}

void MapController::Private::updateControls()
{
    const bool web = isWebMode();
    // Neighbours are searched by engines that answer with pages only.
    if (numberPulldown)
        numberPulldown->setEnabled(web);
    if (distancePulldown)
        distancePulldown->setEnabled(web);
    if (engineMenu)
        for (QAction *item : engineMenu->actions())
            item->setChecked(engines.value(engineMenu->actions().indexOf(item)) == selected);
    const bool hasMap = web ? urlFound : !picture.isNull();
    for (QAction *item : {saveAction, printAction, mailAction})
        if (item)
            item->setEnabled(hasMap);
    if (browserAction)
        browserAction->setEnabled(web ? urlFound : true);
}

void MapController::Private::showPage(const QString &html)
{
    if (!pages)
        return;
    pages->setHtml(html);
    stack->setCurrentWidget(pages);
}

void MapController::Private::showEmptyPage()
{
    showPage(MapPages::emptyPage());
    if (canvas)
        canvas->clearPage();
    urlFound = false;
    updateControls();
}

void MapController::Private::updateInterface()
{
    if (zoomMode)
        picture = QImage();
    else if (list)
        list->viewport()->update();
    showEmptyPage();
}

// ---------------------------------------------------------------------------
// Addresses

void MapController::setMapData(const MapDataPtr &mapData)
{
    if (!mapData)
        return;
    d->currentMapData = mapData;
    if (d->zoomMode) {
        d->updateInterface();
        return;
    }
    if (d->model)
        d->model->append(mapData);
}

int MapController::Private::selectedRow() const
{
    return list ? list->selectedRow() : -1;
}

MapDataPtr MapController::mapData() const
{
    if (d->zoomMode)
        return d->currentMapData;
    return d->model ? d->model->entry(d->selectedRow()) : nullptr;
}

int MapController::addressCount() const
{
    return d->model ? int(d->model->rowCount()) : (d->currentMapData ? 1 : 0);
}

void MapController::cleanMapData()
{
    d->currentMapData.reset();
    if (d->model)
        d->model->clear();
}

void MapController::clear()
{
    d->picture = QImage();
    cleanMapData();
    d->showEmptyPage();
    if (d->view)
        d->view->update();
}

void MapController::highlightMapWithAddress(const QString &oneLineAddress)
{
    if (!d->model)
        return;
    for (int row = 0; row < d->model->rowCount(); ++row)
        if (WCKPerson::prettyPrintAddress(d->model->entry(row)->addressDictionary()) == oneLineAddress)
            highlightMapAtIndex(row);
}

void MapController::highlightMapAtIndex(int row)
{
    if (d->list && d->model && row >= 0 && row < d->model->rowCount())
        d->list->selectRowIndexes({row}, false);
}

// ---------------------------------------------------------------------------
// Requests

MapDataPtr MapController::Private::requestMapData() const
{
    return q->mapData();
}

QSizeF MapController::requestDisplaySize() const
{
    const QSizeF view = d->stack ? QSizeF(d->stack->size()) : QSizeF();
    return MapGeometry::displaySize(d->displaySize, view);
}

void MapController::mappify()
{
    if (!d->isWebMode())
        return;
    const MapDataPtr data = d->requestMapData();
    if (!data)
        return;
    const QVariantMap parameter{
        {MapRequestKey::mapData, QVariant::fromValue(data)},
        {MapRequestKey::displaySize, requestDisplaySize()},
        {MapRequestKey::distance, d->distance},
        {MapRequestKey::displayMode, d->displayMode},
        {MapRequestKey::neighborsNumber, d->neighborsNumber},
        {MapRequestKey::requestId, ++d->lastRequestId},
    };
    if (d->searching) {
        // The newest wish waits; an older waiting one is forgotten.
        d->waitingRequest = parameter;
        return;
    }
    d->start(parameter);
}

void MapController::Private::start(const QVariantMap &parameter)
{
    MapPluginProtocol *engine = selected;
    if (!engine || engine->searchMode() != 1)
        return;
    searching = true;
    runningRequestId = parameter.value(MapRequestKey::requestId).toLongLong();
    runningMapData = parameter.value(MapRequestKey::mapData).value<MapDataPtr>();
    q->displayLoadingPage();
    // In the list layouts the row being fetched spins its progress square.
    if (list && model && !zoomMode) {
        list->stopProgresses();
        list->startProgressAtRow(int(model->entries().indexOf(runningMapData)), 0);
    }
    const bool neighbours = parameter.value(MapRequestKey::displayMode).toInt() == MapWithNeighbors;
    requestPool().start([engine, parameter, neighbours] {
        if (neighbours)
            engine->mapNeighborsWithParameter(parameter);
        else
            engine->mapImageWithParameter(parameter);
    });
}

void MapController::Private::finishRequest()
{
    searching = false;
    runningRequestId = 0;
    runningMapData.reset();
    // The square stops with the request: the map or the error page answers it.
    if (list)
        list->stopProgresses();
    updateControls();
    if (waitingRequest) {
        QVariantMap next = *waitingRequest;
        waitingRequest.reset();
        // The address may have changed since it was asked for.
        const MapDataPtr data = requestMapData();
        if (data && isWebMode()) {
            next.insert(MapRequestKey::mapData, QVariant::fromValue(data));
            start(next);
        }
    }
    Q_EMIT q->requestFinished();
}

void MapController::Private::mainMapFound(const QVariantMap &userInfo)
{
    if (!searching || userInfo.value(MapNotification::requestIdKey).toLongLong() != runningRequestId)
        return; // an answer to a request that is no longer running
    if (isWebMode()) {
        urlFound = true;
        const MapDataPtr answered = userInfo.value(MapNotification::mapDataKey).value<MapDataPtr>();
        // In the list layouts a map is shown only for the address still selected.
        if (zoomMode || (answered && answered == requestMapData())) {
            const QUrl request = userInfo.value(MapNotification::requestKey).toUrl();
            const MapPageDescription page = MapPageRequest::describe(request);
            if (page.valid && canvas) {
                const QSizeF size = page.size.isValid() && !page.size.isEmpty() ? QSizeF(page.size)
                                                                                 : q->requestDisplaySize();
                canvas->setPage(page, size);
                stack->setCurrentWidget(canvas);
            } else {
                urlFound = false;
                displayError({{MapNotification::errorKey, mapString(QStringLiteral("Address cannot be found"))},
                              {MapNotification::errorDescriptionKey,
                               mapString(QStringLiteral("An error occured when searching the address."))},
                              {MapNotification::requestIdKey, runningRequestId}});
                return;
            }
        }
    }
    finishRequest();
}

void MapController::Private::displayError(const QVariantMap &userInfo)
{
    if (!searching || userInfo.value(MapNotification::requestIdKey).toLongLong() != runningRequestId)
        return;
    if (isWebMode()) {
        urlFound = false;
        if (userInfo.contains(MapNotification::errorKey)) {
            const MapDataPtr data = runningMapData;
            const QVariantMap address = data ? data->addressDictionary() : QVariantMap();
            if (canvas)
                canvas->clearPage();
            showPage(MapPages::errorPage(userInfo.value(MapNotification::errorKey).toString(),
                                         userInfo.value(MapNotification::errorDescriptionKey).toString(), address,
                                         q->browserUrl()));
        }
    }
    finishRequest();
}

void MapController::displayLoadingPage()
{
    d->showPage(MapPages::loadingPage());
}

void MapController::reloadWebView()
{
    if (d->stack)
        d->stack->currentWidget()->update();
}

bool MapController::isShowingMap() const
{
    return d->stack && d->stack->currentWidget() == d->canvas && d->canvas->hasPage();
}

QString MapController::pageHtml() const
{
    return d->pages ? d->pages->toHtml() : QString();
}

// ---------------------------------------------------------------------------
// Fields

int MapController::neighborsNumber() const { return d->neighborsNumber; }
void MapController::setNeighborsNumber(int number) { d->neighborsNumber = number; }
int MapController::distance() const { return d->distance; }
void MapController::setDistance(int distance) { d->distance = distance; }
int MapController::displaySize() const { return d->displaySize; }
void MapController::setDisplaySize(int code) { d->displaySize = code; }
int MapController::displayMode() const { return d->displayMode; }
void MapController::setDisplayMode(int mode) { d->displayMode = mode == MapWithNeighbors ? MapWithNeighbors : SingleMap; }
bool MapController::URLfound() const { return d->urlFound; }
void MapController::setURLfound(bool found) { d->urlFound = found; }
bool MapController::isSearching() const { return d->searching; }
int MapController::hightlightedMapIndex() const { return d->indexOfMap; }
bool MapController::zoomMode() const { return d->zoomMode; }

void MapController::setDelegate(MapControllerDelegate *delegate)
{
    d->delegate = delegate;
}

MapControllerDelegate *MapController::delegate() const
{
    return d->delegate.get();
}

QRectF MapController::offset() const
{
    return d->delegate ? d->delegate->mapOffset() : QRectF();
}

void MapController::Private::replaceActionButton(QAbstractButton *button)
{
    if (!button || !actionButton)
        return;
    QWidget *parent = actionButton->parentWidget();
    button->setParent(parent);
    button->move(actionButton->pos());
    if (parent && parent->layout())
        parent->layout()->replaceWidget(actionButton, button);
    if (auto *tool = qobject_cast<QToolButton *>(button))
        tool->setMenu(actionMenu);
    else if (auto *push = qobject_cast<QPushButton *>(button))
        push->setMenu(actionMenu);
    if (!actionMenu->actions().isEmpty())
        actionMenu->actions().first()->setChecked(false);
    actionButton->deleteLater();
    actionButton = button;
    button->show();
}

void MapController::replaceMapActionButton(QToolButton *button)
{
    if (!button)
        return;
    button->setPopupMode(QToolButton::InstantPopup);
    d->replaceActionButton(button);
}

void MapController::replaceMapActionButton(QPushButton *button)
{
    d->replaceActionButton(button);
}

void MapController::addMenuItem(QAction *item)
{
    if (d->actionMenu && item)
        d->actionMenu->addAction(item);
}

// ---------------------------------------------------------------------------
// Pull-downs

void MapController::displaySizePulldownActivated(int code)
{
    d->displaySize = code;
    UserDefaults::standardUserDefaults().setInteger(code, kSizeKey);
    if (d->sizePulldown && d->sizePulldown->findData(code) >= 0)
        d->sizePulldown->setCurrentIndex(d->sizePulldown->findData(code));
    mappify();
}

void MapController::neighborsDistancePulldownActivated(int distance)
{
    if (!d->isWebMode())
        return; // the control is disabled then
    d->distance = distance;
    UserDefaults::standardUserDefaults().setInteger(distance, kDistanceKey);
    mappify();
}

void MapController::neighborsNumberPulldownActivated(int number)
{
    if (!d->isWebMode())
        return; // the control is disabled then
    d->neighborsNumber = number;
    UserDefaults::standardUserDefaults().setInteger(number, kNumberKey);
    d->displayMode = number != 0 ? MapWithNeighbors : SingleMap;
    mappify();
}

void MapController::filterSegmentedControlActivated(int segment)
{
    displaySizePulldownActivated(MapGeometry::sizeCodeForSegment(segment));
}

// ---------------------------------------------------------------------------
// The map as a picture, and what is done with it

QImage MapController::mapImage() const
{
    if (d->isWebMode())
        return d->canvas ? d->canvas->renderMap() : QImage();
    return d->picture;
}

void MapController::setMapImage(const QImage &image)
{
    if (image == d->picture)
        return;
    d->picture = image;
    d->picture.setText(QStringLiteral("Title"), mapString(QStringLiteral("Map")));
    d->updateControls();
}

void MapController::Private::tellFailure(const QString &message, const QString &detail) const
{
    AlertRequest request;
    request.style = AlertRequest::Style::Warning;
    request.messageText = message;
    request.informativeText = detail;
    Alert::show(request, view ? view->window() : nullptr);
}

QUrl MapController::browserUrl() const
{
    const MapDataPtr data = mapData();
    if (!data)
        return {};
    const MapServiceSettings settings = MapServiceSettings::current();
    return MapGeometry::browserMapUrl(data->addressDictionary(), d->selected ? d->selected->name() : QString(),
                                      settings.googleWebMap, settings.yahooWebMap);
}

bool MapController::openPageLink(const QUrl &url)
{
    if (!MapGeometry::isOpenableLink(url)) {
        log(QStringLiteral(">> [MAP] link refused: scheme \"%1\"").arg(url.scheme()));
        return false;
    }
    log(QStringLiteral(">> [MAP] here is the click (%1 link)").arg(url.scheme()));
    return QDesktopServices::openUrl(url);
}

void MapController::showMapWithWebBrowserActivated()
{
    const QUrl url = browserUrl();
    if (!url.isValid() || !openPageLink(url))
        QApplication::beep();
}

bool MapController::saveMapToFile(const QString &path)
{
    const QImage image = mapImage();
    QSaveFile file(path);
    QImageWriter writer(&file, "tiff");
    const bool written = !image.isNull() && file.open(QIODevice::WriteOnly) && writer.write(image) && file.commit();
    if (!written)
        d->tellFailure(mapString(QStringLiteral("The map could not be saved.")),
                       mapString(QStringLiteral("The file %@ could not be written."), QFileInfo(path).fileName()));
    return written;
}

void MapController::saveMapActivated()
{
    const MapDataPtr data = mapData();
    QString name = data ? WCKPerson::prettyPrintAddress(data->addressDictionary()).trimmed() : QString();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (name.isEmpty())
        name = mapString(QStringLiteral("Map"));
    const QString path = QFileDialog::getSaveFileName(d->view, mapString(QStringLiteral("Save Map")),
                                                      QDir::home().filePath(name + QStringLiteral(".tiff")),
                                                      QStringLiteral("TIFF (*.tiff *.tif)"));
    if (!path.isEmpty())
        saveMapToFile(path);
}

bool MapController::printMap(QPrinter &printer)
{
    const QImage image = mapImage();
    QPainter painter;
    if (image.isNull() || !painter.begin(&printer)) {
        d->tellFailure(mapString(QStringLiteral("The map could not be printed.")), QString());
        return false;
    }
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRectF area(0, 0, page.width(), page.height());
    QSizeF size = QSizeF(image.size()).scaled(area.size() * 0.9, Qt::KeepAspectRatio);
    if (size.width() > image.width() * printer.resolution() / 72.0)
        size = QSizeF(image.size()) * (printer.resolution() / 72.0);
    painter.drawImage(QRectF(QPointF(0, 0), size), image);

    const MapDataPtr data = mapData();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(int(12 * printer.resolution() / 72.0));
    painter.setFont(font);
    const qreal line = QFontMetricsF(font, &printer).lineSpacing();
    qreal y = size.height() + line;
    painter.setPen(QColor(0xCC, 0xCC, 0xCC));
    painter.drawText(QPointF(0, y), mapString(QStringLiteral("Address")));
    painter.setPen(Qt::black);
    if (data)
        for (const QString &text : WCKPerson::prettyPrintFormattedAddress(data->addressDictionary()).split(QLatin1Char('\n')))
            if (!text.trimmed().isEmpty())
                painter.drawText(QPointF(0, y += line), text);
    return painter.end();
}

void MapController::print()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, d->view ? d->view->window() : nullptr);
    if (dialog.exec() == QDialog::Accepted)
        printMap(printer);
}

QString MapController::writeMailAttachment()
{
    const QImage image = mapImage();
    QString error;
    const QString folder = paths::privateTemporaryFolder(&error);
    bool written = false;
    const QString path = folder.isEmpty() ? QString() : folder + QStringLiteral("/map.jpg");
    if (!image.isNull() && !path.isEmpty()) {
        QSaveFile file(path);
        QImageWriter writer(&file, "jpeg");
        writer.setQuality(90);
        written = file.open(QIODevice::WriteOnly) && writer.write(image) && file.commit();
    }
    if (!written) {
        d->tellFailure(mapString(QStringLiteral("The map could not be attached to a message.")),
                       mapString(QStringLiteral("The file %@ could not be written."), QStringLiteral("map.jpg")));
        return {};
    }
    return path;
}

void MapController::sendEmailWithMap()
{
    const QString path = writeMailAttachment();
    if (path.isEmpty())
        return;
    const MapDataPtr data = mapData();
    const QVariantMap address = data ? data->addressDictionary() : QVariantMap();
    WCMKEmail email;
    email.setValueForProperty(QStringList{path}, kWCMKEmailFilesProperty);
    email.setValueForProperty(mapString(QStringLiteral("Map of %@"), WCKPerson::prettyPrintAddress(address).trimmed()),
                              kWCMKEmailTitleProperty);
    email.setValueForProperty(QStringLiteral("0"), kWCMKEmailEditionModeProperty);
    email.setValueForProperty(mapString(QStringLiteral("This is the map of \n\n%@\n"),
                                        WCKPerson::prettyPrintFormattedAddress(address)),
                              kWCMKEmailTextBodyProperty);
    email.setValueForProperty(4, kWCMKEmailTextFormatProperty);
    WMEKDocumentController::openUntitledDocumentOfType(QStringLiteral("NV4Email"), true, &email);
}

void MapController::flushCache()
{
    MapCache::sharedInstance().flush();
    MapCache::sharedInstance().synchronize();
    MapTileCache::sharedInstance().flush();
    if (d->currentMapData)
        MapCacheData::sharedInstance().removeAddressMapDictionaryForAddress(d->currentMapData->formatedAddressDictionary());
    d->updateInterface();
}
