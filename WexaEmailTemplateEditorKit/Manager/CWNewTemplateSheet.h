#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The sheet that names a new template, or edits the selected one's name,
// mode and invitation type. The mode pop-up holds "NormalText" and
// "HtmlText" (index 0 and 1); the type pop-up "None" and the six invitation
// kinds, so that an item's index is its invitation code. OK is enabled only
// while the title is not empty.
class CWNewTemplateSheet : public QDialog
{
    Q_OBJECT
public:
    explicit CWNewTemplateSheet(bool showInvitations, QWidget *parent = nullptr);

    // Opens window-modal on the parent window, empty, titled "New Email Template".
    void openToCreate();
    // Opens with the template's values, titled "Edit Email Template".
    void openToEdit(const QString &name, int mode, int invitation);
    bool isEditing() const { return m_editing; }

    QString templateTitle() const;
    int modeIndex() const;
    int typeIndex() const;

    QLabel *sheetTitle() const { return m_heading; }
    QLineEdit *titleField() const { return m_title; }
    QComboBox *modePopUp() const { return m_mode; }
    QComboBox *typePopUp() const { return m_type; }
    QLabel *typeLabel() const { return m_typeLabel; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void openWith(const QString &heading, const QString &name, int modeIndex, int typeIndex);

    QLabel *m_heading = nullptr;
    QLineEdit *m_title = nullptr;
    QComboBox *m_mode = nullptr;
    QComboBox *m_type = nullptr;
    QLabel *m_typeLabel = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_editing = false;
};
