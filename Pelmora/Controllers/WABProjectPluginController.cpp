#include "WABProjectPluginController.h"

#include "platform/ui/PaletteColors.h"

#include "WABProjectArtwork.h"
#include "WABProjectDrag.h"
#include "WABProjectLocalModel.h"

#include "WABProjectLocalManager.h"
#include "WABProjectManagedObjectContext.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include "WABListAppearance.h"
#include "WABPluginView.h"
#include "WTKSplitViewHandler.h"

#include <QDropEvent>
#include <QCoreApplication>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kNodeRole = Qt::UserRole + 1;

QVariantMap dataOf(const WFKNodePtr &node)
{
    return node ? node->nodeData().toMap() : QVariantMap();
}

// A source row: icon, name, and the count at the right.
class SourceRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    WFKNodeList *nodes = nullptr;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        opt.icon = QIcon();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const WFKNodePtr node = nodes ? nodes->value(index.data(kNodeRole).toInt()) : WFKNodePtr();
        const QVariantMap data = dataOf(node);
        const bool selected = opt.state & QStyle::State_Selected;
        const QRect r = option.rect;
        painter->save();
        painter->drawPixmap(r.left() + 6, r.center().y() - 8,
                            WABProjectArtwork::pixmap(data.value(QStringLiteral("Image")).toString(), 16));
        // The view's font: the source lists' size (WABApplySourceListTextSize).
        const QFont font = opt.font;
        painter->setFont(font);
        painter->setPen(selected ? opt.palette.color(QPalette::HighlightedText) : platform::textFor(QColor(Qt::black), opt.palette));
        QRect text = r.adjusted(28, 0, -6, 0);
        if (WABProjectPluginController::showsCount(
                node, platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("ShowItems")))) {
            const QString count = data.value(QStringLiteral("Number")).toString();
            QFont bold = font;
            bold.setBold(true);
            painter->setFont(bold);
            const int width = QFontMetrics(bold).horizontalAdvance(count);
            painter->drawText(text, Qt::AlignRight | Qt::AlignVCenter, count);
            text.setRight(text.right() - width - 6);
            painter->setFont(font);
        }
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(font).elidedText(data.value(QStringLiteral("Name")).toString(), Qt::ElideRight,
                                                        text.width()));
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 24);
    }
};

} // namespace

WABProjectPluginController::WABProjectPluginController(WABProjectLocalModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    if (model)
        connect(model, &WABProjectLocalModel::nodeChanged, this, &WABProjectPluginController::reloadProjectPluginNode);
}

WABProjectPluginController::~WABProjectPluginController() = default;

QWidget *WABProjectPluginController::pluginView()
{
    if (m_view)
        return m_view.get();
    m_outline = new QListWidget();
    m_outline->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Project sources"));
    m_outline->setFrameShape(QFrame::NoFrame);
    m_outline->setSelectionMode(QAbstractItemView::SingleSelection);
    platform::applySourceListLook(m_outline);
    WABApplySourceListTextSize(m_outline);
    auto *delegate = new SourceRowDelegate(m_outline);
    delegate->nodes = &m_nodes;
    m_outline->setItemDelegate(delegate);
    // The titled pane every module's source list sits in; the grip in its
    // title band's right corner moves the module's left divider.
    auto view = std::make_unique<WABPluginView>(
        platform::localizedString(QStringLiteral("Sources"), QStringLiteral("NV4Strings")), m_outline);
    view->resize(100, 100);
    m_splitHandler = new WTKSplitViewHandler(QRect(84, 0, 16, 16), view.get());
    view->setRightCornerView(m_splitHandler);
    m_view = std::move(view);
    connect(m_outline, &QListWidget::currentRowChanged, this, &WABProjectPluginController::selectionChanged);
    // A source is always selected: a ctrl-click on the selected row (or a
    // click where there is no row) leaves it selected.
    connect(m_outline, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_outline->selectedItems().isEmpty() && m_outline->currentItem())
            m_outline->currentItem()->setSelected(true);
    });
    m_outline->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_outline, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (QMenu *menu = menuForRow(m_outline->indexAt(at).row()))
            menu->popup(m_outline->viewport()->mapToGlobal(at));
    });
    // Projects dragged from the list move between boxes.
    m_outline->setAcceptDrops(true);
    m_outline->viewport()->setAcceptDrops(true);
    m_outline->viewport()->installEventFilter(this);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("WABProjectNodeChangedNotification"), nullptr,
        [this](const platform::Notification &) { rebuildNodes(); });
    return m_view.get();
}

QWidget *WABProjectPluginController::splitHandler()
{
    pluginView();
    return m_splitHandler;
}

bool WABProjectPluginController::showsCount(const WFKNodePtr &node, bool showItems)
{
    return showItems && dataOf(node).value(QStringLiteral("Number")).toString().toInt() > 0;
}

