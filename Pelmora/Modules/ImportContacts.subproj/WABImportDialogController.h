#pragma once

#include <QObject>

#include <memory>

class QDialog;
class QRadioButton;
class QFileDialog;

// The small sheet where the user chooses what kind of file to import into
// the contacts (vCard, tab- or comma-separated text), then the file chooser
// of that kind, which hands the file to the contact import sheet (or the
// contacts module's own vCard import).
class WABImportDialogController : public QObject
{
    Q_OBJECT

public:
    static WABImportDialogController *sharedInstance();
    ~WABImportDialogController() override;

    enum Choice { VCard = 0, Tsv = 1, Csv = 2 };

    QDialog *dialogPanel() const;
    QRadioButton *choiceButton(Choice choice) const;
    // The file chooser shown last (while it is open); tests answer it.
    QFileDialog *openPanel() const;

public slots:
    void showDialogPanel();
    void cancelImportDialogActivated(QObject *sender = nullptr);
    void validImportDialogActivated(QObject *sender = nullptr);
    void _importTsv();
    void _importCsv();
    void _importVCard();

private:
    WABImportDialogController();
    class Private;
    std::unique_ptr<Private> d;
};
