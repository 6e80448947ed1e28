#include "WABToolbarCustomizeDialog.h"

#include "platform/foundation/LocalizedString.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

WABToolbarCustomizeDialog::WABToolbarCustomizeDialog(const QStringList &current, const QStringList &allowed,
                                                     const QStringList &defaults, QWidget *parent)
    : QDialog(parent)
    , m_allowed(allowed)
    , m_defaults(defaults)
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
    connect(reset, &QPushButton::clicked, this, &WABToolbarCustomizeDialog::useDefaultSet);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    fill(current);
}

QString WABToolbarCustomizeDialog::rowTitle(const QString &identifier)
{
    if (identifier == QLatin1String(WABToolbarSets::space))
        return tr("Space");
    if (identifier == QLatin1String(WABToolbarSets::flexibleSpace))
        return tr("Flexible Space");
    if (identifier == QLatin1String(WABToolbarSets::separator))
        return tr("Separator");
    const QString label = WABToolbarSets::label(identifier);
    return label.isEmpty() ? identifier : label;
}

void WABToolbarCustomizeDialog::fill(const QStringList &current)
{
    m_list->clear();
    for (const WABToolbarSets::PaletteRow &row : WABToolbarSets::paletteRows(current, m_allowed)) {
        auto *item = new QListWidgetItem(rowTitle(row.identifier), m_list);
        item->setData(Qt::UserRole, row.identifier);
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
        item->setCheckState(row.chosen ? Qt::Checked : Qt::Unchecked);
    }
}

QList<WABToolbarSets::PaletteRow> WABToolbarCustomizeDialog::rows() const
{
    QList<WABToolbarSets::PaletteRow> result;
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem *item = m_list->item(i);
        result.append({item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked});
    }
    return result;
}

QStringList WABToolbarCustomizeDialog::chosenIdentifiers() const
{
    return WABToolbarSets::chosenIdentifiers(rows());
}

void WABToolbarCustomizeDialog::moveCurrentRow(int step)
{
    const int from = m_list->currentRow();
    const int to = from + step;
    if (from < 0 || to < 0 || to >= m_list->count())
        return;
    QListWidgetItem *item = m_list->takeItem(from);
    m_list->insertItem(to, item);
    m_list->setCurrentRow(to);
}

void WABToolbarCustomizeDialog::useDefaultSet()
{
    fill(m_defaults);
}
