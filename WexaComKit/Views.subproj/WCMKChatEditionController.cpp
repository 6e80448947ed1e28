#include "WCMKChatEditionController.h"

#include "WCMKChatTranscript.h"
#include "WCMKConstants.h"
#include "WCMKDatePopUp.h"
#include "WCMKCoreChat.h"
#include "WCMKEditionSaving.h"
#include "WCMKKindPanel_p.h"
#include "WCMKTimeFields.h"
#include "WTKTimeTextField.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Alert.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

WCMKChatEditionController::WCMKChatEditionController(QObject *parent)
    : WCMKRecordEditionProtocol(parent)
{
}

WCMKChatEditionController::~WCMKChatEditionController()
{
    delete m_panel;
}

QTabWidget *WCMKChatEditionController::editionView()
{
    if (m_panel)
        return m_panel;
    m_panel = new QTabWidget;
    m_times = new WCMKTimeFields(false, this);
    connect(m_times, &WCMKTimeFields::edited, this, [this] {
        if (!m_loading)
            Q_EMIT documentEdited();
    });
    m_chatType = WCMKKindPanel::popUp(kWCMKChatTypeProperty);
    auto *transcript = new QWidget;
    auto *row = new QHBoxLayout(transcript);
    row->setContentsMargins(0, 0, 0, 0);
    m_logPathField = new QLineEdit;
    m_logPathField->setReadOnly(true);
    m_pathButton = new QPushButton(WCMKLocalized(QStringLiteral("Choose...")));
    m_removePath = new QPushButton(WCMKLocalized(QStringLiteral("Remove")));
    m_removePath->setEnabled(false);
    row->addWidget(m_logPathField, 1);
    row->addWidget(m_pathButton);
    row->addWidget(m_removePath);
    connect(m_pathButton, &QPushButton::clicked, this, &WCMKChatEditionController::setPath);
    connect(m_removePath, &QPushButton::clicked, this, &WCMKChatEditionController::removeTranscript);
    WCMKKindPanel::addFormPage(m_panel, QStringLiteral("Chat"), QStringLiteral("Chat"),
                               {{QStringLiteral("Date"), m_times->date()},
                                {QStringLiteral("Start"), m_times->start()},
                                {QStringLiteral("End"), m_times->end()},
                                {QStringLiteral("Duration"), m_times->duration()},
                                {QStringLiteral("Type"), m_chatType},
                                {QStringLiteral("Chat Log"), transcript}});
    WCMKKindPanel::watch(this, {m_times->date(), m_chatType},
                         &m_loading);
    return m_panel;
}

bool WCMKChatEditionController::loadEditionViewWithRecord(WCMKCoreRecord *record)
{
    editionView();
    m_loading = true;
    m_editedRecord = record;
    if (auto *chat = qobject_cast<WCMKCoreChat *>(record); chat && chat->logFile()) {
        m_logPath = chat->logFilePath();
        showLogPath();
    }
    m_times->load(record ? record->valueForProperty(kWCMKDateProperty).toDateTime() : QDateTime(),
                  record ? record->valueForProperty(kWCMKChatDurationProperty).toInt() : 0);
    WCMKKindPanel::selectStored(m_chatType, record, kWCMKChatTypeProperty);
    m_loading = false;
    return true;
}

QString WCMKChatEditionController::problemWithEditionViewValues() const
{
    return m_times ? m_times->problem() : QString();
}

void WCMKChatEditionController::modifyRecordFromEditionViewValues(WCMKCoreRecord *record)
{
    editionView();
    record->setValueForProperty(m_times->startDate(), kWCMKDateProperty);
    record->setValueForProperty(m_times->durationSeconds(), kWCMKChatDurationProperty);
    record->setValueForProperty(m_chatType->currentIndex(), kWCMKChatTypeProperty);
    WCMKEditionSaving::writeTranscript(record, m_logPath);
}

void WCMKChatEditionController::setPath()
{
    // One existing file of any type, from the home folder; the panel tells
    // what it is for, and its answer comes back when it closes.
    auto *panel = new QFileDialog(m_logPathField->window(), WCMKLocalized(QStringLiteral("Chat Log Path")), QDir::homePath());
    panel->setObjectName(QStringLiteral("WCMKChatLogPanel"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // The desktop's own dialog shows no message: the toolkit's does.
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setLabelText(QFileDialog::LookIn, WCMKLocalized(QStringLiteral("Select a chat log file")));
    connect(panel, &QFileDialog::fileSelected, this, [this](const QString &path) {
        if (!path.isEmpty())
            chooseTranscript(path);
    });
    panel->open();
}

void WCMKChatEditionController::chooseTranscript(const QString &path)
{
    editionView();
    if (WCMKChatTranscript::hasTranscriptExtension(path)) {
        platform::AlertRequest request;
        request.messageText = WCMKLocalized(QStringLiteral("Fill Communication  automatically?"));
        request.informativeText = WCMKLocalized(
            QStringLiteral("The application can try automatically fill informations using data contained in ICHAT logs"));
        request.buttons = {QStringLiteral("OK"), WCMKLocalized(QStringLiteral("No"))};
        // The question stands on its own, in no window.
        const platform::AlertAnswer answer = platform::Alert::run(request, nullptr);
        if (answer.button == 0) {
            if (auto *chat = qobject_cast<WCMKCoreChat *>(m_editedRecord.data())) {
                chat->fillWithLog(path);
                loadEditionViewWithRecord(chat);
                // Every editor of the chat, this panel's host first, fills
                // its own fields again.
                platform::NotificationCenter::defaultCenter().postNotification(
                    QStringLiteral("WCMKRecordEditionViewNeedsReload"), chat, QVariant::fromValue<QObject *>(chat));
                emit documentEdited();
            }
        }
    }
    m_logPath = path;
    showLogPath();
}

void WCMKChatEditionController::removeTranscript()
{
    editionView();
    m_logPath.clear();
    showLogPath();
    emit documentEdited();
}

void WCMKChatEditionController::showLogPath()
{
    m_logPathField->setText(m_logPath.isEmpty() ? QString() : QFileInfo(m_logPath).fileName());
    m_removePath->setEnabled(!m_logPath.isEmpty());
}
