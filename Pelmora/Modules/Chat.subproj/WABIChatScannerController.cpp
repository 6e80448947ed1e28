#include "WABIChatScannerController.h"

#include "WABIChatScannerModel.h"
#include "WABTranscriptFolder.h"

#include "WCMKChatManager.h"
#include "WCMKCoreRecord.h"

#include "WPKIconbarPrefItem.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Alert.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gatherings of this many transcripts or fewer show no progress.
constexpr uint kQuietCount = 25;

QString text(const char *key)
{
    return platform::localizedString(QString::fromUtf8(key), QStringLiteral("NV4Strings"));
}

using platform::defaults;

QString activatedKey()
{
    return QStringLiteral("PO_ichatScannerActivated");
}

QImage paneImage()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 140, 220));
    painter.drawRoundedRect(QRectF(3, 5, 22, 15), 6, 6);
    painter.drawPolygon(QPolygonF({QPointF(8, 18), QPointF(6, 25), QPointF(14, 19)}));
    painter.setBrush(QColor(120, 190, 90));
    painter.drawRoundedRect(QRectF(12, 14, 17, 12), 5, 5);
    return image;
}

} // namespace

WABIChatScannerController *WABIChatScannerController::sharedInstance()
{
    static WABIChatScannerController *instance = new WABIChatScannerController;
    return instance;
}

WABIChatScannerController::WABIChatScannerController() = default;

WABIChatScannerController::~WABIChatScannerController()
{
    delete m_pane;
    delete m_panel;
}

void WABIChatScannerController::setupPreferences()
{
    if (m_item)
        return;
    m_item = new WPKIconbarPrefItem(QStringLiteral("IChatScannerId"));
    m_item->setCategoryName(text("Communications"));
    m_item->setTitle(text("iChat logs"));
    m_item->setImage(paneImage());
    loadPreferences();
}

WPKIconbarPrefItem *WABIChatScannerController::iconbarPrefItem()
{
    setupPreferences();
    return m_item;
}

QWidget *WABIChatScannerController::preferencesClientView()
{
    if (!m_pane)
        loadPreferences();
    return m_pane;
}

QCheckBox *WABIChatScannerController::prefAutoScanSwitchButton()
{
    preferencesClientView();
    return m_switch;
}

QPushButton *WABIChatScannerController::prefRebuildButton()
{
    preferencesClientView();
    return m_rebuild;
}

QPushButton *WABIChatScannerController::prefFolderButton()
{
    preferencesClientView();
    return m_choose;
}

QLabel *WABIChatScannerController::prefFolderField()
{
    preferencesClientView();
    return m_folderField;
}

void WABIChatScannerController::buildPane()
{
    auto *pane = new QWidget;
    pane->setObjectName(QStringLiteral("IChatScanPrefs"));
    auto *layout = new QVBoxLayout(pane);
    m_switch = new QCheckBox(text("Make chat communications of the transcripts saved in the folder"), pane);
    layout->addWidget(m_switch);

    auto *folderRow = new QHBoxLayout;
    folderRow->setContentsMargins(20, 0, 0, 0);
    m_folderField = new QLabel(pane);
    m_folderField->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_folderField->setMinimumWidth(260);
    m_choose = new QPushButton(text("Choose…"), pane);
    folderRow->addWidget(m_folderField, 1);
    folderRow->addWidget(m_choose);
    layout->addLayout(folderRow);

    auto *rebuildRow = new QHBoxLayout;
    rebuildRow->setContentsMargins(20, 8, 0, 0);
    m_rebuild = new QPushButton(text("Rescan Folder…"), pane);
    auto *note = new QLabel(text("Removes the chats made from transcripts and makes them again."), pane);
    note->setWordWrap(true);
    rebuildRow->addWidget(m_rebuild);
    rebuildRow->addWidget(note, 1);
    layout->addLayout(rebuildRow);
    layout->addStretch();

    connect(m_switch, &QCheckBox::clicked, this, &WABIChatScannerController::prefAutoScanSwitchButtonActivated);
    connect(m_rebuild, &QPushButton::clicked, this, &WABIChatScannerController::prefRebuildButtonActivated);
    connect(m_choose, &QPushButton::clicked, this, &WABIChatScannerController::prefFolderButtonActivated);
    m_pane = pane;
}

void WABIChatScannerController::setChosenFolder(const QString &folder)
{
    m_folder = folder;
    if (m_folderField)
        m_folderField->setText(QDir::toNativeSeparators(folder));
}

void WABIChatScannerController::applyEnabling()
{
    m_rebuild->setEnabled(m_switch->isChecked());
}

void WABIChatScannerController::loadPreferences()
{
    if (!m_pane)
        buildPane();
    m_switch->setChecked(defaults().boolForKey(activatedKey()));
    setChosenFolder(WABTranscriptFolder::current());
    applyEnabling();
}

