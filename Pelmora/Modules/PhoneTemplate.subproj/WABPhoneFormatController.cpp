#include "WABPhoneFormatController.h"

#include "WABPhoneFormatModel.h"
#include "WABPhoneFormatTableModel.h"

#include "WABModuleRegistration.h"
#include "WPKIconbarPrefItem.h"
#include "WTKTableView.h"

#include "WCKPersonExport.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

QString prefString(const char *key)
{
    return platform::localizedString(QString::fromUtf8(key), QStringLiteral("NV4Strings"));
}

QImage iconImage()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(70, 120, 190));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(8, 2, 16, 28), 3, 3);
    painter.setBrush(Qt::white);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            painter.drawRect(QRectF(11 + col * 4, 12 + row * 4, 2.5, 2.5));
    painter.drawRect(QRectF(11, 5, 10, 4));
    return image;
}

// Every text typed in a field of the pane keeps, as it is typed, only what a
// format may hold.
void filterAsTyped(QLineEdit *field)
{
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString &text) {
        const QString filtered = WABPhoneFormatController::filterTyped(text);
        if (filtered != text)
            field->setText(filtered);
    });
}

// The format typed in a cell of the user's list is filtered so too.
class FilteredFormatDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *field = qobject_cast<QLineEdit *>(editor))
            filterAsTyped(field);
        return editor;
    }
};

