#include "WABKListContactPrintController.h"

#include "WABKColorWell.h"
#include "WABKMergeResources.h"
#include "WTKButtonCellBase.h"

#include "platform/foundation/HexColor.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Painting.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A small padlock: a shackle over a body.
QIcon columnLockIcon()
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 1.5));
    painter.drawArc(QRectF(3, 1, 6, 7), 0, 180 * 16);
    painter.drawLine(QPointF(3, 4.5), QPointF(3, 6));
    painter.drawLine(QPointF(9, 4.5), QPointF(9, 6));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 60, 60));
    painter.drawRoundedRect(QRectF(1.5, 5.5, 9, 6), 1, 1);
    return QIcon(pixmap);
}

// The width of a column of check boxes that puts its box in the middle: the
// style sets the box in from the cell's left edge by a margin, and the
// column leaves as much on the right.
int centredCheckColumnWidth(const QAbstractItemView *view)
{
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = QRect(0, 0, 100, 20);
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    return 2 * std::max(0, box.left()) + box.width();
}

} // namespace

WABKListContactPrintController::WABKListContactPrintController()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    m_table = new QTableWidget(0, 3);
    m_table->setObjectName(QStringLiteral("attributesTableView"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Width"), QString()});
    // The lock column's header is a drawn padlock: no font is needed for it.
    auto *lockHeader = new QTableWidgetItem(columnLockIcon(), QString());
    lockHeader->setToolTip(QStringLiteral("Locked width"));
    m_table->setHorizontalHeaderItem(2, lockHeader);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The lock column is as wide as its box with the same margin each side:
    // the box sits in the middle, under the padlock, where a click on the
    // column lands.
    const int lockWidth = centredCheckColumnWidth(m_table);
    m_table->horizontalHeader()->setMinimumSectionSize(std::min(m_table->horizontalHeader()->minimumSectionSize(), lockWidth));
    m_table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    m_table->horizontalHeader()->resizeSection(2, lockWidth);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setMinimumHeight(100);
    layout->addWidget(m_table, 1);
    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(QStringLiteral("+"));
    m_remove = new QPushButton(QStringLiteral("−"));
    auto *all = new QPushButton(QStringLiteral("All"));
    auto *clear = new QPushButton(QStringLiteral("Clear"));
    add->setObjectName(QStringLiteral("addColumnButton"));
    m_remove->setObjectName(QStringLiteral("removeButton"));
    all->setObjectName(QStringLiteral("selectAllButton"));
    clear->setObjectName(QStringLiteral("clearButton"));
    for (QPushButton *b : {add, m_remove, all, clear})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    m_font = new QComboBox;
    m_font->setObjectName(QStringLiteral("fontPopupButton"));
    m_font->addItems({WABKMergeResources::localized(QStringLiteral("Regular")),
                      WABKMergeResources::localized(QStringLiteral("Large"))});
    m_font->setCurrentIndex(platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("IndexContactFont")) == 1 ? 1 : 0);
    layout->addWidget(m_font);
    m_title = new QCheckBox(QStringLiteral("Title"));
    m_titleText = new QLineEdit;
    m_titleText->setEnabled(false);
    m_date = new QCheckBox(QStringLiteral("Date"));
    m_pages = new QCheckBox(QStringLiteral("Page numbers"));
    m_vertical = new QCheckBox(QStringLiteral("Vertical separators"));
    m_horizontal = new QCheckBox(QStringLiteral("Horizontal separators"));
    m_alternate = new QCheckBox(QStringLiteral("Alternate rows"));
    m_title->setObjectName(QStringLiteral("showTitleButton"));
    m_titleText->setObjectName(QStringLiteral("titleTextField"));
    m_date->setObjectName(QStringLiteral("showDateButton"));
    m_pages->setObjectName(QStringLiteral("showPageNumber"));
    m_vertical->setObjectName(QStringLiteral("verticalButton"));
    m_horizontal->setObjectName(QStringLiteral("horizontalButton"));
    m_alternate->setObjectName(QStringLiteral("alternateButton"));
    layout->addWidget(m_title);
    layout->addWidget(m_titleText);
    for (QCheckBox *box : {m_date, m_pages, m_vertical, m_horizontal, m_alternate}) {
        box->setChecked(true);
        layout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, &WABKListContactPrintController::reloadOwner);
    }
    // The colour wells, with their template attribute, title and default.
    const WABKContactPrintPages::ListSettings defaults;
    const QList<std::tuple<const char *, const char *, QColor>> wells = {
        {"headerColor", "Header", defaults.headerColor},
        {"headerFontColor", "Header text", defaults.headerFontColor},
        {"fontColor", "Text", defaults.fontColor},
        {"frameColor", "Frame", defaults.frameColor},
        {"verticalSeparatorColor", "Vertical separators", defaults.verticalSeparatorColor},
        {"horizontalSeparatorColor", "Horizontal separators", defaults.horizontalSeparatorColor},
        {"alternateColor", "Alternate rows", defaults.alternateColor}};
    auto *colours = new QGridLayout;
    for (const auto &[attribute, title, colour] : wells) {
        auto *well = new WABKColorWell(colour);
        well->setObjectName(QString::fromLatin1(attribute) + QStringLiteral("Well"));
        const int row = static_cast<int>(m_wells.size());
        colours->addWidget(new QLabel(QString::fromUtf8(title)), row / 2, (row % 2) * 2);
        colours->addWidget(well, row / 2, (row % 2) * 2 + 1);
        m_wells.append({QString::fromLatin1(attribute), well});
        connect(well, &WABKColorWell::colorChanged, this, &WABKListContactPrintController::reloadOwner);
    }
    layout->addLayout(colours);
    setSettingsView(view);
    reloadTable();
    enableWells();
    for (QCheckBox *box : {m_vertical, m_horizontal, m_alternate})
        connect(box, &QCheckBox::toggled, this, &WABKListContactPrintController::enableWells);

    connect(m_title, &QCheckBox::toggled, this, [this](bool on) {
        m_titleText->setEnabled(on);
        reloadOwner();
    });
    connect(m_titleText, &QLineEdit::textChanged, this, &WABKListContactPrintController::reloadOwnerLater);
    connect(m_font, &QComboBox::currentIndexChanged, this, &WABKListContactPrintController::reloadOwner);
    connect(add, &QPushButton::clicked, this, &WABKListContactPrintController::addColumnActivated);
    connect(m_remove, &QPushButton::clicked, this, &WABKListContactPrintController::removeColumnActivated);
    connect(all, &QPushButton::clicked, this, &WABKListContactPrintController::selectAllButtonActivated);
    connect(clear, &QPushButton::clicked, this, &WABKListContactPrintController::clearButtonActivated);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &WABKListContactPrintController::enableRemoveButton);
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == 1)
            setWidth(item->row(), item->text().toInt());
        else if (item->column() == 2)
            setLocked(item->row(), item->checkState() == Qt::Checked);
    });
}

