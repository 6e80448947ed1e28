#pragma once

// The "Template" preference pane's view: a tab with the check list of the
// field groups (and "All" / "None") beside a read-only preview card of a
// sample person laid out by the template, and a tab with the custom labels
// and "Add Label...". The pane shows and edits its controller's template.

#include "WCKPerson.h"

#include <QWidget>

class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class WABContactTemplateController;
class WABCustomLabelSheet;
class WABKDetailsView;

class WABContactTemplatePane : public QWidget
{
    Q_OBJECT

public:
    explicit WABContactTemplatePane(WABContactTemplateController *controller, QWidget *parent = nullptr);
    ~WABContactTemplatePane() override;

    // Redraws the check list and lays the preview out by the template.
    void reloadTemplate(bool scrollPreview);
    void reloadLabels();

    // Shows the label sheet with an empty text over the pane.
    void addLabelActivated();

    QTabWidget *tabView() const { return m_tabs; }
    QTableView *templateTable() const { return m_templateTable; }
    QStandardItemModel *templateModel() const { return m_templateModel; }
    QPushButton *allButton() const { return m_all; }
    QPushButton *noneButton() const { return m_none; }
    WABKDetailsView *previewView() const { return m_preview; }
    WCKPersonPtr examplePerson() const { return m_example; }
    QTableView *labelsTable() const { return m_labelsTable; }
    QStandardItemModel *labelsModel() const { return m_labelsModel; }
    QPushButton *addLabelButton() const { return m_addLabel; }
    WABCustomLabelSheet *labelSheet() const { return m_sheet; }

private:
    QWidget *buildTemplateTab();
    QWidget *buildLabelsTab();

    WABContactTemplateController *m_controller;
    QTabWidget *m_tabs = nullptr;
    QTableView *m_templateTable = nullptr;
    QStandardItemModel *m_templateModel = nullptr;
    QPushButton *m_all = nullptr;
    QPushButton *m_none = nullptr;
    WABKDetailsView *m_preview = nullptr;
    WCKPersonPtr m_example;
    QTableView *m_labelsTable = nullptr;
    QStandardItemModel *m_labelsModel = nullptr;
    QPushButton *m_addLabel = nullptr;
    WABCustomLabelSheet *m_sheet = nullptr;
    bool m_reloading = false;
};
