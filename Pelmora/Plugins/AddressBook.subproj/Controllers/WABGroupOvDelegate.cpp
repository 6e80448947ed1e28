#include "WABGroupOvDelegate.h"

#include "WABGroupTree.h"
#include "WABSmartGroup.h"

#include "WABAppearanceView.h"
#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WCKAddressBook.h"
#include "WCKContactExport.h"
#include "WCKGroup.h"

#include "platform/foundation/UserDefaults.h"

#include <QAbstractItemView>
#include <QDir>
#include <QItemSelectionModel>
#include <QFile>
#include <QMimeData>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

WABGroupOvDelegate::WABGroupOvDelegate(QObject *parent)
    : WABNodeListModel([](const WFKNode &node) {
        return node.nodeData().toMap().value(QStringLiteral("isSelectable")).toBool();
    }, parent)
{
}

QString WABGroupOvDelegate::writePromisedVCards(const QString &folder, const QString &groupUid, bool withNotes)
{
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    const auto group = store ? std::dynamic_pointer_cast<WCKGroup>(store->recordForUniqueId(groupUid)) : nullptr;
    if (!group || !groupUid.contains(QLatin1String(":ABGroup")))
        return {};
    const QByteArray bytes = WCKContactExport::vCardText(group->members(), withNotes).toUtf8();
    const QDir dir(folder);
    for (int number = 0; number < 10000; ++number) {
        const QString name = number == 0 ? QStringLiteral("vcards.vcf") : QStringLiteral("vcards_%1.vcf").arg(number);
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        // O_EXCL: a name taken meanwhile makes us try the next one.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        qsizetype written = 0;
        while (written < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                ::close(fd);
                ::unlink(path.constData());
                return {};
            }
            written += n;
        }
        if (::close(fd) != 0) {
            ::unlink(path.constData());
            return {};
        }
        return name;
    }
    return {};
}

void WABGroupOvDelegate::setDragAndDrop(DragWriter writer, DropHandler handler)
{
    m_dragWriter = std::move(writer);
    m_dropHandler = std::move(handler);
}

void WABGroupOvDelegate::setCategoryPanelHandlers(PanelRecords records,
                                                  std::function<void(const WFKNodeList &selected)> changed)
{
    m_panelRecords = std::move(records);
    m_panelChanged = std::move(changed);
}

std::optional<WFKNodeList> WABGroupOvDelegate::selectedNodesOf(QObject *responder) const
{
    auto *view = qobject_cast<QAbstractItemView *>(responder);
    if (!view || view->model() != this || !view->selectionModel())
        return std::nullopt;
    WFKNodeList nodes;
    for (const QModelIndex &row : view->selectionModel()->selectedRows())
        if (WFKNodePtr node = nodeForIndex(row))
            nodes << node;
    return nodes;
}

QList<WABCategoryPanelRecordPtr> WABGroupOvDelegate::categoryPanelRecordsForResponder(QObject *responder)
{
    const std::optional<WFKNodeList> nodes = selectedNodesOf(responder);
    return nodes && m_panelRecords ? m_panelRecords(*nodes) : QList<WABCategoryPanelRecordPtr>();
}

void WABGroupOvDelegate::categoryPanelDidChangeRecordsOfResponder(QObject *responder)
{
    if (const std::optional<WFKNodeList> nodes = selectedNodesOf(responder); nodes && m_panelChanged)
        m_panelChanged(*nodes);
}

namespace {

constexpr qint16 kGroupOvPersonType = 1;
constexpr qint16 kGroupOvGroupType = 2;

// The category of an id restricted to a type; null for "No Category" (what
// the store answers for an unknown id or one without that type).
WABCategory *groupOvCategory(const QString &id, qint16 type)
{
    WABCategoryController *store = WABCategoryController::sharedInstance();
    WABCategory *category = store && !id.isEmpty() ? store->categoryForUniqueId(id, type) : nullptr;
    return category && category != store->noneCategory() && category->uniqueId() != QLatin1String("0") ? category
                                                                                                     : nullptr;
}

QColor groupOvDot(const WABCategory *category, qreal alpha)
{
    if (!category)
        return {};
    QColor color = category->color();
    if (alpha < 1.0)
        color.setAlphaF(float(alpha));
    return color;
}

} // namespace

