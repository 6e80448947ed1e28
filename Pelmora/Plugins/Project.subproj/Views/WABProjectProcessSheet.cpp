#include "WABProjectProcessSheet.h"

#include "WABProjectPictureFile.h"
#include "WABProjectProcessSteps.h"
#include "WABProjectProcessStepsModel.h"
#include "WABSingleSelectionValueTransformer.h"

#include "WABProjectLabels.h"
#include "WABProjectProcess.h"
#include "WABProjectStep.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The weight column is typed in a box that takes 0 to 100, so a weight of
// 101 or more can never be committed; the total follows what is typed. Tab
// in a step's name goes on to its weight, Shift+Tab in a weight back to the
// name: a name committed redraws the steps, so the row is kept by number.
class PercentDelegate : public QStyledItemDelegate
{
public:
    PercentDelegate(std::function<void(int, int)> typed, QTableView *table)
        : QStyledItemDelegate(table), m_typed(std::move(typed)), m_table(table) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = nullptr;
        if (index.column() != WABProjectProcessStepsModel::PercentColumn) {
            editor = QStyledItemDelegate::createEditor(parent, option, index);
        } else {
            auto *box = new QSpinBox(parent);
            box->setRange(0, 100);
            const int row = index.row();
            connect(box, &QSpinBox::valueChanged, box, [this, row](int value) { m_typed(row, value); });
            editor = box;
        }
        if (editor) {
            editor->setProperty("stepRow", index.row());
            editor->setProperty("stepColumn", index.column());
        }
        return editor;
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (!editor || event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(object, event);
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int column = editor->property("stepColumn").toInt();
        int next = -1;
        if (key == Qt::Key_Tab && column == WABProjectProcessStepsModel::SummaryColumn)
            next = WABProjectProcessStepsModel::PercentColumn;
        else if (key == Qt::Key_Backtab && column == WABProjectProcessStepsModel::PercentColumn)
            next = WABProjectProcessStepsModel::SummaryColumn;
        if (next < 0)
            return QStyledItemDelegate::eventFilter(object, event);
        const int row = editor->property("stepRow").toInt();
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
        QPointer<QTableView> table = m_table;
        QMetaObject::invokeMethod(m_table, [table, row, next] {
            if (!table || !table->model())
                return;
            const QModelIndex target = table->model()->index(row, next);
            if (!target.isValid())
                return;
            table->setCurrentIndex(target);
            table->edit(target);
        }, Qt::QueuedConnection);
        return true;
    }

private:
    std::function<void(int, int)> m_typed;
    QTableView *m_table;
};

} // namespace

WABProjectProcessSheet::WABProjectProcessSheet(QWidget *parent)
    : QDialog(parent)
    , m_model(new WABProjectProcessStepsModel(this))
{
    setWindowModality(Qt::WindowModal);
    resize(420, 440);
    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_subtitle = new QLabel(this);
    layout->addWidget(m_title);
    layout->addWidget(m_subtitle);
    // Name and domain beside the process's picture.
    auto *identity = new QHBoxLayout;
    auto *pictureColumn = new QVBoxLayout;
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("processEditionImageView"));
    m_picture->setFixedSize(64, 64);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setWordWrap(true);
    m_picture->setFrameShape(QFrame::StyledPanel);
    pictureColumn->addWidget(m_picture);
    auto *pictureButtons = new QHBoxLayout;
    auto *choosePicture = new QPushButton(WABProjectLocalizedString(QStringLiteral("Choose...")), this);
    m_removePicture = new QPushButton(QStringLiteral("\u2212"), this);
    m_removePicture->setToolTip(WABProjectLocalizedString(QStringLiteral("Remove")));
    m_removePicture->setFixedWidth(24);
    pictureButtons->addWidget(choosePicture);
    pictureButtons->addWidget(m_removePicture);
    pictureColumn->addLayout(pictureButtons);
    identity->addLayout(pictureColumn);
    auto *fields = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("processEditionNameTF"));
    m_domain = new QLineEdit(this);
    m_domain->setObjectName(QStringLiteral("processEditionDomainTF"));
    fields->addRow(WABProjectLocalizedString(QStringLiteral("Name:")), m_name);
    fields->addRow(WABProjectLocalizedString(QStringLiteral("Domain:")), m_domain);
    identity->addLayout(fields, 1);
    layout->addLayout(identity);
    m_table = new QTableView(this);
    m_table->setModel(m_model);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(WABProjectProcessStepsModel::IndexColumn, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(WABProjectProcessStepsModel::SummaryColumn, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(WABProjectProcessStepsModel::PercentColumn, QHeaderView::ResizeToContents);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setDragDropMode(QAbstractItemView::InternalMove);
    m_table->setDragEnabled(true);
    m_table->setAcceptDrops(true);
    m_table->setDropIndicatorShown(true);
    m_table->setItemDelegate(new PercentDelegate([this](int row, int value) { updateTotal(row, value); }, m_table));
    layout->addWidget(m_table, 1);
    auto *row = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("+"), this);
    m_remove = new QPushButton(QStringLiteral("\u2212"), this);
    m_total = new QLabel(this);
    row->addWidget(m_add);
    row->addWidget(m_remove);
    row->addStretch(1);
    row->addWidget(new QLabel(WABProjectLocalizedString(QStringLiteral("Total:")), this));
    row->addWidget(m_total);
    layout->addLayout(row);
    m_description = new QPlainTextEdit(this);
    m_description->setMaximumHeight(80);
    layout->addWidget(m_description);
    m_saveAsTemplate = new QCheckBox(WABProjectLocalizedString(QStringLiteral("Save as Template")), this);
    m_saveAsTemplate->hide();
    layout->addWidget(m_saveAsTemplate);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &WABProjectProcessSheet::accept);
    connect(box, &QDialogButtonBox::rejected, this, &WABProjectProcessSheet::reject);
    connect(m_add, &QPushButton::clicked, this, &WABProjectProcessSheet::addStepButtonActivated);
    connect(m_remove, &QPushButton::clicked, this, &WABProjectProcessSheet::removeStepButtonActivated);
    connect(m_model, &WABProjectProcessStepsModel::stepsChanged, this, [this] { updateTotal(); });
    connect(m_model, &WABProjectProcessStepsModel::rowsMoved, this, [this](const QList<int> &rows) {
        m_table->clearSelection();
        for (int moved : rows)
            m_table->selectionModel()->select(m_model->index(moved, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WABProjectProcessSheet::selectionChanged);
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (WABProjectProcess *edited = process())
            edited->setName(text);
    });
    connect(m_domain, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (WABProjectProcess *edited = process())
            edited->setDomain(text.isEmpty() ? QString() : text);
    });
    connect(choosePicture, &QPushButton::clicked, this, &WABProjectProcessSheet::choosePictureButtonActivated);
    connect(m_removePicture, &QPushButton::clicked, this, &WABProjectProcessSheet::removePictureButtonActivated);
    selectionChanged();
}

