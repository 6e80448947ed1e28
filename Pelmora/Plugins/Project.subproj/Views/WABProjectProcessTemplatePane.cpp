#include "WABProjectProcessTemplatePane.h"

#include <QCoreApplication>

#include "WABProjectArtwork.h"
#include "WABProjectProcessSheet.h"
#include "WABProjectProcessTemplates.h"

#include "WABProjectLabels.h"
#include "WABProjectLocalManager.h"
#include "WABProjectLocalModel.h"
#include "WABProjectProcess.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

WABProjectProcessTemplatePane::WABProjectProcessTemplatePane(WABProjectLocalModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_editing(std::make_unique<WABProjectProcessTemplateEditing>(model))
    , m_runSheet([](WABProjectProcessSheet &sheet) { return sheet.exec() == QDialog::Accepted; })
{
    auto *layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Processes"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_list, 1);
    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(QStringLiteral("+"), this);
    m_remove = new QPushButton(QStringLiteral("\u2212"), this);
    m_edit = new QPushButton(WABProjectLocalizedString(QStringLiteral("Edit...")), this);
    buttons->addWidget(add);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    buttons->addWidget(m_edit);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &WABProjectProcessTemplatePane::addProcessButtonActivated);
    connect(m_edit, &QPushButton::clicked, this, &WABProjectProcessTemplatePane::editProcessButtonActivated);
    connect(m_remove, &QPushButton::clicked, this, &WABProjectProcessTemplatePane::removeProcessButtonActivated);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &WABProjectProcessTemplatePane::editProcessButtonActivated);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        const bool any = !m_list->selectedItems().isEmpty();
        m_edit->setEnabled(any);
        m_remove->setEnabled(any);
    });
    reloadTemplates();
}

WABProjectProcessTemplatePane::~WABProjectProcessTemplatePane() = default;

void WABProjectProcessTemplatePane::reloadTemplates()
{
    m_list->clear();
    for (WABProjectProcess *process : WABProjectProcessTemplates::all(m_model ? m_model->projectManager() : nullptr)) {
        QString title = process->name();
        if (!process->domain().isEmpty())
            title += QStringLiteral(" (%1)").arg(process->domain());
        // Every template wears the process picture; its own picture is shown in its sheet.
        auto *item = new QListWidgetItem(QIcon(WABProjectArtwork::pixmap(QStringLiteral("process16"))), title, m_list);
        item->setData(Qt::UserRole, QVariant::fromValue<QObject *>(process));
    }
    m_edit->setEnabled(false);
    m_remove->setEnabled(false);
}

QList<WABProjectProcess *> WABProjectProcessTemplatePane::selectedTemplates() const
{
    // In the table's order, whatever order the rows were picked in: the
    // edit command takes the last of them.
    QList<WABProjectProcess *> selected;
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        if (!item->isSelected())
            continue;
        if (auto *process = qobject_cast<WABProjectProcess *>(item->data(Qt::UserRole).value<QObject *>()))
            selected.append(process);
    }
    return selected;
}

void WABProjectProcessTemplatePane::runSheet(WABProjectProcess *edited)
{
    if (!edited)
        return;
    WABProjectProcessSheet sheet(window());
    sheet.setProcess(edited, m_editing->sheetTitle());
    if (m_runSheet(sheet))
        m_editing->commit();
    else
        m_editing->cancel();
    reloadTemplates();
}

void WABProjectProcessTemplatePane::addProcessButtonActivated()
{
    runSheet(m_editing->addTemplate());
}

void WABProjectProcessTemplatePane::editProcessButtonActivated()
{
    const QList<WABProjectProcess *> selected = selectedTemplates();
    if (!selected.isEmpty())
        runSheet(m_editing->editTemplate(selected.last()));
}

void WABProjectProcessTemplatePane::removeProcessButtonActivated()
{
    m_editing->removeTemplates(selectedTemplates());
    reloadTemplates();
}