void WABKListContactPrintController::reloadTable()
{
    const QSignalBlocker block(m_table);
    m_table->setRowCount(m_columns.count());
    const auto &catalogue = WABKContactPrintPages::listCatalogue();
    // The property and width cells are written small, as the header is not.
    const QFont cellFont = WTKButtonCellBase::systemFont(11);
    for (int row = 0; row < m_columns.count(); ++row) {
        QString title = m_columns.properties.at(row);
        for (const auto &e : catalogue)
            if (e.key == title)
                title = e.title;
        auto *property = new QTableWidgetItem(title);
        property->setFlags(property->flags() & ~Qt::ItemIsEditable);
        // The property pop-up offers the properties no other column shows.
        auto *popup = new QComboBox;
        popup->setFont(cellFont);
        const QStringList offered = offeredProperties(row);
        for (const auto &e : catalogue) {
            popup->addItem(e.title, e.key);
            if (!offered.contains(e.key))
                if (auto *model = qobject_cast<QStandardItemModel *>(popup->model()))
                    model->item(popup->count() - 1)->setEnabled(false);
        }
        popup->setCurrentIndex(popup->findData(m_columns.properties.at(row)));
        // Queued: the table is rebuilt, and this pop-up replaced, by the change.
        connect(popup, &QComboBox::activated, this, [this, row, popup] {
            const QString key = popup->currentData().toString();
            QMetaObject::invokeMethod(this, [this, row, key] { setColumnProperty(row, key); }, Qt::QueuedConnection);
        });
        auto *width = new QTableWidgetItem(QString::number(m_columns.widths.at(row)));
        width->setFont(cellFont);
        const bool locked = m_columns.locks.at(row);
        width->setFlags(locked ? (width->flags() & ~Qt::ItemIsEditable) : (width->flags() | Qt::ItemIsEditable));
        width->setForeground(locked ? platform::namedLightGray() : QColor(Qt::black));
        auto *lock = new QTableWidgetItem;
        lock->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        lock->setCheckState(locked ? Qt::Checked : Qt::Unchecked);
        m_table->setItem(row, 0, property);
        m_table->setCellWidget(row, 0, popup);
        m_table->setItem(row, 1, width);
        m_table->setItem(row, 2, lock);
    }
    // A reload keeps the rows chosen (a lock ticked or a width typed leaves
    // its row selected), so the button follows what stays chosen.
    enableRemoveButton();
}