WABGroupOvDelegate::RowLook WABGroupOvDelegate::rowLook(const WFKNode &node) const
{
    const QVariantMap data = WABGroupTree::dataOf(node);
    RowLook look;
    look.image = data.value(QStringLiteral("Image")).toString();
    const QString uid = data.value(QStringLiteral("UID")).toString();
    WCKAddressBook *contacts = WCKAddressBook::sharedAddressBook();
    const WCKGroupPtr group = contacts && !uid.isEmpty() && uid != WABGroupTree::importGroupUid
                                  ? std::dynamic_pointer_cast<WCKGroup>(contacts->recordForUniqueId(uid))
                                  : nullptr;
    // A group's own category colours its background when the user asked
    // for coloured rows, lightened by the chosen brightness.
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    if (group && defaults.boolForKey(QStringLiteral("WABLabelControllerColorBackground"))) {
        if (WABCategory *category = groupOvCategory(group->primaryCategoryId(), kGroupOvGroupType))
            look.background = WABAppearanceView::highlighted(
                category->color(), defaults.doubleForKey(QStringLiteral("WABLabelControllerColorBrightness")));
    }
    if (data.value(QStringLiteral("isNotLabelable")).toBool())
        return look;
    if (group) {
        WABCategory *category = groupOvCategory(group->primaryCategoryId(), kGroupOvGroupType);
        const bool enterprise = m_isEnterprise && m_isEnterprise(uid);
        // Address book smart groups are shown as they are; an enterprise
        // group's dot keeps the colour's own alpha.
        if (!group->isSmartGroup())
            look.dot = groupOvDot(category, enterprise ? 1.0 : 0.7);
        return look;
    }
    // A category row: "No Category" has an icon of its own.
    if (data.contains(QStringLiteral("CategoryObject"))) {
        WABCategory *category = groupOvCategory(uid, kGroupOvPersonType);
        if (!category)
            look.image = QStringLiteral("contactsNoCategory");
        look.dot = groupOvDot(category, 0.7);
    }
    return look;
}

QVariant WABGroupOvDelegate::data(const QModelIndex &index, int role) const
{
    if (role != ImageRole && role != CategoryColorRole && role != Qt::BackgroundRole)
        return WABNodeListModel::data(index, role);
    const WFKNodePtr node = nodeForIndex(index);
    if (!node)
        return {};
    const RowLook look = rowLook(*node);
    if (role == ImageRole)
        return look.image;
    const QColor color = role == CategoryColorRole ? look.dot : look.background;
    return color.isValid() ? QVariant(color) : QVariant();
}

Qt::ItemFlags WABGroupOvDelegate::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = WABNodeListModel::flags(index);
    if (result & Qt::ItemIsSelectable)
        result |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    return result;
}

QStringList WABGroupOvDelegate::mimeTypes() const
{
    QStringList types;
    for (const char *type : {"WABUIDGroup", "WABUIDPerson", "WABRDVUIDPerson", "WABPJUIDPerson",
                             "Apple VCard pasteboard type"})
        types << QStringLiteral("application/x-") + QString::fromLatin1(type);
    return types << QStringLiteral("text/uri-list");
}

QMimeData *WABGroupOvDelegate::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty() || !m_dragWriter)
        return nullptr;
    return m_dragWriter(nodeForIndex(indexes.last()));
}

bool WABGroupOvDelegate::canDropMimeData(const QMimeData *data, Qt::DropAction, int row, int,
                                         const QModelIndex &parent) const
{
    // A row of -1 is a drop on the parent row itself.
    return m_dropHandler && m_dropHandler(data, nodeForIndex(parent), row, false);
}

bool WABGroupOvDelegate::dropMimeData(const QMimeData *data, Qt::DropAction, int row, int, const QModelIndex &parent)
{
    return m_dropHandler && m_dropHandler(data, nodeForIndex(parent), row, true);
}
