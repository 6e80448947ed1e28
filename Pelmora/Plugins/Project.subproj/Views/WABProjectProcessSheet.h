#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class WABProjectProcess;
class WABProjectProcessStepsModel;

// The process sheet: a process's name and its steps (title, weight,
// description), added, removed and reordered by dragging. The caller keeps
// or drops the changes on OK or Cancel (the template pane writes the copy
// back, the project editor saves its private store); OK first cuts the
// weights down to 100.
class WABProjectProcessSheet : public QDialog
{
    Q_OBJECT
public:
    explicit WABProjectProcessSheet(QWidget *parent = nullptr);

    void setProcess(WABProjectProcess *process, const QString &title, const QString &subtitle = QString());
    WABProjectProcess *process() const;

    QTableView *stepsTableView() const { return m_table; }
    WABProjectProcessStepsModel *stepsModel() const { return m_model; }
    QLabel *totalField() const { return m_total; }
    QPushButton *removeButton() const { return m_remove; }
    QPlainTextEdit *descriptionView() const { return m_description; }

    // The project editor's sheet offers to store the process as a template.
    void setOffersSaveAsTemplate(bool offers);
    bool saveAsTemplate() const;
    void setSaveAsTemplate(bool save);

public Q_SLOTS:
    void addStepButtonActivated();
    void removeStepButtonActivated();
    void accept() override;

private:
    void updateTotal(int editedRow = -1, int typedPercent = 0);
    void selectionChanged();
    void storeDescription();

    WABProjectProcessStepsModel *m_model = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QLineEdit *m_name = nullptr;
    QTableView *m_table = nullptr;
    QLabel *m_total = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QPlainTextEdit *m_description = nullptr;
    int m_descriptionRow = -1;
    QCheckBox *m_saveAsTemplate = nullptr;
};
