#include "WMEKAttachmentDrawer.h"

#include "WMEKAttachmentModel.h"
#include "WMEKRecipient.h"

#include "WTKImageTextCellDelegate.h"

#include "platform/ui/FileActions.h"

#include <QAction>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QDropEvent>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QUrl>

WMEKAttachmentDrawer::WMEKAttachmentDrawer(QWidget *parent) : QWidget(parent)
{
    m_model = new WMEKAttachmentModel(this);
    m_outline = new QTreeView(this);
    m_outline->setObjectName(QStringLiteral("attachmentOutlineView"));
    m_outline->setModel(m_model);
    m_outline->setHeaderHidden(true);
    m_outline->setRootIsDecorated(true);
    m_outline->setIndentation(14);
    m_outline->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_outline->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outline->setAcceptDrops(true);
    m_outline->setDragDropMode(QAbstractItemView::DropOnly);
    m_outline->setDropIndicatorShown(false);
    m_outline->setContextMenuPolicy(Qt::DefaultContextMenu);
    m_outline->installEventFilter(this);
    m_outline->viewport()->installEventFilter(this);
    m_outline->expand(m_model->rootIndex());

    m_cell = new WTKImageTextCellDelegate(m_outline);
    m_cell->setWillDisplayCell([](WTKImageTextCell &cell, const QModelIndex &index) {
        cell.setFont(index.data(Qt::FontRole).value<QFont>());
        cell.setTextColor(index.data(Qt::ForegroundRole).value<QColor>());
        cell.setSecondPartTitle(index.data(WMEKAttachmentModel::SizeTextRole).toString());
        // Selected rows get the list's selection bar under white text.
        cell.setDrawMailPatternBackground(true);
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        cell.setImage(icon.pixmap(16, 16).toImage());
    });
    m_outline->setItemDelegate(m_cell);

    m_add = new QPushButton(QStringLiteral("+"), this);
    m_add->setObjectName(QStringLiteral("attachmentAddButton"));
    m_add->setFixedSize(26, 22);
    m_remove = new QPushButton(QStringLiteral("−"), this);
    m_remove->setObjectName(QStringLiteral("attachmentRemoveButton"));
    m_remove->setFixedSize(26, 22);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("attachmentStatusTextField"));
    QFont small = m_status->font();
    small.setPointSize(10);
    m_status->setFont(small);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    column->addWidget(m_outline, 1);
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(m_add);
    row->addWidget(m_remove);
    row->addSpacing(6);
    row->addWidget(m_status, 1);
    column->addLayout(row);

    connect(m_add, &QPushButton::clicked, this, &WMEKAttachmentDrawer::addAttachment);
    connect(m_remove, &QPushButton::clicked, this, &WMEKAttachmentDrawer::removeAttachment);
    connect(m_outline->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WMEKAttachmentDrawer::selectionChanged);
    connect(m_outline, &QTreeView::doubleClicked, this, [this] { activateSelected(); });
    // Every change of the list (drops included) refreshes the count and keeps
    // the root open.
    for (auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
        connect(m_model, signal, this, [this] { updateStatus(); });
    // Dropped files land at the end of the list: it scrolls to show them.
    connect(m_model, &WMEKAttachmentModel::filesDropped, this, [this] {
        if (m_model->fileCount() > 0)
            m_outline->scrollTo(m_model->fileIndex(m_model->fileCount() - 1));
    });

    chooseFiles = [this] {
        return QFileDialog::getOpenFileNames(window(), QString(), QDir::homePath());
    };
    // A path a message or template brought may name a program: only
    // documents open. The file manager shows the file selected.
    openFile = [](const QString &path) { platform::FileActions::openFile(path); };
    revealFile = [](const QString &path) { platform::FileActions::revealFile(path); };
    updateStatus();
    selectionChanged();
}

WMEKAttachmentDrawer::~WMEKAttachmentDrawer() = default;

QStringList WMEKAttachmentDrawer::paths() const
{
    return m_model->paths();
}

void WMEKAttachmentDrawer::updateStatus()
{
    m_outline->expand(m_model->rootIndex());
    m_status->setText(wmekAttachmentCountText(m_model->fileCount()));
}

void WMEKAttachmentDrawer::selectionChanged()
{
    m_remove->setEnabled(m_outline->selectionModel()->hasSelection());
}