void WABKListContactPrintController::enableRemoveButton()
{
    m_remove->setEnabled(m_table->selectionModel()->selectedRows().size() == 1);
}

void WABKListContactPrintController::setColumns(const WABKPrintGeometry::ListColumns &columns)
{
    if (!columns.isConsistent())
        return;
    m_columns = columns;
    reloadTable();
}

bool WABKListContactPrintController::setWidth(int row, int width)
{
    const bool accepted = m_columns.setWidth(row, width);
    reloadTable();
    if (accepted)
        reloadOwner();
    return accepted;
}

void WABKListContactPrintController::setLocked(int row, bool locked)
{
    if (row < 0 || row >= m_columns.count())
        return;
    m_columns.locks[row] = locked;
    reloadTable();
    reloadOwner();
}

QStringList WABKListContactPrintController::offeredProperties(int row) const
{
    QStringList offered;
    for (const QString &key : WABKContactPrintPages::listCatalogueKeys()) {
        const int at = static_cast<int>(m_columns.properties.indexOf(key));
        if (at < 0 || at == row)
            offered << key;
    }
    return offered;
}

bool WABKListContactPrintController::setColumnProperty(int row, const QString &key)
{
    if (row < 0 || row >= m_columns.count() || !offeredProperties(row).contains(key)) {
        reloadTable();
        return false;
    }
    if (m_columns.properties.at(row) == key)
        return true;
    m_columns.properties[row] = key;
    reloadTable();
    reloadOwner();
    return true;
}

WABKColorWell *WABKListContactPrintController::colorWell(const QString &attribute) const
{
    for (const auto &[key, well] : m_wells)
        if (key == attribute)
            return well;
    return nullptr;
}

void WABKListContactPrintController::enableWells()
{
    colorWell(QStringLiteral("verticalSeparatorColor"))->setEnabled(m_vertical->isChecked());
    colorWell(QStringLiteral("horizontalSeparatorColor"))->setEnabled(m_horizontal->isChecked());
    colorWell(QStringLiteral("alternateColor"))->setEnabled(m_alternate->isChecked());
}

void WABKListContactPrintController::addColumnActivated()
{
    for (const QString &key : WABKContactPrintPages::listCatalogueKeys()) {
        if (!m_columns.properties.contains(key)) {
            m_columns.append(key);
            reloadTable();
            reloadOwner();
            return;
        }
    }
    QApplication::beep();
}

void WABKListContactPrintController::removeColumnActivated()
{
    const auto rows = m_table->selectionModel()->selectedRows();
    if (rows.size() != 1)
        return;
    m_columns.removeAt(rows.front().row());
    reloadTable();
    reloadOwner();
}

void WABKListContactPrintController::selectAllButtonActivated()
{
    m_columns.setAll(WABKContactPrintPages::listCatalogueKeys());
    reloadTable();
    reloadOwner();
}

void WABKListContactPrintController::clearButtonActivated()
{
    m_columns.clear();
    reloadTable();
    reloadOwner();
}

WABKContactPrintPages::ListSettings WABKListContactPrintController::settings() const
{
    WABKContactPrintPages::ListSettings s;
    s.columns = m_columns;
    s.largeFont = m_font->currentIndex() == 1;
    s.drawsTitle = m_title->isChecked();
    s.titleText = m_titleText->text();
    s.drawsDate = m_date->isChecked();
    s.drawsPageNumber = m_pages->isChecked();
    s.drawsVerticalSeparator = m_vertical->isChecked();
    s.drawsHorizontalSeparator = m_horizontal->isChecked();
    s.drawsAlternate = m_alternate->isChecked();
    s.headerColor = colorWell(QStringLiteral("headerColor"))->color();
    s.headerFontColor = colorWell(QStringLiteral("headerFontColor"))->color();
    s.fontColor = colorWell(QStringLiteral("fontColor"))->color();
    s.frameColor = colorWell(QStringLiteral("frameColor"))->color();
    s.verticalSeparatorColor = colorWell(QStringLiteral("verticalSeparatorColor"))->color();
    s.horizontalSeparatorColor = colorWell(QStringLiteral("horizontalSeparatorColor"))->color();
    s.alternateColor = colorWell(QStringLiteral("alternateColor"))->color();
    return s;
}

