#pragma once

#include "WCMKRecordEditionProtocol.h"

#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;
class WCMKCoreRecord;
class WCMKTimeFields;

// The panel of a chat: day, start, end and length (seconds kept), chat type
// and the transcript file, which may fill the record automatically.
class WCMKChatEditionController : public WCMKRecordEditionProtocol
{
    Q_OBJECT
public:
    explicit WCMKChatEditionController(QObject *parent = nullptr);
    ~WCMKChatEditionController() override;

    QTabWidget *editionView() override;
    bool loadEditionViewWithRecord(WCMKCoreRecord *record) override;
    QString problemWithEditionViewValues() const override;
    void modifyRecordFromEditionViewValues(WCMKCoreRecord *record) override;

    // The transcript chosen by the user (the open panel's answer); a
    // transcript of the instant-messaging client offers to fill the record.
    void chooseTranscript(const QString &path);
    void removeTranscript();
    QString logPath() const { return m_logPath; }

    WCMKTimeFields *times() const { return m_times; }
    QComboBox *chatType() const { return m_chatType; }
    QLineEdit *logPathTextField() const { return m_logPathField; }
    QPushButton *pathButton() const { return m_pathButton; }
    QPushButton *removePathButton() const { return m_removePath; }

private:
    void setPath();
    void showLogPath();

    QTabWidget *m_panel = nullptr;
    WCMKTimeFields *m_times = nullptr;
    QComboBox *m_chatType = nullptr;
    QLineEdit *m_logPathField = nullptr;
    QPushButton *m_pathButton = nullptr;
    QPushButton *m_removePath = nullptr;
    QString m_logPath;
    QPointer<WCMKCoreRecord> m_editedRecord;
    bool m_loading = false;
};
