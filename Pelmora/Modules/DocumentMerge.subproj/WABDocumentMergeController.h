#pragma once

#include "WABMergeTemplateList.h"

#include "WCKPerson.h"
#include "WPKPreferenceClient.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <memory>

class QDialog;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QLabel;
class QPushButton;
class QProgressBar;
class QWidget;
class WABMergePreferencesPane;
class WABMergeTemplateModel;
class WPKIconbarPrefItem;

// Runs every document merge: the merge sheet (template, destination folder,
// file name), then one document per contact made by the engine of the
// template's kind, contact after contact on turns of the event loop, and a
// merging sheet that always ends in a report the user can close: "Merge
// Complete" when every document was written, the engine's error otherwise.
class WABDocumentMergeController : public WPKPreferenceClient
{
    Q_OBJECT

public:
    using Template = WABMergeTemplateList::Entry;

    static WABDocumentMergeController *sharedInstance();
    ~WABDocumentMergeController() override;

    // The templates the sheet offers (the preference pane's list). At first
    // use the list comes from its file, or is the default set when there is
    // no file (written at the first save of the preferences).
    void setTemplates(const QList<Template> &templates);
    QList<Template> templates() const;
    WABMergeTemplateModel *templateModel() const;

    // The "Merge" preference pane.
    Q_INVOKABLE void setupPreferences();
    Q_INVOKABLE void applicationIsTerminating() { }
    WPKIconbarPrefItem *iconbarPrefItem() override;
    QWidget *preferencesClientView() override;
    WABMergePreferencesPane *preferencesPane();
    // Offers to add the default templates again.
    void defaultsActivated(QObject *sender) override;
    // Writes the list (a failed write is reported) and refills the sheet's pop-up.
    void savePreferences() override;

    // Opens the merge sheet on the window; refused (false) while a merge
    // runs, and with no contacts.
    bool activateMergeForContacts(const QList<WCKPersonPtr> &contacts, QWidget *window);
    // The form callers reach by name: contacts (WCKPersonPtr) or their unique ids.
    Q_INVOKABLE bool activateMergeForContacts(const QVariantList &contacts, QWidget *window);
    bool isRunning() const;

    // The run's outcome and files.
    QStringList createdFiles() const;

    QDialog *mergePanel() const;
    QLabel *mergeTitleTextField() const;
    QComboBox *mergeTemplatePopUpButton() const;
    QLineEdit *mergeFolderNameTextField() const;
    QLineEdit *mergeFilenameTextField() const;
    QCheckBox *mergeCreateCommunicationButton() const;
    QCheckBox *mergeAttachButton() const;
    QLabel *mergeWordAttentionTextField() const;
    QLabel *mergeAttentionBubble() const;
    QCheckBox *mergeWordReplaceInHeadersAndFooters() const;
    QPushButton *mergeValidButton() const;
    QDialog *mergingPanel() const;
    QLabel *mergingTitleTextField() const;
    QLabel *mergingContactTextField() const;
    QLabel *mergingProgressTextField() const;
    QLabel *mergingStatusTextField() const;
    QPushButton *mergingValidButton() const;
    QPushButton *mergingShowFilesButton() const;
    QProgressBar *mergeProgressBar() const;

public slots:
    void chooseTemplateChanged();
    // The pop-up's last item, "Add Template...": the Merge preferences.
    void launchPrefsActivated();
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
