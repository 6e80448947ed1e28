#pragma once

// The sheet that asks for a new custom label: an optional pop-up of the
// properties the label may be for (each item carries its tag), the label's
// text and OK, enabled exactly while the text is not empty.

#include <QDialog>
#include <QList>
#include <QPair>

class QComboBox;
class QLineEdit;
class QPushButton;

class WABCustomLabelSheet : public QDialog
{
    Q_OBJECT

public:
    // Titles and tags of the pop-up; none hides it.
    explicit WABCustomLabelSheet(const QList<QPair<QString, int>> &properties, QWidget *parent = nullptr);

    // Empties the text, disables OK and selects the first property; the
    // Help button shows when the program has a page for the help key.
    void reset();
    // The page the Help button opens; none (the default) keeps it hidden.
    void setHelpKey(const QString &key);
    int selectedTag() const;
    QString labelText() const;

    QComboBox *propertyPopUp() const { return m_properties; }
    QLineEdit *labelField() const { return m_label; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *helpButton() const { return m_help; }

private:
    void updateHelpButton();

    QComboBox *m_properties = nullptr;
    QLineEdit *m_label = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_help = nullptr;
    QString m_helpKey;
};
