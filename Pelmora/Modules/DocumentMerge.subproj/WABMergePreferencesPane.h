#pragma once

#include <QWidget>

class QDialog;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class WABMergeTemplateModel;

// The "Merge" preference pane: the list of merge templates (dragged to
// reorder, double-clicked to open) with Add, Edit and Remove. Add and Edit
// run a small sheet with the template's name and file. The list is the
// model's; the controller stores it when the preferences are saved.
class WABMergePreferencesPane : public QWidget
{
    Q_OBJECT

public:
    explicit WABMergePreferencesPane(WABMergeTemplateModel *model, QWidget *parent = nullptr);
    ~WABMergePreferencesPane() override;

    QListView *prefTableView() const { return m_list; }
    QPushButton *prefAddButton() const { return m_add; }
    QPushButton *prefEditButton() const { return m_edit; }
    QPushButton *prefRemoveButton() const { return m_remove; }

    // The add and change sheet, its fields and its OK button.
    QDialog *templateSheet() const { return m_sheet; }
    QLineEdit *sheetNameTextField() const { return m_nameField; }
    QLabel *sheetFileTextField() const { return m_fileField; }
    QPushButton *sheetOKButton() const { return m_ok; }
    // The file the sheet holds (set by its Choose button).
    void setSheetFile(const QString &path);

    // The file types a template may have, as an open panel's filter.
    static QString fileFilter();

public slots:
    void addActivated();
    void editActivated();
    void removeActivated();
    void openActivated(const QModelIndex &index);

private:
    void buildSheet();
    void chooseFile();
    void sheetAccepted();
    void updateButtons();

    WABMergeTemplateModel *m_model;
    QListView *m_list = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_remove = nullptr;
    QDialog *m_sheet = nullptr;
    QLineEdit *m_nameField = nullptr;
    QLabel *m_fileField = nullptr;
    QPushButton *m_ok = nullptr;
    QString m_sheetFile;
    int m_editedRow = -1; // -1: the sheet adds
};
