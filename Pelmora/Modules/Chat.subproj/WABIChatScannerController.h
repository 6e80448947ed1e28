#pragma once

#include "WPKPreferenceClient.h"

#include <QPointer>

class QCheckBox;
class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;
class WPKIconbarPrefItem;

// The "iChat logs" preference pane and the scanner's progress panel. The
// switch turns automatic scanning on and off (taken at the next save), the
// rescan button removes every chat made from a transcript and scans the
// whole folder again, and "Choose…" picks the transcript folder. The panel
// shows the files of a gathering of more than 25 transcripts.
class WABIChatScannerController : public WPKPreferenceClient
{
    Q_OBJECT

public:
    static WABIChatScannerController *sharedInstance();
    ~WABIChatScannerController() override;

    Q_INVOKABLE void setupPreferences();
    Q_INVOKABLE void applicationIsTerminating() { }

    // WPKPreferenceClient
    WPKIconbarPrefItem *iconbarPrefItem() override;
    QWidget *preferencesClientView() override;
    void defaultsActivated(QObject *sender) override;
    void savePreferences() override;
    void loadPreferences();

    QCheckBox *prefAutoScanSwitchButton();
    QPushButton *prefRebuildButton();
    QPushButton *prefFolderButton();
    QLabel *prefFolderField();
    // The folder the pane shows (stored at the next save).
    QString chosenFolder() const { return m_folder; }
    void setChosenFolder(const QString &folder);

    QDialog *scanningProgressPanel() const;
    QProgressBar *scanningProgressIndicator() const { return m_indicator; }
    QLabel *scanningProgressFileName() const { return m_fileName; }

    Q_INVOKABLE void iChatScannerFilesCount(uint count);
    Q_INVOKABLE void iChatScannerDidScanFileIndex(uint index, const QString &fileName);
    Q_INVOKABLE void iChatScannerDidFinishScanning();

public slots:
    void prefAutoScanSwitchButtonActivated();
    void prefRebuildButtonActivated();
    void prefFolderButtonActivated();

private:
    WABIChatScannerController();
    void buildPane();
    void applyEnabling();

    QPointer<WPKIconbarPrefItem> m_item;
    QPointer<QWidget> m_pane;
    QCheckBox *m_switch = nullptr;
    QPushButton *m_rebuild = nullptr;
    QPushButton *m_choose = nullptr;
    QLabel *m_folderField = nullptr;
    QString m_folder;

    QPointer<QDialog> m_panel;
    QProgressBar *m_indicator = nullptr;
    QLabel *m_fileName = nullptr;
};
