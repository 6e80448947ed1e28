#include "WABMergePreferencesPane.h"

#include "WABImportSupport.h"
#include "WABMergeTemplateModel.h"
#include "Pelmora/Controllers/WABStringTables.h"
#include "WTKIChatTextCellDelegate.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

WABMergePreferencesPane::WABMergePreferencesPane(WABMergeTemplateModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("DocumentMergePrefs"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(nv4("Templates offered by Merge:"), this));
    m_list = new QListView(this);
    m_list->setModel(model);
    // Each template shows as a chat cell: its file's icon, its name and
    // the file's name under it.
    m_list->setItemDelegate(new WTKIChatTextCellDelegate(WABMergeTemplateModel::SubtitleRole, m_list));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setAlternatingRowColors(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setDragDropMode(QAbstractItemView::DragDrop);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setDragDropOverwriteMode(false);
    m_list->setMinimumSize(380, 220);
    layout->addWidget(m_list, 1);

    auto *buttons = new QHBoxLayout;
    m_add = new QPushButton(nv4("Add…"), this);
    m_edit = new QPushButton(nv4("Edit…"), this);
    m_remove = new QPushButton(nv4("Remove"), this);
    buttons->addWidget(m_add);
    buttons->addWidget(m_edit);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(m_add, &QPushButton::clicked, this, &WABMergePreferencesPane::addActivated);
    connect(m_edit, &QPushButton::clicked, this, &WABMergePreferencesPane::editActivated);
    connect(m_remove, &QPushButton::clicked, this, &WABMergePreferencesPane::removeActivated);
    connect(m_list, &QListView::doubleClicked, this, &WABMergePreferencesPane::openActivated);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateButtons(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { updateButtons(); });
    connect(model, &WABMergeTemplateModel::rowsDropped, this, [this](int first, int count) {
        QItemSelection moved(m_model->index(first), m_model->index(first + count - 1));
        m_list->selectionModel()->select(moved, QItemSelectionModel::ClearAndSelect);
    });
    buildSheet();
    updateButtons();
}

WABMergePreferencesPane::~WABMergePreferencesPane() = default;

QString WABMergePreferencesPane::fileFilter()
{
    return nv4("Templates") + QStringLiteral(" (*.doc *.docx *.odt *.rtf *.ods)");
}

void WABMergePreferencesPane::buildSheet()
{
    m_sheet = new QDialog(this);
    m_sheet->setObjectName(QStringLiteral("templateSheet"));
    m_sheet->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(m_sheet);
    auto *form = new QFormLayout;
    m_nameField = new QLineEdit(m_sheet);
    form->addRow(nv4("Name:"), m_nameField);
    auto *fileRow = new QHBoxLayout;
    m_fileField = new QLabel(m_sheet);
    m_fileField->setMinimumWidth(220);
    auto *choose = new QPushButton(nv4("Choose…"), m_sheet);
    fileRow->addWidget(m_fileField, 1);
    fileRow->addWidget(choose);
    form->addRow(nv4("File:"), fileRow);
    layout->addLayout(form);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Cancel, m_sheet);
    m_ok = box->addButton(nv4("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setDefault(true);
    layout->addWidget(box);
    connect(choose, &QPushButton::clicked, this, &WABMergePreferencesPane::chooseFile);
    connect(box, &QDialogButtonBox::accepted, this, &WABMergePreferencesPane::sheetAccepted);
    connect(box, &QDialogButtonBox::rejected, m_sheet, &QDialog::reject);
}

void WABMergePreferencesPane::updateButtons()
{
    const int selected = int(m_list->selectionModel()->selectedRows().size());
    m_edit->setEnabled(selected == 1);
    m_remove->setEnabled(selected > 0);
}

void WABMergePreferencesPane::setSheetFile(const QString &path)
{
    m_sheetFile = path;
    m_fileField->setText(QFileInfo(path).fileName());
    m_ok->setEnabled(!path.isEmpty());
}

void WABMergePreferencesPane::addActivated()
{
    m_editedRow = -1;
    m_nameField->clear();
    setSheetFile(QString());
    m_sheet->setWindowTitle(nv4("Add a Template"));
    m_sheet->open();
    m_nameField->setFocus();
}

void WABMergePreferencesPane::editActivated()
{
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    m_editedRow = rows.first().row();
    m_nameField->setText(rows.first().data().toString());
    setSheetFile(rows.first().data(WABMergeTemplateModel::FileRole).toString());
    m_sheet->setWindowTitle(nv4("Change the Template"));
    m_sheet->open();
}

void WABMergePreferencesPane::removeActivated()
{
    QList<int> rows;
    for (const QModelIndex &index : m_list->selectionModel()->selectedRows())
        rows.append(index.row());
    m_model->removeTemplates(rows);
}

void WABMergePreferencesPane::openActivated(const QModelIndex &index)
{
    const QString file = index.data(WABMergeTemplateModel::FileRole).toString();
    if (QFileInfo(file).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void WABMergePreferencesPane::chooseFile()
{
    const QString start = m_sheetFile.isEmpty() ? QDir::homePath() : m_sheetFile;
    const QString chosen = QFileDialog::getOpenFileName(m_sheet, nv4("Choose a Template"), start, fileFilter());
    if (!chosen.isEmpty())
        setSheetFile(chosen);
}

void WABMergePreferencesPane::sheetAccepted()
{
    if (m_sheetFile.isEmpty())
        return;
    if (m_editedRow < 0) {
        m_model->addTemplate(m_nameField->text(), m_sheetFile);
        // The new template becomes the selection, as a list adding a row
        // does, so it can be changed at once.
        const QModelIndex added = m_model->index(m_model->rowCount() - 1);
        m_list->selectionModel()->setCurrentIndex(added, QItemSelectionModel::ClearAndSelect);
        m_list->scrollTo(added);
    } else {
        m_model->editTemplate(m_editedRow, m_nameField->text(), m_sheetFile);
    }
    m_sheet->accept();
}
