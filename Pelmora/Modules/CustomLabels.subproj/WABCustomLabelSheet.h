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

    // Empties the text, disables OK and selects the first property.
    void reset();
    int selectedTag() const;
    QString labelText() const;

    QComboBox *propertyPopUp() const { return m_properties; }
    QLineEdit *labelField() const { return m_label; }
    QPushButton *okButton() const { return m_ok; }

private:
    QComboBox *m_properties = nullptr;
    QLineEdit *m_label = nullptr;
    QPushButton *m_ok = nullptr;
};