void WABIChatScannerController::savePreferences()
{
    if (!m_pane)
        return;
    const bool on = m_switch->isChecked();
    defaults().setBool(on, activatedKey());
    defaults().setObject(m_folder, WABTranscriptFolder::folderDefaultsKey());
    WABIChatScannerModel *scanner = WABIChatScannerModel::sharedInstance();
    scanner->setDelegate(this);
    if (on)
        scanner->startLiveQuery();
    else
        scanner->disableLiveQuery();
}

void WABIChatScannerController::defaultsActivated(QObject *)
{
    if (!m_pane)
        return;
    m_switch->setChecked(false);
    applyEnabling();
}

void WABIChatScannerController::prefAutoScanSwitchButtonActivated()
{
    if (m_switch->isChecked() && !QFileInfo(m_folder).isDir()) {
        platform::AlertRequest request;
        request.messageText = text("IChat logs directory does not exist");
        request.informativeText = text("The application could not locate the logs folder. Please make sure that you "
                                       "have enabled the \"automatic save chat transcripts\" option in iChat");
        request.buttons = {text("OK")};
        platform::Alert::show(request, m_pane);
        m_switch->setChecked(false);
    }
    applyEnabling();
}

void WABIChatScannerController::prefFolderButtonActivated()
{
    const QString folder = QFileDialog::getExistingDirectory(m_pane, text("Transcript Folder"), m_folder);
    if (!folder.isEmpty())
        setChosenFolder(folder);
}

void WABIChatScannerController::prefRebuildButtonActivated()
{
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Critical;
    request.messageText = text("Rescan iChat logs folder");
    request.informativeText =
        text("This operation will rescan your iChat logs folder and will create new chats communications. Previous "
             "chats communications built from iChat logs (.ichat and .chat files) will  BE REMOVED from Communication "
             "Center data.");
    request.buttons = {text("OK"), text("Cancel")};
    if (platform::Alert::run(request, m_pane).button != 0)
        return;

    WCMKChatManager *chats = WCMKChatManager::sharedInstance();
    platform::FetchRequest fetch(QStringLiteral("Chat"),
                                 platform::Predicate::predicateWithFormat(
                                     QStringLiteral("(logFile.path ENDSWITH \".ichat\") OR (logFile.path ENDSWITH \".chat\")")));
    if (platform::PersistentStore *store = chats->primaryStore())
        fetch.affectedStores = {store};
    QList<WCMKCoreRecord *> records;
    for (platform::ManagedObject *row : chats->managedObjectContext()->executeFetchRequest(fetch)) {
        if (auto *record = qobject_cast<WCMKCoreRecord *>(row))
            records.append(record);
    }
    if (!records.isEmpty())
        chats->unstoreRecords(records);
    auto &center = platform::NotificationCenter::defaultCenter();
    center.postNotification(QStringLiteral("ReloadBrowser"), chats);
    center.postNotification(QStringLiteral("AsynchronousNewRecords"), chats);
    // The whole folder again: without a minimum date the scan starts from the
    // first moment there is, and the batch stores a new one when it is done.
    defaults().removeObjectForKey(WABIChatScannerModel::minimumDateKey());
    WABIChatScannerModel *scanner = WABIChatScannerModel::sharedInstance();
    scanner->setDelegate(this);
    scanner->startLiveQuery();
}

QDialog *WABIChatScannerController::scanningProgressPanel() const
{
    return m_panel;
}

void WABIChatScannerController::iChatScannerFilesCount(uint count)
{
    if (count <= kQuietCount)
        return;
    if (!m_panel) {
        m_panel = new QDialog(m_pane ? m_pane->window() : nullptr, Qt::Tool);
        m_panel->setObjectName(QStringLiteral("IChatScanProgress"));
        m_panel->setWindowTitle(text("Scanning Chat Transcripts"));
        auto *layout = new QVBoxLayout(m_panel);
        m_fileName = new QLabel(m_panel);
        m_fileName->setMinimumWidth(320);
        m_indicator = new QProgressBar(m_panel);
        m_indicator->setTextVisible(false);
        layout->addWidget(m_fileName);
        layout->addWidget(m_indicator);
    }
    m_fileName->setText(QString());
    m_indicator->setRange(0, int(count));
    m_indicator->setValue(0);
    m_panel->adjustSize();
    m_panel->show();
    m_panel->raise();
}

void WABIChatScannerController::iChatScannerDidScanFileIndex(uint, const QString &fileName)
{
    if (!m_panel)
        return;
    m_fileName->setText(fileName.isEmpty() ? QStringLiteral("...") : fileName);
    m_fileName->repaint();
    m_indicator->setValue(m_indicator->value() + 1);
    m_indicator->repaint();
}

void WABIChatScannerController::iChatScannerDidFinishScanning()
{
    if (!m_panel)
        return;
    m_panel->close();
    m_panel->deleteLater();
    m_panel = nullptr;
}