void WMEKAttachmentDrawer::addAttachedFiles(const QStringList &paths)
{
    m_model->addFiles(paths);
}

void WMEKAttachmentDrawer::removeAllAttachedFiles()
{
    m_model->removeAll();
    m_outline->clearSelection();
}

void WMEKAttachmentDrawer::addAttachment()
{
    const QStringList files = chooseFiles ? chooseFiles() : QStringList();
    if (files.isEmpty())
        return;
    addAttachedFiles(files);
    Q_EMIT edited();
}

void WMEKAttachmentDrawer::removeAttachment()
{
    // The selected row: the current one when it is selected, else the first.
    const QItemSelectionModel *selection = m_outline->selectionModel();
    QModelIndex row = m_outline->currentIndex();
    if (!selection->isSelected(row))
        row = selection->selectedRows().isEmpty() ? QModelIndex() : selection->selectedRows().constFirst();
    const int i = WMEKAttachmentModel::fileNumber(row);
    if (i < 0)
        return;
    Q_EMIT edited();
    m_model->removeFile(i);
    if (m_model->fileCount() > 0) {
        const QModelIndex last = m_model->fileIndex(m_model->fileCount() - 1);
        m_outline->selectionModel()->setCurrentIndex(last, QItemSelectionModel::ClearAndSelect);
        m_outline->scrollTo(last);
    } else {
        m_outline->clearSelection();
    }
}

void WMEKAttachmentDrawer::activateSelected()
{
    for (const QModelIndex &index : m_outline->selectionModel()->selectedRows()) {
        const int i = WMEKAttachmentModel::fileNumber(index);
        if (i >= 0 && index.data(WMEKAttachmentModel::ExistsRole).toBool() && openFile)
            openFile(index.data(WMEKAttachmentModel::PathRole).toString());
    }
}

QMenu *WMEKAttachmentDrawer::menuForRow(int row)
{
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->setTitle(QStringLiteral("Attachment contextual menu"));
        QAction *reveal = m_menu->addAction(wmekString(QStringLiteral("Reveal in Finder")));
        connect(reveal, &QAction::triggered, this, [this, reveal] {
            const QString path = reveal->data().toString();
            if (!path.isEmpty() && revealFile)
                revealFile(path);
        });
    }
    QAction *reveal = m_menu->actions().constFirst();
    reveal->setEnabled(false);
    reveal->setData(QVariant());
    const QModelIndexList selected = m_outline->selectionModel()->selectedRows();
    // Row 0 is the root; row r is file r-1.
    if (selected.size() != 1 || row <= 0)
        return nullptr;
    const QModelIndex index = m_model->fileIndex(row - 1);
    if (index.isValid() && index.data(WMEKAttachmentModel::ExistsRole).toBool()) {
        reveal->setData(index.data(WMEKAttachmentModel::PathRole));
        reveal->setEnabled(true);
    }
    return m_menu;
}

bool WMEKAttachmentDrawer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_outline && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
            removeAttachment();
            return true;
        }
        // Return or Enter opens the selected files, as a double click does.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && m_outline->selectionModel()->hasSelection()) {
            activateSelected();
            return true;
        }
    }
    if (watched == m_outline->viewport() && event->type() == QEvent::ContextMenu) {
        const auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        const QModelIndex index = m_outline->indexAt(menuEvent->pos());
        const int row = index.isValid() ? WMEKAttachmentModel::fileNumber(index) + 1 : -1;
        if (QMenu *menu = menuForRow(row))
            menu->popup(menuEvent->globalPos());
        return true;
    }
    // Dropped files are attached where they lie, so a drop is always taken
    // as a copy: one taken as a move would let the file manager delete the
    // very file the message names.
    if (watched == m_outline->viewport()
        && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop)) {
        auto *drop = static_cast<QDropEvent *>(event);
        const bool copies = (drop->possibleActions() & Qt::CopyAction)
            && m_model->canDropMimeData(drop->mimeData(), Qt::CopyAction, -1, -1, m_model->rootIndex());
        if (!copies) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        if (event->type() == QEvent::Drop)
            m_model->dropMimeData(drop->mimeData(), Qt::CopyAction, -1, -1, m_model->rootIndex());
        drop->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
