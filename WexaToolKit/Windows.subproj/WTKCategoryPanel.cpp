#include "WTKCategoryPanel.h"

#include "WTKCheckButtonDelegate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The colour of the rounded band behind the primary category's name.
constexpr int kPrimaryBandRole = WTKCategoryPanel::PrimaryBandRole;

// The name column: the primary category's name on a rounded band of its
// colour.
class WTKCategoryNameDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QColor band = index.data(kPrimaryBandRole).value<QColor>();
        if (band.isValid()) {
            const QRectF shape = QRectF(option.rect).adjusted(1, 1, -1, -1);
            const qreal radius = shape.height() / 2;
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(band);
            painter->drawRoundedRect(shape, radius, radius);
            painter->restore();
        }
        QStyledItemDelegate::paint(painter, option, index);
    }
};

} // namespace

WTKCategoryPanel::WTKCategoryPanel(const Texts &texts, QWidget *window)
    : QDialog(window)
{
    setWindowTitle(texts.title);
    setWindowModality(Qt::WindowModal);
    resize(300, 320);
    auto *column = new QVBoxLayout(this);
    m_table = new QTableWidget(0, 2, this);
    m_table->setObjectName(QStringLiteral("categoryTableView"));
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    m_table->setColumnWidth(kSelectionColumn, 24);
    m_table->verticalHeader()->setDefaultSectionSize(19);
    QFont small = m_table->font();
    small.setPixelSize(11);
    m_table->setFont(small);
    WTKCheckButtonDelegate::installCategoryBoxes(m_table, kSelectionColumn);
    m_table->setItemDelegateForColumn(kNameColumn, new WTKCategoryNameDelegate(m_table));
    m_table->installEventFilter(this);
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_filling && item->column() == kSelectionColumn)
            Q_EMIT tickChanged(item->row(), item->checkState() == Qt::Checked);
    });
    connect(m_table, &QTableWidget::itemSelectionChanged, this,
            [this] { m_primary->setEnabled(m_table->currentRow() > 0); });
    column->addWidget(m_table, 1);

    auto *buttons = new QHBoxLayout;
    auto *edit = new QPushButton(texts.edit, this);
    m_primary = new QPushButton(texts.primary, this);
    auto *close = new QPushButton(texts.close, this);
    edit->setObjectName(QStringLiteral("editCategoriesButton"));
    m_primary->setObjectName(QStringLiteral("primaryButton"));
    close->setObjectName(QStringLiteral("closeButton"));
    edit->setAutoDefault(false);
    close->setDefault(true);
    buttons->addWidget(edit);
    buttons->addStretch(1);
    buttons->addWidget(m_primary);
    buttons->addWidget(close);
    column->addLayout(buttons);
    connect(edit, &QPushButton::clicked, this, &WTKCategoryPanel::editClicked);
    connect(m_primary, &QPushButton::clicked, this, [this] {
        if (m_table->currentRow() > 0)
            Q_EMIT primaryClicked(m_table->currentRow());
    });
    connect(close, &QPushButton::clicked, this, &WTKCategoryPanel::closeClicked);
}

WTKCategoryPanel::~WTKCategoryPanel() = default;

void WTKCategoryPanel::setRows(const QList<Row> &rows)
{
    m_rows = rows;
    m_filling = true;
    m_table->setRowCount(int(rows.size()));
    for (int index = 0; index < int(rows.size()); ++index) {
        const Row &row = rows.at(index);
        auto *check = new QTableWidgetItem;
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
        // "No Category" cannot be unticked while it is the choice.
        if (!(index == 0 && row.assigned))
            flags |= Qt::ItemIsEnabled;
        check->setFlags(flags);
        check->setCheckState(row.assigned ? Qt::Checked : Qt::Unchecked);
        check->setData(WTKCheckButtonDelegate::ColorRole, index > 0 ? row.color : QColor());
        check->setData(Qt::UserRole, row.uniqueId);
        m_table->setItem(index, kSelectionColumn, check);

        // The name alone: the sheet's colours tell the categories apart.
        auto *name = new QTableWidgetItem(row.name);
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        name->setData(Qt::UserRole, row.uniqueId);
        // The primary category: black on a rounded band of its colour (none
        // for "No Category"); the others: their name in their colour.
        if (row.primary) {
            if (index > 0 && row.color.isValid())
                name->setData(kPrimaryBandRole, row.color);
            name->setForeground(Qt::black);
        } else if (index > 0 && row.color.isValid()) {
            name->setForeground(row.color);
        }
        m_table->setItem(index, kNameColumn, name);
    }
    m_filling = false;
}

void WTKCategoryPanel::openSheet()
{
    m_table->clearSelection();
    m_table->setCurrentItem(nullptr);
    m_primary->setEnabled(false);
    open();
}

bool WTKCategoryPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Space and Return toggle the selected row's tick box.
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            const int row = m_table->currentRow();
            if (row >= 0 && row < int(m_rows.size()) && !(row == 0 && m_rows.at(row).assigned))
                Q_EMIT tickChanged(row, !m_rows.at(row).assigned);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
