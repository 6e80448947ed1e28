#include "WCMKDocumentEditionController.h"

#include "WCMKConstants.h"
#include "WCMKCoreRecord.h"
#include "WCMKDatePopUp.h"
#include "WCMKEditionRules.h"
#include "WCMKEditionSaving.h"
#include "WCMKKindPanel_p.h"
#include "WFKImageAdditions.h"
#include "WTKButtonCellBase.h"
#include "WCMKRowCells_p.h"

#include "platform/ui/FilesAndFoldersPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The attached-files list takes dropped files at its end.
class FileList : public QListWidget
{
public:
    explicit FileList(WCMKDocumentEditionController *owner) : m_owner(owner)
    {
        setAcceptDrops(true);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setIconSize(QSize(16, 16));
        // The rows are written small, in the system face.
        QFont small = font();
        small.setPixelSize(11);
        setFont(small);
        // Image-text cells: the file's icon and name, its size as the
        // cell's second part; a missing file's name in red.
        auto *cells = new WCMKRowCells(this);
        cells->cell().setFont(WTKButtonCellBase::systemFont(11));
        cells->setWillDisplayCell([](WTKImageTextCell &cell, const QModelIndex &index) {
            cell.setSecondPartTitle(index.data(kWCMKSecondPartRole).toString());
            const QVariant ink = index.data(Qt::ForegroundRole);
            cell.setTextColor(ink.isValid() ? ink.value<QBrush>().color() : QColor(Qt::black));
        });
        setItemDelegate(cells);
    }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override { acceptFiles(event); }
    void dragMoveEvent(QDragMoveEvent *event) override { acceptFiles(event); }
    void dropEvent(QDropEvent *event) override
    {
        QStringList paths;
        for (const QUrl &url : event->mimeData()->urls()) {
            if (url.isLocalFile())
                paths << url.toLocalFile();
        }
        if (paths.isEmpty())
            return;
        m_owner->addFiles(paths);
        event->acceptProposedAction();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
            m_owner->removeSelectedFiles();
        else
            QListWidget::keyPressEvent(event);
    }

private:
    // Files are copied in at the end of the list, wherever they are held,
    // so the end is brought into view while they are dragged over it.
    void acceptFiles(QDropEvent *event)
    {
        const QList<QUrl> urls = event->mimeData()->urls();
        const bool files = std::any_of(urls.cbegin(), urls.cend(), [](const QUrl &url) { return url.isLocalFile(); });
        if (files) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
            scrollToBottom();
        } else {
            event->ignore();
        }
    }

    WCMKDocumentEditionController *m_owner;
};

} // namespace

WCMKDocumentEditionController::WCMKDocumentEditionController(QObject *parent)
    : WCMKRecordEditionProtocol(parent)
{
}

WCMKDocumentEditionController::~WCMKDocumentEditionController()
{
    delete m_panel;
}

QTabWidget *WCMKDocumentEditionController::editionView()
{
    if (m_panel)
        return m_panel;
    m_panel = new QTabWidget;
    m_title = new QLineEdit;
    m_fileTable = new FileList(this);
    buildKindPage();
    buildFilesPage();
    return m_panel;
}

void WCMKDocumentEditionController::buildKindPage()
{
    m_sendDate = WCMKKindPanel::datePopUp();
    m_receptionDate = WCMKKindPanel::datePopUp();
    m_registered = new QCheckBox(WCMKLocalized(QStringLiteral("Registered")));
    m_privacy = WCMKKindPanel::popUp(kWCMKDocumentPrivacyProperty);
    m_version = new QLineEdit;
    WCMKKindPanel::addFormPage(m_panel, QStringLiteral("Document"), QStringLiteral("Document"),
                               {{QStringLiteral("Title"), m_title},
                                {QStringLiteral("Sending Date"), m_sendDate},
                                {QStringLiteral("Reception Date"), m_receptionDate},
                                {QString(), m_registered},
                                {QStringLiteral("Privacy"), m_privacy},
                                {QStringLiteral("Version"), m_version}});
    WCMKKindPanel::watch(this, {m_title, m_sendDate, m_receptionDate, m_registered, m_privacy, m_version}, &m_loading);
}

QWidget *WCMKDocumentEditionController::buildFilesPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Attachments"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(m_fileTable, 1);
    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(QStringLiteral("+"));
    auto *remove = new QPushButton(QStringLiteral("−"));
    add->setFixedWidth(28);
    remove->setFixedWidth(28);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    column->addLayout(buttons);
    add->setObjectName(QStringLiteral("WCMKAddFileButton"));
    remove->setObjectName(QStringLiteral("WCMKRemoveFileButton"));
    connect(add, &QPushButton::clicked, this, &WCMKDocumentEditionController::chooseFiles);
    connect(remove, &QPushButton::clicked, this, &WCMKDocumentEditionController::removeSelectedFiles);
    m_panel->addTab(page, WCMKLocalized(QStringLiteral("Attachments")));
    return page;
}

