#pragma once

#include "WCMKRecordEditionProtocol.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class WCMKDatePopUp;

// The panel of a document: title, sending and reception dates, registered,
// privacy, version, and the attached files (a page "Attachments" shared with
// the fax panel). Attached files reach the record only when it is saved.
class WCMKDocumentEditionController : public WCMKRecordEditionProtocol
{
    Q_OBJECT
public:
    explicit WCMKDocumentEditionController(QObject *parent = nullptr);
    ~WCMKDocumentEditionController() override;

    QTabWidget *editionView() override;
    bool loadEditionViewWithRecord(WCMKCoreRecord *record) override;
    void modifyRecordFromEditionViewValues(WCMKCoreRecord *record) override;

    // Appends the paths not yet listed; answers how many were added.
    int addFiles(const QStringList &paths);
    void removeSelectedFiles();
    QStringList temporaryAttachedFiles() const { return m_files; }
    QListWidget *fileTableView() const { return m_fileTable; }
    QLineEdit *title() const { return m_title; }
    WCMKDatePopUp *sendDate() const { return m_sendDate; }
    WCMKDatePopUp *receptionDate() const { return m_receptionDate; }
    QComboBox *privacyPopUpButton() const { return m_privacy; }
    QLineEdit *versionTextField() const { return m_version; }
    QCheckBox *registeredButton() const { return m_registered; }

protected:
    // The kind's own page in front of the attachments page.
    virtual void buildKindPage();
    void loadFiles(const WCMKCoreRecord *record);
    QWidget *buildFilesPage();

    QTabWidget *m_panel = nullptr;
    QLineEdit *m_title = nullptr;
    QListWidget *m_fileTable = nullptr;
    QStringList m_files;
    bool m_loading = false;

private:
    void reloadFiles();
    void chooseFiles();

    WCMKDatePopUp *m_sendDate = nullptr;
    WCMKDatePopUp *m_receptionDate = nullptr;
    QCheckBox *m_registered = nullptr;
    QComboBox *m_privacy = nullptr;
    QLineEdit *m_version = nullptr;
};