// The offered formats are never edited in place: an edit started on one of
// them with the edit key adds the selected ones to the user's list, as a
// double-click does.
class OfferedFormatDelegate : public QStyledItemDelegate
{
public:
    OfferedFormatDelegate(std::function<void()> addSelected, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_addSelected(std::move(addSelected))
    {
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
            m_addSelected();
            return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    std::function<void()> m_addSelected;
};

WTKTableView *makeTable(WABPhoneFormatTableModel *model, WABPhoneFormatController *pane, QWidget *parent)
{
    auto *table = new WTKTableView(parent);
    table->setModel(model);
    table->setDataSource(pane);
    table->setDelegate(pane);
    table->setShowGrid(false);
    table->setVerticalSeparatorEnabled(true);
    table->setAlternatingRowColors(false);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows of both lists are dragged; drops land in the user's list only.
    table->setDragEnabled(true);
    table->setDragDropMode(QAbstractItemView::DragDrop);
    table->setDragDropOverwriteMode(false);
    table->setDropIndicatorShown(true);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The system font of 11 points of the original screens, which count 72 to the inch.
    QFont font = table->font();
    font.setPixelSize(11);
    table->setFont(font);
    table->verticalHeader()->setDefaultSectionSize(18);
    // Each column as wide as the longest text it lists and its title: the
    // table scrolls when that is more than it has (a stretched last column
    // would be cut to the room left).
    table->horizontalHeader()->setStretchLastSection(false);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Rows listed again or a text changed in place (a format typed, its
    // sample filled in) lay nothing out again by themselves.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, table, &QTableView::resizeColumnsToContents);
    QObject::connect(model, &QAbstractItemModel::dataChanged, table, &QTableView::resizeColumnsToContents);
    return table;
}

QList<int> selectedRows(const QTableView *table)
{
    QList<int> rows;
    if (table && table->selectionModel())
        for (const QModelIndex &index : table->selectionModel()->selectedRows())
            rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

WABPhoneFormatController::WABPhoneFormatController(QObject *parent)
    : WPKPreferenceClient(parent)
{
    QFile file(QStringLiteral(":/PhoneTemplate/countryFormatters.plist"));
    if (file.open(QIODevice::ReadOnly))
        m_templates = platform::PropertyList::read(file.readAll()).toMap();
    for (auto it = m_templates.begin(); it != m_templates.end(); ++it)
        if (it.key() != QLatin1String("Custom"))
            m_countries << it.key();
    std::sort(m_countries.begin(), m_countries.end(),
              [](const QString &a, const QString &b) { return a.localeAwareCompare(b) < 0; });
    loadPreferences();
    if (!m_countries.isEmpty())
        chooseCountry(m_countries.first());
    m_mustSave = false;
}

WABPhoneFormatController::~WABPhoneFormatController() { delete m_pane; }

WABPhoneFormatController *WABPhoneFormatController::sharedInstance()
{
    static WABPhoneFormatController *instance = new WABPhoneFormatController;
    return instance;
}

void WABPhoneFormatController::setupPreferences()
{
    if (m_item)
        return;
    m_item = new WPKIconbarPrefItem(QStringLiteral("PhonesFormatId"));
    m_item->setCategoryName(prefString("Contacts"));
    m_item->setTitle(prefString("Phone Formats"));
    m_item->setImage(iconImage());
}

WPKIconbarPrefItem *WABPhoneFormatController::iconbarPrefItem()
{
    setupPreferences();
    return m_item;
}

QWidget *WABPhoneFormatController::preferencesClientView()
{
    if (!m_pane)
        buildPane();
    return m_pane;
}

void WABPhoneFormatController::loadPreferences()
{
    const QVariant stored = platform::UserDefaults::standardUserDefaults().objectForKey(WABPhoneFormatModel::defaultsKey);
    if (stored.isValid())
        m_records = stored.toList();
    reloadTables();
}

void WABPhoneFormatController::savePreferences()
{
    if (!m_mustSave)
        return;
    platform::UserDefaults::standardUserDefaults().setObject(m_records, WABPhoneFormatModel::defaultsKey);
    if (QObject *model = platform::ClassRegistry::sharedInstance(QStringLiteral("WABPhoneFormatModel")))
        if (auto *formats = qobject_cast<WABPhoneFormatModel *>(model))
            formats->formattersChanged();
    // Printed cards and pictures laid out with the old formats go.
    WCKPersonExport::cleanCache();
    WCKPersonExport::createCache();
    platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("WABPhoneFormattersChangedNotification"),
                                                                   this);
    m_mustSave = false;
}

QVariantMap WABPhoneFormatController::record(const QString &format, int row)
{
    return {{WABPhoneFormatModel::formatKey, format},
            {WABPhoneFormatModel::sampleKey, WABPhoneFormatModel::sampleForFormat(format)},
            {WABPhoneFormatModel::indexKey, QString::number(row)}};
}

void WABPhoneFormatController::chooseCountry(const QString &country)
{
    m_country = country;
    m_available = m_templates.value(country).toList();
    m_mustSave = true;
    reloadTables();
}

int WABPhoneFormatController::addFormat()
{
    const int row = int(m_records.size());
    m_records << record(QStringLiteral("#"), row);
    m_mustSave = true;
    reloadTables();
    if (m_formatTable) {
        m_formatTable->selectRow(row);
        m_formatTable->edit(m_formatModel->index(row, 0));
    }
    return row;
}

void WABPhoneFormatController::removeFormats(QList<int> rows)
{
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        if (row >= 0 && row < m_records.size())
            m_records.removeAt(row);
    m_mustSave = true;
    reloadTables();
}

void WABPhoneFormatController::addOfferedFormats(const QList<int> &rows)
{
    for (int row : rows)
        if (row >= 0 && row < m_available.size())
            m_records << m_available.at(row);
    m_mustSave = true;
    reloadTables();
}

void WABPhoneFormatController::editFormat(int row, const QString &text)
{
    if (row < 0 || row >= m_records.size())
        return;
    m_records[row] = record(filterTyped(text), row);
    m_mustSave = true;
    reloadTables();
    // The edited row stays the selection, and may be removed.
    if (m_formatTable) {
        m_formatTable->selectRow(row);
        m_removeButton->setEnabled(true);
    }
}

void WABPhoneFormatController::moveFormat(int dragged, int dropRow)
{
    if (m_records.isEmpty() || dragged < 0)
        return;
    const int from = dragged >= m_records.size() ? int(m_records.size()) - 1 : dragged;
    const QVariant moving = m_records.takeAt(from);
    int to = dragged < dropRow ? dropRow - 1 : dropRow;
    to = std::clamp(to, 0, int(m_records.size()));
    m_records.insert(to, moving);
    m_mustSave = true;
    reloadTables();
}

void WABPhoneFormatController::insertOfferedFormats(const QList<int> &rows, int dropRow)
{
    int at = std::clamp(dropRow, 0, int(m_records.size()));
    for (int row : rows)
        if (row >= 0 && row < m_available.size())
            m_records.insert(at++, m_available.at(row));
    m_mustSave = true;
    reloadTables();
}

void WABPhoneFormatController::dragStarted(bool fromUserList, const QList<int> &rows)
{
    m_dragFromUserList = fromUserList;
    m_draggedRowIndex = rows.isEmpty() ? -1 : rows.last();
    m_draggedTemplatesIndexes = fromUserList ? QList<int>() : rows;
}

void WABPhoneFormatController::dropped(int row)
{
    if (m_draggedRowIndex < 0)
        return;
    if (m_dragFromUserList)
        moveFormat(m_draggedRowIndex, row);
    else
        insertOfferedFormats(m_draggedTemplatesIndexes, row);
    m_draggedRowIndex = -1;
    m_draggedTemplatesIndexes.clear();
}

bool WABPhoneFormatController::deleteItemsForTableView(WTKTableView *table)
{
    if (table != m_formatTable)
        return false;
    const QList<int> rows = selectedRows(m_formatTable);
    if (!rows.isEmpty())
        removeFormats(rows);
    return true;
}

void WABPhoneFormatController::search(const QString &number)
{
    if (m_countryPopUp)
        m_countryPopUp->setEnabled(number.isEmpty());
    if (number.isEmpty()) {
        m_available = m_templates.value(m_country).toList();
    } else {
        // The indicator turns while the formats are looked through.
        if (m_searchProgress) {
            m_searchProgress->show();
            m_searchProgress->repaint();
        }
        m_available.clear();
        for (const QString &line : WABPhoneFormatModel::sharedInstance()->findFormatsMatchingNumber(number))
            m_available << WABPhoneFormatModel::recordFromSearchResult(line);
        if (m_searchProgress)
            m_searchProgress->hide();
    }
    reloadTables();
}

QString WABPhoneFormatController::filterTyped(const QString &text)
{
    static const QString allowed = QStringLiteral(" \"#()+,-./_");
    QString out;
    for (const QChar c : text)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || allowed.contains(c))
            out += c;
    return out;
}

void WABPhoneFormatController::reloadTables()
{
    if (!m_formatModel)
        return;
    m_reloading = true;
    m_formatModel->setRecords(m_records, true);
    m_availableModel->setRecords(m_available, false);
    m_reloading = false;
    m_removeButton->setEnabled(false);
    m_addSelectedButton->setEnabled(false);
}

void WABPhoneFormatController::buildPane()
{
    auto *pane = new QWidget;
    pane->setObjectName(QStringLiteral("PhonesFormat"));
    pane->resize(560, 360);
    const QStringList headers{platform::localizedString(QStringLiteral("Format"), QStringLiteral("NV4Strings")),
                              platform::localizedString(QStringLiteral("Sample"), QStringLiteral("NV4Strings"))};
    m_availableModel = new WABPhoneFormatTableModel(
        headers, {.dragged = [this](const QList<int> &rows) { dragStarted(false, rows); }}, pane);
    m_formatModel = new WABPhoneFormatTableModel(headers,
        {.dragged = [this](const QList<int> &rows) { dragStarted(true, rows); },
         .acceptsDrop = [this] { return m_draggedRowIndex >= 0; },
         .dropped = [this](int row) { dropped(row); }},
        pane);

    m_countryPopUp = new QComboBox(pane);
    m_countryPopUp->addItems(m_countries);
    m_countryPopUp->setCurrentText(m_country);
    m_searchField = new QLineEdit(pane);
    m_searchField->setPlaceholderText(prefString("Search formats for a number"));
    m_searchProgress = new QProgressBar(pane);
    m_searchProgress->setRange(0, 0);
    m_searchProgress->setTextVisible(false);
    m_searchProgress->setMaximumWidth(60);
    m_searchProgress->hide();
    m_availableTable = makeTable(m_availableModel, this, pane);
    m_formatTable = makeTable(m_formatModel, this, pane);
    m_availableTable->setDragDropMode(QAbstractItemView::DragOnly);
    m_formatTable->setItemDelegateForColumn(0, new FilteredFormatDelegate(m_formatTable));
    m_availableTable->setItemDelegate(new OfferedFormatDelegate(
        [this] { addOfferedFormats(selectedRows(m_availableTable)); }, m_availableTable));
    m_addSelectedButton = new QPushButton(QStringLiteral(">>"), pane);
    m_addButton = new QPushButton(QStringLiteral("+"), pane);
    m_removeButton = new QPushButton(QStringLiteral("-"), pane);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(prefString("Offered formats:"), pane));
    left->addWidget(m_countryPopUp);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_searchField, 1);
    searchRow->addWidget(m_searchProgress);
    left->addLayout(searchRow);
    left->addWidget(m_availableTable, 1);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(m_addSelectedButton);
    middle->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(prefString("Your formats, in the order they are tried:"), pane));
    right->addWidget(m_formatTable, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_removeButton);
    buttons->addStretch();
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(pane);
    layout->addLayout(left, 1);
    layout->addLayout(middle);
    layout->addLayout(right, 1);
    m_pane = pane;

    connect(m_countryPopUp, &QComboBox::textActivated, this, &WABPhoneFormatController::chooseCountry);
    filterAsTyped(m_searchField);
    connect(m_searchField, &QLineEdit::returnPressed, this, [this] { search(m_searchField->text()); });
    connect(m_addButton, &QPushButton::clicked, this, [this] {
        m_removeButton->setEnabled(false);
        addFormat();
    });
    connect(m_removeButton, &QPushButton::clicked, this, [this] { removeFormats(selectedRows(m_formatTable)); });
    connect(m_addSelectedButton, &QPushButton::clicked, this, [this] { addOfferedFormats(selectedRows(m_availableTable)); });
    connect(m_availableTable, &QTableView::doubleClicked, this, [this] { addOfferedFormats(selectedRows(m_availableTable)); });
    connect(m_formatModel, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (m_reloading || item->column() != 0)
            return;
        const int row = item->row();
        const QString text = item->text();
        QMetaObject::invokeMethod(this, [this, row, text] { editFormat(row, text); }, Qt::QueuedConnection);
    });
    connect(m_availableTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_addSelectedButton->setEnabled(m_availableTable->selectionModel()->hasSelection()); });
    connect(m_formatTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_removeButton->setEnabled(m_formatTable->selectionModel()->hasSelection()); });
    const bool mustSave = m_mustSave;
    reloadTables();
    m_mustSave = mustSave;
}

namespace {

void registerPhoneFormatController()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABPhoneFormatController"),
                                           [] { return WABPhoneFormatController::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABPhoneFormatController, registerPhoneFormatController)