QString WABProjectPluginController::windowTitleForNode(const QString &programName, const WFKNodePtr &node)
{
    return QStringLiteral("%1 - %2").arg(programName, dataOf(node).value(QStringLiteral("WindowTitle")).toString());
}

void WABProjectPluginController::loadOutlineViewWithLocalPluginNode()
{
    pluginView();
    m_nodes.clear();
    if (m_model)
        m_nodes = {m_model->pluginProjectNode(), m_model->projectArchivePluginNode(), m_model->projectTrashPluginNode()};
    const QSignalBlocker blocker(m_outline);
    m_outline->clear();
    for (int i = 0; i < m_nodes.size(); ++i) {
        auto *item = new QListWidgetItem(dataOf(m_nodes.at(i)).value(QStringLiteral("Name")).toString());
        item->setData(kNodeRole, i);
        item->setToolTip(dataOf(m_nodes.at(i)).value(QStringLiteral("Tooltip")).toString());
        item->setSizeHint(QSize(100, 24));
        m_outline->addItem(item);
    }
}

void WABProjectPluginController::rebuildNodes()
{
    const int box = selectedBoxIndex();
    const bool hadSelection = selectedNode() != nullptr;
    loadOutlineViewWithLocalPluginNode();
    selectBox(hadSelection ? box : 0);
}

WFKNodePtr WABProjectPluginController::selectedNode() const
{
    if (!m_outline || m_outline->currentRow() < 0)
        return nullptr;
    return m_nodes.value(m_outline->currentItem()->data(kNodeRole).toInt());
}

int WABProjectPluginController::selectedBoxIndex() const
{
    return WABProjectLocalModel::boxIndexOfNode(selectedNode());
}

void WABProjectPluginController::reloadProjectPluginNode(int)
{
    if (m_outline)
        m_outline->viewport()->update();
}

void WABProjectPluginController::selectPluginNode(const WFKNodePtr &node)
{
    // A source already shown stays as it is: a drag hovering over the
    // module's button does not reload the list under it.
    if (selectedNode() && selectedBoxIndex() == WABProjectLocalModel::boxIndexOfNode(node))
        return;
    selectBox(WABProjectLocalModel::boxIndexOfNode(node));
}

void WABProjectPluginController::selectBox(int boxIndex)
{
    pluginView();
    for (int row = 0; row < m_nodes.size(); ++row) {
        if (WABProjectLocalModel::boxIndexOfNode(m_nodes.at(row)) != boxIndex)
            continue;
        if (m_outline->currentRow() == row)
            selectionChanged();
        else
            m_outline->setCurrentRow(row);
        return;
    }
    if (!m_nodes.isEmpty())
        m_outline->setCurrentRow(0);
}

void WABProjectPluginController::selectionChanged()
{
    if (selectedNode())
        Q_EMIT nodeSelected(selectedBoxIndex());
}

int WABProjectPluginController::boxOfRow(int row) const
{
    if (!m_outline || row < 0 || row >= m_outline->count())
        return 0;
    const WFKNodePtr node = m_nodes.value(m_outline->item(row)->data(kNodeRole).toInt());
    return node ? WABProjectLocalModel::boxIndexOfNode(node) : 0;
}

QMenu *WABProjectPluginController::menuForRow(int row) const
{
    if (!m_outline || row < 0 || row >= m_outline->count() || !m_menuProvider)
        return nullptr;
    return m_menuProvider(boxOfRow(row));
}

bool WABProjectPluginController::canDropProjects(const QMimeData *data, int row) const
{
    if (!m_outline || row < 0 || row >= m_outline->count() || !WABProjectDrag::hasProjects(data))
        return false;
    return !m_projectDrop.accepts || m_projectDrop.accepts(boxOfRow(row));
}

bool WABProjectPluginController::dropProjects(const QMimeData *data, int row)
{
    if (!canDropProjects(data, row) || !m_projectDrop.drop || !m_model || !m_model->projectManager())
        return false;
    const QList<WABProject *> projects
        = WABProjectDrag::projects(data, m_model->projectManager()->managedObjectContext());
    return !projects.isEmpty() && m_projectDrop.drop(projects, boxOfRow(row));
}

bool WABProjectPluginController::eventFilter(QObject *watched, QEvent *event)
{
    // Only drags are looked at: the list is not asked for its viewport on
    // other events, some of which come while the list is being destroyed.
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    if (!m_outline || watched != m_outline->viewport())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const int row = m_outline->indexAt(drag->position().toPoint()).row();
        if (canDropProjects(drag->mimeData(), row)) {
            drag->setDropAction(Qt::MoveAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const int row = m_outline->indexAt(drop->position().toPoint()).row();
        if (dropProjects(drop->mimeData(), row)) {
            drop->setDropAction(Qt::MoveAction);
            drop->accept();
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