void WABProjectProcessSheet::setProcess(WABProjectProcess *process, const QString &title, const QString &subtitle)
{
    m_model->setProcess(process);
    m_title->setText(title);
    setWindowTitle(title);
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    m_name->setText(process ? process->name() : QString());
    m_domain->setText(process ? process->domain() : QString());
    refreshPicture();
    m_name->setFocus();
    updateTotal();
    selectionChanged();
}

WABProjectProcess *WABProjectProcessSheet::process() const
{
    return m_model->process();
}

void WABProjectProcessSheet::updateTotal(int editedRow, int typedPercent)
{
    const int total = m_model->total(editedRow, typedPercent);
    m_total->setText(QString::number(total));
    m_total->setStyleSheet(WABProjectProcessStepsModel::isTotalTooHigh(total) ? QStringLiteral("color: red;")
                                                                              : QStringLiteral("color: black;"));
}

void WABProjectProcessSheet::selectionChanged()
{
    storeDescription();
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    m_remove->setEnabled(!rows.isEmpty());
    // A description is shown and edited for one step at a time.
    const bool single = WABSingleSelectionValueTransformer().transformedValue(QVariant::fromValue(rows)).toBool();
    WABProjectStep *step = single && process() ? process()->orderedSteps().value(rows.first().row()) : nullptr;
    m_describedStep = step;
    m_description->setReadOnly(!step);
    m_description->setEnabled(step != nullptr);
    m_description->setPlainText(step ? step->textualDescription() : QString());
}

void WABProjectProcessSheet::storeDescription()
{
    WABProjectStep *step = m_describedStep.data();
    if (!step || !process() || !process()->orderedSteps().contains(step))
        return;
    const QString text = m_description->toPlainText();
    if (text != step->textualDescription())
        step->setTextualDescription(text.isEmpty() ? QString() : text);
}

void WABProjectProcessSheet::addStepButtonActivated()
{
    if (!process())
        return;
    storeDescription();
    m_describedStep.clear();
    WABProjectStep *step = WABProjectProcessSteps::addStep(process());
    m_model->reload();
    const int row = int(process()->orderedSteps().indexOf(step));
    if (row >= 0) {
        const QModelIndex summary = m_model->index(row, WABProjectProcessStepsModel::SummaryColumn);
        m_table->selectRow(row);
        m_table->edit(summary);
    }
}

void WABProjectProcessSheet::removeStepButtonActivated()
{
    if (!process())
        return;
    QList<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        rows.append(index.row());
    if (rows.isEmpty())
        return;
    m_describedStep.clear();
    m_table->clearSelection();
    WABProjectProcessSteps::removeSteps(process(), rows);
    m_model->reload();
}

void WABProjectProcessSheet::accept()
{
    // Ends any edit in the table first.
    m_table->setFocus();
    storeDescription();
    if (process())
        WABProjectProcessSteps::trimPercentages(process());
    QDialog::accept();
}

void WABProjectProcessSheet::setOffersSaveAsTemplate(bool offers)
{
    m_saveAsTemplate->setVisible(offers);
    if (!offers)
        m_saveAsTemplate->setChecked(false);
}

bool WABProjectProcessSheet::saveAsTemplate() const
{
    return m_saveAsTemplate->isChecked();
}

void WABProjectProcessSheet::setSaveAsTemplate(bool save)
{
    m_saveAsTemplate->setChecked(save);
}

void WABProjectProcessSheet::choosePictureButtonActivated()
{
    WABProjectProcess *edited = process();
    if (!edited)
        return;
    const QImage chosen = m_choosePicture ? m_choosePicture(this) : WABProjectPictureFile::choose(this);
    if (chosen.isNull())
        return;
    edited->setImage(WABProjectPictureFile::squareCropped(chosen, kPictureSide));
    refreshPicture();
}

void WABProjectProcessSheet::removePictureButtonActivated()
{
    if (WABProjectProcess *edited = process()) {
        edited->setImage(QImage());
        refreshPicture();
    }
}

void WABProjectProcessSheet::refreshPicture()
{
    const QImage image = process() ? process()->image() : QImage();
    m_removePicture->setEnabled(!image.isNull());
    if (image.isNull()) {
        m_picture->setPixmap(QPixmap());
        m_picture->setText(WABProjectLocalizedString(QStringLiteral("No Picture")));
        return;
    }
    m_picture->setText(QString());
    m_picture->setPixmap(QPixmap::fromImage(
        image.scaled(m_picture->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
