#include "WTKToolbarCustomizeDialog.h"

#include "platform/foundation/LocalizedString.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

WTKToolbarCustomizeDialog::WTKToolbarCustomizeDialog(const QStringList &current, const QStringList &allowed,
                                                     const QStringList &defaults, const ItemTitle &itemTitle,
                                                     QWidget *parent)
    : QDialog(parent)
    , m_allowed(allowed)
    , m_defaults(defaults)
    , m_itemTitle(itemTitle)
{
    setWindowTitle(platform::localizedString(QStringLiteral("Customize Toolbar"), QStringLiteral("NV4Strings")));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    m_list = new QListWidget(this);
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    row->addWidget(m_list, 1);
    auto *side = new QVBoxLayout;
    auto *up = new QPushButton(tr("Move Up"), this);
    auto *down = new QPushButton(tr("Move Down"), this);
    auto *reset = new QPushButton(
        platform::localizedString(QStringLiteral("Use Default Set"), QStringLiteral("NV4Strings")), this);
    side->addWidget(up);
    side->addWidget(down);
    side->addStretch(1);
    side->addWidget(reset);
    row->addLayout(side);
    layout->addLayout(row);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(up, &QPushButton::clicked, this, [this] { moveCurrentRow(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveCurrentRow(1); });
    connect(reset, &QPushButton::clicked, this, &WTKToolbarCustomizeDialog::useDefaultSet);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    fill(current);
}

QString WTKToolbarCustomizeDialog::rowTitle(const QString &identifier) const
{
    if (identifier == QLatin1String(WTKToolbarSets::space))
        return tr("Space");
    if (identifier == QLatin1String(WTKToolbarSets::flexibleSpace))
        return tr("Flexible Space");
    if (identifier == QLatin1String(WTKToolbarSets::separator))
        return tr("Separator");
    const QString title = m_itemTitle ? m_itemTitle(identifier) : QString();
    return title.isEmpty() ? identifier : title;
}

void WTKToolbarCustomizeDialog::fill(const QStringList &current)
{
    m_list->clear();
    for (const WTKToolbarSets::PaletteRow &row : WTKToolbarSets::paletteRows(current, m_allowed)) {
        auto *item = new QListWidgetItem(rowTitle(row.identifier), m_list);
        item->setData(Qt::UserRole, row.identifier);
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
        item->setCheckState(row.chosen ? Qt::Checked : Qt::Unchecked);
    }
}

QList<WTKToolbarSets::PaletteRow> WTKToolbarCustomizeDialog::rows() const
{
    QList<WTKToolbarSets::PaletteRow> result;
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem *item = m_list->item(i);
        result.append({item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked});
    }
    return result;
}

QStringList WTKToolbarCustomizeDialog::chosenIdentifiers() const
{
    return WTKToolbarSets::chosenIdentifiers(rows());
}

void WTKToolbarCustomizeDialog::moveCurrentRow(int step)
{
    const int from = m_list->currentRow();
    const int to = from + step;
    if (from < 0 || to < 0 || to >= m_list->count())
        return;
    QListWidgetItem *item = m_list->takeItem(from);
    m_list->insertItem(to, item);
    m_list->setCurrentRow(to);
}

void WTKToolbarCustomizeDialog::useDefaultSet()
{
    fill(m_defaults);
}
