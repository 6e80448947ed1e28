#include "CWAttachmentList.h"

#include "CWStrings.h"
#include "CWTemplate.h"
#include "CWTemplateEntities.h"

#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/FileActions.h"

#include "WTKArtworkShapes.h"
#include "WTKHUDPalette.h"
#include "WTKSLOutlineView.h"
#include "WTKTriangleButtonCell.h"
#include "WTKScroller.h"

#include <QAction>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>

namespace {
constexpr int kAttachmentRole = Qt::UserRole + 1;

// The list of files, its root opened and closed by the toolkit's HUD
// disclosure triangle.
class AttachmentOutline : public QTreeWidget
{
public:
    explicit AttachmentOutline(QWidget *parent)
        : QTreeWidget(parent)
    {
        m_triangle.setAllowsMixedState(true);
        m_triangle.setTheme(1);
    }

protected:
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override
    {
        const QTreeWidgetItem *item = itemFromIndex(index);
        if (!item || (item->childCount() == 0 && item->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator))
            return;
        m_triangle.setState(isExpanded(index) ? WTKOnState : WTKOffState);
        m_triangle.drawInterior(*painter, WTKSLOutlineView::disclosureTriangleRect(rect));
    }

private:
    mutable WTKTriangleButtonCell m_triangle;
};

// The root's picture: a white paper clip for the dark ground, 16 points.
QIcon rootPicture()
{
    QPixmap clip(32, 32);
    clip.setDevicePixelRatio(2);
    clip.fill(Qt::transparent);
    QPainter painter(&clip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(WTKArtworkShapes::paperClip(QRectF(4, 1, 8, 14)));
    return QIcon(clip);
}

} // namespace

CWAttachmentList::CWAttachmentList(QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setWindowTitle(cwString(QStringLiteral("Attachments")));
    setObjectName(QStringLiteral("templateAttachmentsWindow"));
    setMinimumSize(200, 250);
    resize(280, 300); // room for the root's title beside its triangle and clip
    m_outline = new AttachmentOutline(this);
    m_outline->setObjectName(QStringLiteral("attachmentOutlineView"));
    m_outline->setColumnCount(2);
    m_outline->setHeaderHidden(true);
    m_outline->header()->setStretchLastSection(false);
    m_outline->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_outline->setSelectionMode(QAbstractItemView::SingleSelection);
    // A HUD panel: dark ground, light text, the HUD scroller; no grid, no
    // horizontal scroller.
    setPalette(wtkHUDPalette(palette()));
    setAutoFillBackground(true);
    m_outline->setFrameShape(QFrame::NoFrame);
    m_outline->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_outline->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *scroller = new WTKScroller;
    scroller->setScrollStyle(WTKScrollStyleHUD);
    m_outline->setVerticalScrollBar(scroller);
    m_add = new QPushButton(QStringLiteral("+"), this);
    m_add->setObjectName(QStringLiteral("attachmentAddButton"));
    m_add->setToolTip(cwString(QStringLiteral("Add File")));
    m_remove = new QPushButton(QStringLiteral("−"), this);
    m_remove->setObjectName(QStringLiteral("attachmentRemoveButton"));
    m_remove->setToolTip(cwString(QStringLiteral("Remove File")));
    m_remove->setEnabled(false);
    for (QPushButton *b : { m_add, m_remove })
        b->setFixedSize(26, 22);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(m_outline, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(m_add);
    row->addWidget(m_remove);
    row->addStretch();
    column->addLayout(row);
    chooseFiles = [this] { return QFileDialog::getOpenFileNames(this, QString(), QDir::homePath()); };
    connect(m_add, &QPushButton::clicked, this, [this] {
        const QStringList files = chooseFiles ? chooseFiles() : QStringList();
        if (!files.isEmpty())
            addAttachedFiles(files);
    });
    connect(m_remove, &QPushButton::clicked, this, &CWAttachmentList::removeSelectedAttachment);
    connect(m_outline, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem *> selected = m_outline->selectedItems();
        m_remove->setEnabled(!selected.isEmpty() && selected.first()->parent());
    });
    // A file that is there opens as a document; the root is no file.
    connect(m_outline, &QTreeWidget::itemActivated, this, [](QTreeWidgetItem *item) {
        const QString path = item->data(0, Qt::ToolTipRole).toString();
        if (item->parent() && QFileInfo::exists(path))
            platform::FileActions::openFile(path);
    });
    m_outline->setAcceptDrops(true);
    m_outline->viewport()->installEventFilter(this);
    reload();
}

QMenu *CWAttachmentList::menuForItem(QTreeWidgetItem *item)
{
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->setTitle(QStringLiteral("Attachment contextual menu"));
        QAction *reveal = m_menu->addAction(cwString(QStringLiteral("Reveal in Finder")));
        connect(reveal, &QAction::triggered, this, [reveal] { platform::FileActions::revealFile(reveal->data().toString()); });
    }
    QAction *reveal = m_menu->actions().constFirst();
    reveal->setEnabled(false);
    reveal->setData(QVariant());
    if (!item || !item->parent() || m_outline->selectedItems().size() != 1)
        return nullptr;
    const QString path = item->data(0, Qt::ToolTipRole).toString();
    if (QFileInfo::exists(path)) {
        reveal->setData(path);
        reveal->setEnabled(true);
    }
    return m_menu;
}

