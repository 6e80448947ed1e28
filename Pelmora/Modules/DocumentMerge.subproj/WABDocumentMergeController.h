#pragma once

#include "WCKPerson.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <memory>

class QDialog;
class QComboBox;
class QLineEdit;
class QLabel;
class QPushButton;
class QProgressBar;
class QWidget;

// Runs every document merge: the merge sheet (template, destination folder,
// file name), then one document per contact made by the engine of the
// template's kind, contact after contact on turns of the event loop, and a
// merging sheet that always ends in a report the user can close: "Merge
// Complete" when every document was written, the engine's error otherwise.
class WABDocumentMergeController : public QObject
{
    Q_OBJECT

public:
    struct Template
    {
        QString name;
        QString file;
    };

    static WABDocumentMergeController *sharedInstance();
    ~WABDocumentMergeController() override;

    // The templates the sheet offers (the preference pane's list).
    void setTemplates(const QList<Template> &templates);
    QList<Template> templates() const;

    // Opens the merge sheet on the window; refused (false) while a merge
    // runs, and with no contacts.
    bool activateMergeForContacts(const QList<WCKPersonPtr> &contacts, QWidget *window);
    Q_INVOKABLE bool activateMergeForContacts(const QVariantList &contacts, QWidget *window);
    bool isRunning() const;

    // The run's outcome and files.
    QStringList createdFiles() const;

    QDialog *mergePanel() const;
    QLabel *mergeTitleTextField() const;
    QComboBox *mergeTemplatePopUpButton() const;
    QLineEdit *mergeFolderNameTextField() const;
    QLineEdit *mergeFilenameTextField() const;
    QLabel *mergeWordAttentionTextField() const;
    QPushButton *mergeValidButton() const;
    QDialog *mergingPanel() const;
    QLabel *mergingTitleTextField() const;
    QLabel *mergingStatusTextField() const;
    QPushButton *mergingValidButton() const;
    QPushButton *mergingShowFilesButton() const;
    QProgressBar *mergeProgressBar() const;

public slots:
    void chooseTemplateChanged();
    void mergeFolderSetButtonActivated();
    void mergeValidButtonActivated();
    void mergeCancelButtonActivated();
    void mergingValidButtonActivated();
    void mergeShowCreatedFilesActived();

signals:
    // The run ended (successfully or not).
    void mergeFinished(bool success);

private:
    WABDocumentMergeController();
    class Private;
    std::unique_ptr<Private> d;
};
