#include "WTKRecordPicker.h"

#include "WTKColumnFitter.h"
#include "WTKHUDSearchField.h"
#include "WTKScroller.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/ui/ArrangedObjectsModel.h"
#include "platform/ui/ArrayController.h"
#include "platform/ui/PasteboardTypes.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The arranged records as a read-only table whose rows drag out.
class PickerModel : public platform::ArrangedObjectsModel
{
public:
    PickerModel(const WTKRecordPicker *picker, platform::ArrayController *controller, const QStringList &keys,
                const QStringList &titles, const QStringList &types)
        : platform::ArrangedObjectsModel(controller, keys, nullptr)
        , m_picker(picker)
        , m_titles(titles)
        , m_types(types)
    {
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled : Qt::NoItemFlags;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_titles.size())
            return m_titles.at(section);
        return platform::ArrangedObjectsModel::headerData(section, orientation, role);
    }
    QStringList mimeTypes() const override { return m_types; }
    QMimeData *mimeData(const QModelIndexList &indexes) const override
    {
        QList<int> rows;
        for (const QModelIndex &index : indexes)
            rows.append(index.row());
        return m_picker->mimeDataForRows(rows);
    }
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::LinkAction; }

private:
    const WTKRecordPicker *m_picker;
    QStringList m_titles;
    QStringList m_types;
};

QByteArray jsonList(const QStringList &values)
{
    return QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact);
}

} // namespace

struct WTKRecordPicker::Views
{
    QPointer<QWidget> view;
    QLineEdit *search = nullptr;
    QTableView *table = nullptr;
    PickerModel *model = nullptr;
};

WTKRecordPicker::WTKRecordPicker(const WTKRecordPickerSetup &setup, QObject *parent)
    : QObject(parent)
    , m_setup(setup)
    , m_controller(new platform::ArrayController(this))
    , m_views(new Views)
{
    if (!setup.sortKey.isEmpty())
        m_controller->setSortDescriptors({platform::SortDescriptor(setup.sortKey, setup.ascending,
                                                                   platform::SortDescriptor::LocalizedStandard)});
    m_controller->setAvoidsEmptySelection(false);
    QStringList types;
    for (const QString &type : setup.uidTypes + setup.uriTypes)
        types.append(platform::mimeTypeForPasteboardType(type));
    m_views->model = new PickerModel(this, m_controller, setup.columnKeyPaths, setup.columnTitles, types);
    m_views->model->setParent(this);
}

WTKRecordPicker::~WTKRecordPicker()
{
    delete m_views->view;
    delete m_views;
}

QWidget *WTKRecordPicker::view() const
{
    if (m_views->view)
        return m_views->view;
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    // The panel's black search field: its cancel mark clears the text.
    auto *search = new WTKHUDSearchField(view);
    search->setFixedHeight(21);
    search->setPlaceholderText(tr("Search"));
    m_views->search = search;
    layout->addWidget(m_views->search);
    m_views->table = new QTableView(view);
    m_views->table->setObjectName(m_setup.listKey);
    m_views->table->setModel(m_views->model);
    m_views->table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_views->table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_views->table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_views->table->setDragEnabled(true);
    m_views->table->setDragDropMode(QAbstractItemView::DragOnly);
    m_views->table->setShowGrid(false);
    m_views->table->verticalHeader()->hide();
    // The room goes to the titles the columns cut, then to the last column.
    new WTKColumnFitter(m_views->table);
    m_views->table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_views->table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The picker lives in a HUD panel: its list scrolls with the HUD skin.
    auto *scroller = new WTKScroller;
    scroller->setScrollStyle(WTKScrollStyleHUD);
    m_views->table->setVerticalScrollBar(scroller);
    m_views->model->followSelection(m_views->table->selectionModel());
    layout->addWidget(m_views->table);
    connect(m_views->search, &QLineEdit::textChanged, this, &WTKRecordPicker::search);
    connect(m_views->table, &QAbstractItemView::doubleClicked, this, &WTKRecordPicker::activateRow);
    m_views->view = view;
    return view;
}

void WTKRecordPicker::activateRow(const QModelIndex &index)
{
    if (!index.isValid() || index.row() >= m_controller->count())
        return;
    if (QObject *record = m_controller->arrangedObjectAt(index.row()).value<QObject *>())
        Q_EMIT recordActivated(record);
}

QTableView *WTKRecordPicker::tableView() const
{
    view();
    return m_views->table;
}

QLineEdit *WTKRecordPicker::searchField() const
{
    view();
    return m_views->search;
}

platform::ArrangedObjectsModel *WTKRecordPicker::model() const
{
    return m_views->model;
}

void WTKRecordPicker::search(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || m_setup.searchKeyPath.isEmpty()) {
        m_controller->setFilterPredicate(platform::Predicate());
        return;
    }
    // The text is an argument of the predicate, never part of its format.
    m_controller->setFilterPredicate(platform::Predicate::predicateWithFormat(
        m_setup.searchKeyPath + QStringLiteral(" CONTAINS[cd] %@"), {trimmed}));
}

QMimeData *WTKRecordPicker::mimeDataForRows(const QList<int> &rows) const
{
    QList<int> ordered = rows;
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    QStringList uids, uris;
    for (int row : ordered) {
        if (row < 0 || row >= m_controller->count())
            continue;
        const QVariant record = m_controller->arrangedObjectAt(row);
        uids.append(platform::valueForKey(record, QStringLiteral("uniqueId")).toString());
        auto *object = qobject_cast<platform::ManagedObject *>(record.value<QObject *>());
        uris.append(object ? object->objectID().URIRepresentation().toString() : QString());
    }
    if (uids.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    for (const QString &type : m_setup.uidTypes)
        data->setData(platform::mimeTypeForPasteboardType(type), jsonList(uids));
    for (const QString &type : m_setup.uriTypes)
        data->setData(platform::mimeTypeForPasteboardType(type), jsonList(uris));
    return data;
}