bool CWAttachmentList::dropFiles(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            paths << url.toLocalFile();
    if (!m_template || paths.isEmpty())
        return false;
    addAttachedFiles(paths);
    return true;
}

bool CWAttachmentList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_outline->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDropEvent *>(event);
            // Only files are taken: a web address dragged over is refused.
            const QList<QUrl> urls = drag->mimeData()->urls();
            if (m_template && std::any_of(urls.cbegin(), urls.cend(), [](const QUrl &url) { return url.isLocalFile(); }))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            if (dropFiles(drop->mimeData()->urls()))
                drop->acceptProposedAction();
            return true;
        }
        case QEvent::ContextMenu: {
            auto *menuEvent = static_cast<QContextMenuEvent *>(event);
            if (QMenu *menu = menuForItem(m_outline->itemAt(menuEvent->pos())))
                menu->popup(menuEvent->globalPos());
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString CWAttachmentList::sizeText(qint64 bytes)
{
    const double kb = bytes / 1024.0;
    if (kb > 1000)
        return cwString(QStringLiteral("%0.1f MB")).replace(QStringLiteral("%0.1f"), QString::number(kb / 1024, 'f', 1));
    if (kb > 0)
        return cwString(QStringLiteral("%0.1f KB")).replace(QStringLiteral("%0.1f"), QString::number(kb, 'f', 1));
    return {};
}

void CWAttachmentList::setTemplate(CWTemplate *t)
{
    m_template = t;
    reload();
}

void CWAttachmentList::reload()
{
    m_outline->clear();
    auto *root = new QTreeWidgetItem(m_outline, { cwString(QStringLiteral("Email File Attachment")) });
    // The root in bold white, the files in the small system font.
    QFont small = m_outline->font();
    small.setPointSize(11);
    QFont bold = small;
    bold.setBold(true);
    root->setFont(0, bold);
    root->setForeground(0, Qt::white);
    root->setFirstColumnSpanned(true); // the root has no size: its title takes the row
    root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator); // always expandable
    static const QIcon clip = rootPicture();
    root->setIcon(0, clip);
    root->setFlags(Qt::ItemIsEnabled);
    if (m_template) {
        const QList<CWBasicAttachment *> attachments = m_template->attachments();
        // Files embedded in the body are not listed unless a plain file is among them.
        const bool listed = std::any_of(attachments.cbegin(), attachments.cend(),
                                        [](const CWBasicAttachment *a) { return !a->embedded(); });
        for (CWBasicAttachment *a : listed ? attachments : QList<CWBasicAttachment *>()) {
            const QFileInfo file(a->path());
            auto *item = new QTreeWidgetItem(root, { file.fileName(), file.exists() ? sizeText(file.size()) : QString() });
            item->setData(0, Qt::ToolTipRole, a->path());
            item->setFont(0, small);
            item->setFont(1, small);
            item->setData(0, kAttachmentRole, QVariant::fromValue(static_cast<QObject *>(a)));
            if (!file.exists()) {
                item->setForeground(0, Qt::red);
                item->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxWarning));
            } else {
                static const QFileIconProvider icons;
                item->setIcon(0, icons.icon(file));
            }
        }
    }
    m_outline->expandAll();
    m_outline->resizeColumnToContents(1);
    m_remove->setEnabled(false);
    m_add->setEnabled(m_template != nullptr);
}

void CWAttachmentList::addAttachedFiles(const QStringList &paths)
{
    if (!m_template || !m_template->managedObjectContext())
        return;
    for (const QString &path : paths) {
        auto *a = m_template->managedObjectContext()->insertNewObject<CWBasicAttachment>(QStringLiteral("BasicAttachment"));
        a->setPath(path);
        a->setTemplate(m_template);
    }
    reload();
    // The files just added, at the end of the list, come into view.
    if (QTreeWidgetItem *root = m_outline->topLevelItem(0); root && root->childCount() > 0)
        m_outline->scrollToItem(root->child(root->childCount() - 1));
    Q_EMIT changed();
}

void CWAttachmentList::removeSelectedAttachment()
{
    const QList<QTreeWidgetItem *> selected = m_outline->selectedItems();
    if (!m_template || selected.isEmpty() || !selected.first()->parent())
        return;
    auto *a = qobject_cast<CWBasicAttachment *>(selected.first()->data(0, kAttachmentRole).value<QObject *>());
    if (!a)
        return;
    a->setTemplate(nullptr);
    m_template->managedObjectContext()->deleteObject(a);
    reload();
    // The last file's row is chosen next, when files remain.
    QTreeWidgetItem *root = m_outline->topLevelItem(0);
    if (root && root->childCount() > 0)
        m_outline->setCurrentItem(root->child(root->childCount() - 1));
    Q_EMIT changed();
}
