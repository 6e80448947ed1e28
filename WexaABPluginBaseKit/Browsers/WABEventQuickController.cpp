#include "WABEventQuickController.h"

#include "WABArrayController.h"
#include "WABEventBasicController.h"
#include "WABEventCalendarDailyView.h"
#include "WABEventTableView.h"
#include "WABTileView.h"
#include "HUDCornerView.h"

#include "WCLKEventCalendarAllDaysView.h"
#include "WCLKEventCalendarDaysView.h"
#include "WCLKFadeWindow.h"
#include "WTKButtonArtwork.h"
#include "WTKButtonCellBase.h"
#include "WTKHUDButton.h"
#include "WTKImageTextCellDelegate.h"
#include "WTKTableHeaderCell.h"
#include "WTKTableHeaderView.h"
#include "WTKRollOverButton.h"
#include "WTKScroller.h"

#include "platform/foundation/LocalizedString.h"
#include "WFKImageAdditions.h"
#include "platform/foundation/SortDescriptor.h"
#include "platform/ui/ArrangedObjectsModel.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QVBoxLayout>

namespace {

// The day's events in the list's one column, under the day's title.
class QuickListModel : public platform::ArrangedObjectsModel
{
public:
    QuickListModel(platform::ArrayController *events, QObject *parent)
        : ArrangedObjectsModel(events, {QStringLiteral("summary")}, parent)
    {
    }

    QString title() const { return m_title; }
    void setTitle(const QString &title)
    {
        m_title = title;
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_title;
        return ArrangedObjectsModel::headerData(section, orientation, role);
    }

private:
    QString m_title;
};

QString switchTitle(int displayTag)
{
    return platform::localizedString(displayTag == 1 ? QStringLiteral("Show As Day View")
                                                     : QStringLiteral("Show As List"),
                                     QStringLiteral("PluginStrings"));
}

} // namespace

WABEventQuickController::WABEventQuickController(WABEventBasicController *owner)
    : WABEventQuickController(owner, buildPane())
{
}

WABEventQuickController::WABEventQuickController(WABEventBasicController *owner, Parts parts)
    : WCLKEventQuickController(parts.pane, owner)
    , m_owner(owner)
    , m_events(std::move(parts.events))
    , m_dayView(parts.day)
    , m_table(parts.table)
    , m_tile(parts.tile)
    , m_switchButton(parts.button)
    , m_closeButton(parts.close)
{
    setOwner(owner);
    setUsePlopEffect(true);
    m_dayView->daysView()->installEventFilter(this);
    m_dayView->allDaysView()->installEventFilter(this);
    connect(m_switchButton, &QAbstractButton::clicked, this, [this] { switchButtonActivated(m_switchButton); });
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] { closeActivated(m_closeButton); });
}

WABEventQuickController::~WABEventQuickController()
{
    if (m_dayView)
        m_dayView->setActionTarget(nullptr);
}

