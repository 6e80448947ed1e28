#include "WABKSLOutlineViewTreeDelegate.h"

#include <QFont>
#include <QPainter>

namespace {

const QString kDescription = QStringLiteral("DESCRIPTION");
const QString kOther = QStringLiteral("OTHER");

QVariantMap dataOf(const WFKNode &node)
{
    return node.nodeData().toMap();
}

} // namespace

WABKActivityCellStyle wabkActivityCellStyle(const WFKNode &node)
{
    WABKActivityCellStyle style;
    if (node.numberOfChildren() > 0) {
        style.bold = true;
        style.textColor = Qt::white;
        style.groupBackground = true;
    } else if (dataOf(node).contains(kOther)) {
        style.unchanged = true;
    }
    return style;
}

int wabkActivityRowHeight(const WFKNode &node)
{
    return node.nodeParent() ? 18 : 19;
}

WABKSLOutlineViewTreeDelegate::WABKSLOutlineViewTreeDelegate(QObject *parent)
    : QAbstractItemModel(parent)
{
}

void WABKSLOutlineViewTreeDelegate::setNodesArray(const WFKNodeList &nodes)
{
    beginResetModel();
    m_nodes = nodes;
    endResetModel();
}

WFKNodePtr WABKSLOutlineViewTreeDelegate::nodeForIndex(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    const QModelIndex up = index.parent();
    if (!up.isValid())
        return m_nodes.value(index.row());
    const WFKNodePtr parentNode = nodeForIndex(up);
    return parentNode ? parentNode->childAtIndex(index.row()) : nullptr;
}

QModelIndex WABKSLOutlineViewTreeDelegate::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < m_nodes.size() ? createIndex(row, 0, m_nodes.at(row).get()) : QModelIndex();
    const WFKNodePtr up = nodeForIndex(parent);
    const WFKNodePtr child = up ? up->childAtIndex(row) : nullptr;
    return child ? createIndex(row, 0, child.get()) : QModelIndex();
}

QModelIndex WABKSLOutlineViewTreeDelegate::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    const auto *node = static_cast<WFKNode *>(child.internalPointer());
    const WFKNodePtr up = node ? node->nodeParent() : nullptr;
    if (!up)
        return {};
    const WFKNodePtr grand = up->nodeParent();
    if (!grand) {
        for (int i = 0; i < m_nodes.size(); ++i)
            if (m_nodes.at(i) == up)
                return createIndex(i, 0, up.get());
        return {};
    }
    return createIndex(int(grand->indexOfChildIdenticalTo(up)), 0, up.get());
}

int WABKSLOutlineViewTreeDelegate::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_nodes.size());
    const WFKNodePtr node = nodeForIndex(parent);
    return node ? int(node->numberOfChildren()) : 0;
}

int WABKSLOutlineViewTreeDelegate::columnCount(const QModelIndex &) const
{
    return 1;
}

bool WABKSLOutlineViewTreeDelegate::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant WABKSLOutlineViewTreeDelegate::data(const QModelIndex &index, int role) const
{
    const WFKNodePtr node = nodeForIndex(index);
    if (!node)
        return {};
    const WABKActivityCellStyle style = wabkActivityCellStyle(*node);
    switch (role) {
    case Qt::DisplayRole:
        return dataOf(*node).value(kDescription);
    case Qt::FontRole: {
        if (style.unchanged)
            return {};
        QFont font;
        font.setPixelSize(11);
        font.setBold(style.bold);
        return font;
    }
    case Qt::ForegroundRole:
        return style.unchanged ? QVariant() : QVariant(style.textColor);
    case Qt::SizeHintRole:
        return QSize(-1, wabkActivityRowHeight(*node));
    case StyleRole:
        return QVariant::fromValue(style.groupBackground);
    default:
        return {};
    }
}

Qt::ItemFlags WABKSLOutlineViewTreeDelegate::flags(const QModelIndex &index) const
{
    const WFKNodePtr node = nodeForIndex(index);
    if (!node)
        return Qt::NoItemFlags;
    // Group headers with children cannot be selected; nothing drags or drops.
    return node->numberOfChildren() > 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void WABKImageTextCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QRect row(0, opt.rect.y(), opt.rect.right() + 1, opt.rect.height());
    if (!opt.text.isEmpty() && opt.font.underline()) {
        // An underlined text: a full-width band and the text, no icon.
        painter->fillRect(row, lightGrey());
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(QPalette::Text));
        painter->drawText(opt.rect, Qt::AlignLeft | Qt::AlignVCenter, opt.text);
        return;
    }
    const bool group = index.data(WABKSLOutlineViewTreeDelegate::StyleRole).toBool();
    if (group) {
        QLinearGradient band(row.topLeft(), row.bottomLeft());
        band.setColorAt(0, QColor(150, 160, 175));
        band.setColorAt(1, QColor(115, 125, 140));
        painter->fillRect(row, band);
        opt.palette.setColor(QPalette::Text, Qt::white);
    } else {
        painter->fillRect(QRect(0, opt.rect.bottom(), row.width(), 1), lightGrey());
    }
    opt.rect.setHeight(opt.rect.height() - 1);
    QStyledItemDelegate::paint(painter, opt, index);
}

QSize WABKImageTextCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant hint = index.data(Qt::SizeHintRole);
    return hint.isValid() ? hint.toSize().expandedTo(QSize(QStyledItemDelegate::sizeHint(option, index).width(), 0))
                          : QStyledItemDelegate::sizeHint(option, index);
}
