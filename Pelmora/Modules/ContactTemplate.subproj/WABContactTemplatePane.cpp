#include "WABContactTemplatePane.h"

#include "WABContactCustomLabelModel.h"
#include "WABContactTemplateController.h"
#include "WABContactTemplateSample.h"
#include "WABCustomLabelSheet.h"

#include "WABKDetailsView.h"
#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WTKRowView.h"
#include "WTKScrollView.h"

#include "Pelmora/Controllers/WABStringTables.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QTableView *makeTable(QStandardItemModel *model, QWidget *parent)
{
    auto *table = new QTableView(parent);
    table->setModel(model);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont font = table->font();
    font.setPixelSize(11);
    table->setFont(font);
    table->verticalHeader()->setDefaultSectionSize(18);
    return table;
}

} // namespace

WABContactTemplatePane::WABContactTemplatePane(WABContactTemplateController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("Template"));
    resize(640, 460);
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(buildTemplateTab(), nv4("Template"));
    m_tabs->addTab(buildLabelsTab(), nv4("Custom Labels"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    reloadTemplate(true);
    reloadLabels();
    connect(controller, &WABContactTemplateController::localAttributesEdited, this,
            &WABContactTemplatePane::reloadTemplate);
    connect(controller, &WABContactTemplateController::labelsEdited, this, &WABContactTemplatePane::reloadLabels);
}

WABContactTemplatePane::~WABContactTemplatePane() = default;

QWidget *WABContactTemplatePane::buildTemplateTab()
{
    auto *tab = new QWidget;
    m_templateModel = new QStandardItemModel(0, 1, tab);
    m_templateModel->setHorizontalHeaderLabels({nv4("Show")});
    for (const QString &name : WABContactTemplateController::allLocalizedAttributes()) {
        auto *item = new QStandardItem(name);
        item->setCheckable(true);
        item->setEditable(false);
        m_templateModel->appendRow(item);
    }
    m_templateTable = makeTable(m_templateModel, tab);
    // The mail-like list background of the original pane.
    QPalette palette = m_templateTable->palette();
    palette.setColor(QPalette::Base, QColor(231, 237, 246));
    palette.setColor(QPalette::Inactive, QPalette::Base, QColor(231, 237, 246));
    m_templateTable->setPalette(palette);
    m_templateTable->setMaximumWidth(220);
    m_all = new QPushButton(nv4("All"), tab);
    m_none = new QPushButton(nv4("None"), tab);

    m_example = WABContactTemplateSample::examplePerson();
    m_preview = new WABKDetailsView(QSize(380, 400), tab);
    m_preview->loadDetailsView();
    m_preview->bindContact(m_example);
    // The category row belongs to no template: the sample has none to show.
    if (auto *categories = qobject_cast<WTKRowView *>(m_preview->rowForKey(kWCKLabelProperty))) {
        categories->setMustBeHidden(true);
        categories->hide();
    }
    m_preview->setReadOnly(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_all);
    buttons->addWidget(m_none);
    buttons->addStretch();
    auto *left = new QVBoxLayout;
    left->addWidget(m_templateTable, 1);
    left->addLayout(buttons);
    auto *layout = new QHBoxLayout(tab);
    layout->addLayout(left);
    layout->addWidget(m_preview, 1);

    // A click on a check box toggles the row it is on, selected or not.
    connect(m_templateModel, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (!m_reloading)
            m_controller->toggleAttributeAtRow(item->row());
    });
    connect(m_all, &QPushButton::clicked, m_controller, &WABContactTemplateController::allActivated);
    connect(m_none, &QPushButton::clicked, m_controller, &WABContactTemplateController::noneActivated);
    return tab;
}

QWidget *WABContactTemplatePane::buildLabelsTab()
{
    auto *tab = new QWidget;
    m_labelsModel = new QStandardItemModel(0, 2, tab);
    m_labelsModel->setHorizontalHeaderLabels({nv4("Property"), nv4("Label")});
    m_labelsTable = makeTable(m_labelsModel, tab);
    m_labelsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_addLabel = new QPushButton(nv4("Add Label..."), tab);

    QList<QPair<QString, int>> properties;
    for (int tag : WABContactTemplateController::propertyTags())
        properties.append({WCKLocalizedPropertyOrLabel(WABContactTemplateController::propertyForTag(tag)), tag});
    m_sheet = new WABCustomLabelSheet(properties, this);
    connect(m_sheet, &QDialog::accepted, this,
            [this] { m_controller->addLabel(m_sheet->labelText(), m_sheet->selectedTag()); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_addLabel);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(m_labelsTable, 1);
    layout->addLayout(buttons);
    connect(m_addLabel, &QPushButton::clicked, this, &WABContactTemplatePane::addLabelActivated);
    return tab;
}

void WABContactTemplatePane::reloadTemplate(bool scrollPreview)
{
    const QStringList all = WABContactTemplateController::allAttributes();
    const QStringList shown = m_controller->localAttributes();
    m_reloading = true;
    for (int row = 0; row < m_templateModel->rowCount(); ++row)
        m_templateModel->item(row)->setCheckState(shown.contains(all.value(row)) ? Qt::Checked : Qt::Unchecked);
    m_reloading = false;
    m_preview->setTemplateAttributes(shown);
    m_preview->displayRowViewsUsingTemplate();
    if (scrollPreview && m_preview->scrollView())
        m_preview->scrollView()->verticalScrollBar()->setValue(0);
}

void WABContactTemplatePane::reloadLabels()
{
    m_labelsModel->removeRows(0, m_labelsModel->rowCount());
    WABContactCustomLabelModel *store = WABContactCustomLabelModel::sharedInstance();
    for (int tag : WABContactTemplateController::propertyTags()) {
        const QString property = WABContactTemplateController::propertyForTag(tag);
        for (const QString &label : store->labelsForProperty(property)) {
            QList<QStandardItem *> row{new QStandardItem(WCKLocalizedPropertyOrLabel(property)),
                                       new QStandardItem(label)};
            m_labelsModel->appendRow(row);
        }
    }
}

void WABContactTemplatePane::addLabelActivated()
{
    m_sheet->reset();
    m_sheet->open();
}