WABEventQuickController::Parts WABEventQuickController::buildPane()
{
    Parts parts;
    auto *pane = new QWidget;
    pane->resize(298, 620);
    // The popup is dark all over, under the switch button too.
    QPalette dark = pane->palette();
    dark.setColor(QPalette::Window, QColor(38, 38, 38));
    pane->setPalette(dark);
    pane->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(4, 2, 4, 2);
    // The HUD title bar's close picture at the left, the switch at the right.
    WTKButtonArtwork::registerImages();
    auto *close = new WTKRollOverButton;
    close->setFocusPolicy(Qt::NoFocus);
    close->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Close"));
    close->setImage(WFKImageAdditions::imageNamedInBundleForClass(QStringLiteral("hud_titlebar-close"),
                                                                 QStringLiteral("WTKTableView")));
    close->setFixedSize(16, 16);
    header->addWidget(close);
    auto *button = new WTKHUDButton;
    button->setFocusPolicy(Qt::NoFocus);
    button->setTitle(switchTitle(0));
    button->setFixedSize(130, 22);
    header->addStretch(1);
    header->addWidget(button);
    layout->addLayout(header);

    auto *tile = new WABTileView;
    layout->addWidget(tile, 1);

    parts.events = std::make_unique<WABArrayController>();
    parts.events->setSortDescriptors({platform::SortDescriptor(QStringLiteral("allDay"), false),
                                  platform::SortDescriptor(QStringLiteral("dtstart"), true)});

    auto *day = new WABEventCalendarDailyView(nullptr, true);
    day->setGeometry(0, 1, 298, 599);
    day->setReadOnly(true);
    day->bindEvents(parts.events.get());
    // The day view's "selectedEvents" are its "events": every event shown
    // in the popup has the selected look. The list follows no selection.
    WABArrayController *events = parts.events.get();
    QObject::connect(events, &platform::ArrayController::arrangedObjectsChanged, events, [events] {
        if (events->selectedObjects() != events->arrangedObjects())
            events->setSelectedObjects(events->arrangedObjects());
    });
    tile->setFirstView(day);

    auto *table = new WABEventTableView;
    auto *model = new QuickListModel(parts.events.get(), table);
    table->setModel(model);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(32);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHUDMode(true);
    // A list of a HUD panel scrolls with the HUD skin.
    auto *scroller = new WTKScroller;
    scroller->setScrollStyle(WTKScrollStyleHUD);
    table->setVerticalScrollBar(scroller);
    QPalette text = table->palette();
    text.setColor(QPalette::Text, Qt::white);
    text.setColor(QPalette::HighlightedText, Qt::white);
    table->setPalette(text);
    // The system font of 11 points, in the toolkit's points.
    const QFont font = WTKButtonCellBase::systemFont(11);
    table->setFont(font);
    // The column's dark header, with the HUD corner above the scroller.
    if (WTKTableHeaderView *header = table->tableHeaderView()) {
        auto cell = std::make_unique<WTKTableHeaderCell>(QString());
        cell->setHeaderStyle(WTKTableHeaderStyleHUD);
        header->setHeaderCell(model->columnCount() - 1, std::move(cell));
    }
    // Made 16 by 16; the list gives it the header's height and the
    // scroller's width.
    auto *corner = new HUDCornerView;
    corner->resize(16, 16);
    table->setCornerView(corner);
    // The rows are the toolkit's image-text cell in its HUD look.
    auto *cells = new WTKImageTextCellDelegate(table);
    cells->cell().setHUDMode(true);
    cells->cell().setFont(font);
    table->setItemDelegate(cells);
    tile->setSecondView(table);
    tile->showFirstView();

    parts.pane = pane;
    parts.day = day;
    parts.table = table;
    parts.tile = tile;
    parts.button = button;
    parts.close = close;
    return parts;
}

QString WABEventQuickController::listHeaderTitle() const
{
    const auto *model = dynamic_cast<const QuickListModel *>(m_table->model());
    return model ? model->title() : QString();
}

void WABEventQuickController::setListHeaderTitle(const QString &title)
{
    if (auto *model = dynamic_cast<QuickListModel *>(m_table->model()))
        model->setTitle(title);
}

void WABEventQuickController::setWillDisplayRow(WTKImageTextCellDelegate::WillDisplayCell callback)
{
    if (auto *cells = qobject_cast<WTKImageTextCellDelegate *>(m_table->itemDelegate()))
        cells->setWillDisplayCell(std::move(callback));
}

void WABEventQuickController::showWindow(QWidget *monthView, const QPoint &point)
{
    if (m_owner) {
        m_dayView->setActionTarget(m_owner);
        m_dayView->setDataSource(m_owner->dailyDataSource(m_dayView));
    }
    showStatusWindow(monthView, point);
}

bool WABEventQuickController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ContextMenu
        && (watched == m_dayView->daysView() || watched == m_dayView->allDaysView())) {
        QApplication::beep();
        return true;
    }
    return WCLKEventQuickController::eventFilter(watched, event);
}

void WABEventQuickController::closeActivated(QObject *)
{
    m_dayView->lockDataReloading();
    if (WCLKFadeWindow *popup = window())
        popup->close();
}

void WABEventQuickController::switchButtonActivated(QObject *)
{
    if (m_displayTag != 1) {
        m_displayTag = 1;
        m_tile->showSecondView();
    } else {
        m_displayTag = 0;
        m_tile->showFirstView();
    }
    static_cast<WTKHUDButton *>(m_switchButton)->setTitle(switchTitle(m_displayTag));
    m_switchButton->repaint();
}
