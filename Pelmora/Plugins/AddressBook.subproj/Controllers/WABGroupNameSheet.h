#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The sheet that names a group and picks its category: the new-group sheet
// and the rename sheet are this one with their own texts. OK is enabled
// exactly while the name is not empty.
class WABGroupNameSheet : public QDialog
{
    Q_OBJECT

public:
    // withNoCategory: a first item "No Category" (an empty id) before the
    // group categories.
    WABGroupNameSheet(const QString &title, const QString &explanation, bool withNoCategory, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    QComboBox *categoryPopUp() const { return m_category; }
    QPushButton *okButton() const { return m_ok; }
    QString name() const;
    QString categoryId() const;
    void selectCategory(const QString &id);

private:
    QLineEdit *m_name = nullptr;
    QComboBox *m_category = nullptr;
    QPushButton *m_ok = nullptr;
};