void WCMKDocumentEditionController::loadFiles(const WCMKCoreRecord *record)
{
    m_files.clear();
    if (record) {
        for (const platform::ManagedObject *file : record->objectsForKey(QStringLiteral("files")))
            m_files << file->primitiveValueForKey(QStringLiteral("path")).toString();
    }
    reloadFiles();
}

bool WCMKDocumentEditionController::loadEditionViewWithRecord(WCMKCoreRecord *record)
{
    editionView();
    m_loading = true;
    m_title->setText(record ? record->valueForProperty(kWCMKDocumentTitleProperty).toString() : QString());
    const auto stored = [record](const QString &property) {
        return record ? record->valueForProperty(property).toDateTime() : QDateTime();
    };
    m_sendDate->showMoment(stored(kWCMKDocumentSendingDateProperty));
    m_receptionDate->showMoment(stored(kWCMKDocumentReceptionDateProperty));
    loadFiles(record);
    // Privacy, version and registered keep their state when the record has no value.
    const auto has = [record](const QString &property) {
        return record && record->valueForProperty(property).isValid();
    };
    if (has(kWCMKDocumentPrivacyProperty))
        WCMKKindPanel::selectStored(m_privacy, record, kWCMKDocumentPrivacyProperty);
    if (has(kWCMKDocumentRevisionProperty))
        m_version->setText(record->valueForProperty(kWCMKDocumentRevisionProperty).toString());
    if (has(kWCMKDocumentRegisteredProperty))
        m_registered->setChecked(record->valueForProperty(kWCMKDocumentRegisteredProperty).toBool());
    m_loading = false;
    return true;
}

void WCMKDocumentEditionController::modifyRecordFromEditionViewValues(WCMKCoreRecord *record)
{
    editionView();
    WCMKKindPanel::storeText(record, kWCMKDocumentTitleProperty, m_title->text());
    if (!m_receptionDate->text().isEmpty())
        record->setValueForProperty(m_receptionDate->moment(), kWCMKDocumentReceptionDateProperty);
    if (!m_sendDate->text().isEmpty())
        record->setValueForProperty(m_sendDate->moment(), kWCMKDocumentSendingDateProperty);
    WCMKEditionSaving::writeAttachedFiles(record, m_files);
    WCMKKindPanel::storeText(record, kWCMKDocumentRevisionProperty, m_version->text());
    record->setValueForProperty(m_privacy->currentIndex(), kWCMKDocumentPrivacyProperty);
    record->setValueForProperty(m_registered->isChecked(), kWCMKDocumentRegisteredProperty);
}

int WCMKDocumentEditionController::addFiles(const QStringList &paths)
{
    editionView();
    int added = 0;
    for (const QString &path : paths) {
        if (path.isEmpty() || m_files.contains(path))
            continue;
        m_files << path;
        ++added;
    }
    reloadFiles();
    m_fileTable->scrollToBottom();
    if (added > 0)
        emit documentEdited();
    return added;
}

void WCMKDocumentEditionController::removeSelectedFiles()
{
    QList<int> rows;
    for (const QModelIndex &index : m_fileTable->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        m_files.removeAt(row);
    reloadFiles();
    m_fileTable->clearSelection();
    emit documentEdited();
}

void WCMKDocumentEditionController::reloadFiles()
{
    m_fileTable->clear();
    QFileIconProvider icons;
    // The program's alert picture, or the warning picture every desktop
    // style draws when it has none.
    const QImage alert = WFKImageAdditions::namedImage(QStringLiteral("Alert.tiff"));
    const QIcon missing = alert.isNull() ? m_fileTable->style()->standardIcon(QStyle::SP_MessageBoxWarning)
                                         : QIcon(QPixmap::fromImage(alert));
    for (const QString &path : std::as_const(m_files)) {
        const QFileInfo info(path);
        auto *item = new QListWidgetItem(m_fileTable);
        item->setText(info.fileName());
        if (info.exists()) {
            item->setData(kWCMKSecondPartRole, WCMKEditionRules::fileSizeText(info.size()));
            item->setIcon(icons.icon(info));
        } else {
            // A missing file stays listed, in red, and is saved like the others.
            item->setData(kWCMKSecondPartRole, WCMKLocalized(QStringLiteral("Not Found")));
            item->setForeground(Qt::red);
            item->setIcon(missing);
        }
        item->setData(Qt::UserRole, path);
    }
}

void WCMKDocumentEditionController::chooseFiles()
{
    // Files and folders, several at once; the chosen ones not yet listed
    // are added when the panel answers.
    auto *panel = new platform::FilesAndFoldersPanel(
        m_fileTable->window(), WCMKLocalized(QStringLiteral("Attach Files to this Communication")), QDir::homePath());
    panel->setObjectName(QStringLiteral("WCMKAttachFilesPanel"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setLabelText(QFileDialog::LookIn, QStringLiteral("Select the files your want to attach to this Communication"));
    connect(panel, &QFileDialog::filesSelected, this, [this](const QStringList &paths) { addFiles(paths); });
    panel->open();
}