void WABKListContactPrintController::reloadWidgetsFromObject(platform::ManagedObject *t)
{
    if (!t)
        return;
    QList<platform::ManagedObject *> columns;
    for (const QVariant &v : t->valueForKey(QStringLiteral("columns")).toList())
        if (auto *column = v.value<platform::ManagedObject *>())
            columns << column;
    std::sort(columns.begin(), columns.end(), [](platform::ManagedObject *a, platform::ManagedObject *b) {
        return a->valueForKey(QStringLiteral("index")).toInt() < b->valueForKey(QStringLiteral("index")).toInt();
    });
    WABKPrintGeometry::ListColumns restored;
    for (platform::ManagedObject *column : std::as_const(columns)) {
        restored.properties << column->valueForKey(QStringLiteral("property")).toString();
        restored.widths << column->valueForKey(QStringLiteral("width")).toInt();
        restored.locks << column->valueForKey(QStringLiteral("locked")).toBool();
    }
    m_columns = restored;
    reloadTable();
    const QSignalBlocker a(m_font), b(m_title), c(m_date), d(m_pages), e(m_vertical), f(m_horizontal), g(m_alternate),
        h(m_titleText);
    m_font->setCurrentIndex(t->valueForKey(QStringLiteral("fontSize")).toInt() == 1 ? 1 : 0);
    m_horizontal->setChecked(t->valueForKey(QStringLiteral("drawsHorizontalSeparator")).toBool());
    m_vertical->setChecked(t->valueForKey(QStringLiteral("drawsVerticalSeparator")).toBool());
    m_date->setChecked(t->valueForKey(QStringLiteral("drawsDate")).toBool());
    m_pages->setChecked(t->valueForKey(QStringLiteral("drawsPageNumber")).toBool());
    m_title->setChecked(t->valueForKey(QStringLiteral("drawsTitle")).toBool());
    m_alternate->setChecked(t->valueForKey(QStringLiteral("drawsAlternate")).toBool());
    m_titleText->setText(t->valueForKey(QStringLiteral("titleText")).toString());
    // The title field and the separator and row wells are usable exactly
    // while their boxes are ticked, as after a click: a loaded title stays
    // editable, a loaded separator's colour choosable.
    m_titleText->setEnabled(m_title->isChecked());
    enableWells();
    // A colour the template lacks shows black, the header and the alternate
    // rows their own defaults.
    const WABKContactPrintPages::ListSettings defaults;
    for (const auto &[attribute, well] : m_wells) {
        const QSignalBlocker block(well);
        QColor colour = platform::colorWithHexadecimalCode(t->valueForKey(attribute).toString());
        if (!colour.isValid())
            colour = attribute == QLatin1String("headerColor")      ? defaults.headerColor
                     : attribute == QLatin1String("alternateColor") ? defaults.alternateColor
                                                                    : QColor(Qt::black);
        well->setColor(colour);
    }
}

void WABKListContactPrintController::saveSettingsToObject(platform::ManagedObject *t)
{
    if (!t || !t->managedObjectContext())
        return;
    platform::ManagedObjectContext *context = t->managedObjectContext();
    for (const QVariant &v : t->valueForKey(QStringLiteral("columns")).toList())
        if (auto *old = v.value<platform::ManagedObject *>())
            context->deleteObject(old);
    QVariantList columns;
    for (int i = 0; i < m_columns.count(); ++i) {
        platform::ManagedObject *column = context->insertNewObjectForEntityForName(QStringLiteral("ListColumn"));
        if (!column)
            continue;
        column->setValueForKey(m_columns.properties.at(i), QStringLiteral("property"));
        column->setValueForKey(i, QStringLiteral("index"));
        column->setValueForKey(m_columns.widths.at(i), QStringLiteral("width"));
        column->setValueForKey(m_columns.locks.at(i), QStringLiteral("locked"));
        columns << QVariant::fromValue(column);
    }
    t->setValueForKey(columns, QStringLiteral("columns"));
    t->setValueForKey(m_font->currentIndex(), QStringLiteral("fontSize"));
    t->setValueForKey(m_horizontal->isChecked(), QStringLiteral("drawsHorizontalSeparator"));
    t->setValueForKey(m_vertical->isChecked(), QStringLiteral("drawsVerticalSeparator"));
    t->setValueForKey(m_date->isChecked(), QStringLiteral("drawsDate"));
    t->setValueForKey(m_pages->isChecked(), QStringLiteral("drawsPageNumber"));
    t->setValueForKey(m_title->isChecked(), QStringLiteral("drawsTitle"));
    t->setValueForKey(m_alternate->isChecked(), QStringLiteral("drawsAlternate"));
    t->setValueForKey(m_titleText->text(), QStringLiteral("titleText"));
    for (const auto &[attribute, well] : m_wells)
        t->setValueForKey(platform::hexadecimalCode(well->color()), attribute);
}
