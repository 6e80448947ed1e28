#include "WTKColumnsManagement.h"

#include "WTKCornerPopUpButton.h"
#include "WTKCornerView.h"
#include "WTKListGeometry.h"
#include "WTKListViewProperties.h"
#include "WTKTableHeaderView.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Collation.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCollator>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>

namespace {

const QString kStringsTable = QStringLiteral("WTKStrings");

QString wtkString(const char *key)
{
    return platform::localizedString(QString::fromUtf8(key), kStringsTable);
}

} // namespace

struct WTKColumnsManagement::Private
{
    QAbstractItemView *view = nullptr;
    QHeaderView *(*header)(QAbstractItemView *) = nullptr;
    QString logName;
    Callbacks callbacks;
    bool reorder = false;
    QPointer<QWidget> corner;
    std::unique_ptr<QMenu> menu;
    QString autosaveName;
    bool restoring = false;
    QList<QMetaObject::Connection> saving;

    QHeaderView *headerView() const { return header(view); }
    QList<int> columns() const
    {
        QList<int> all;
        if (QHeaderView *h = headerView())
            for (int visual = 0; visual < h->count(); ++visual)
                all.append(h->logicalIndex(visual));
        return all;
    }
    QString title(int column) const
    {
        const QAbstractItemModel *model = view->model();
        if (!model)
            return {};
        // A column whose header is an image only is listed by its tool tip.
        const QString shown = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        return shown.isEmpty() ? model->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString() : shown;
    }
    QString identifier(int column) const
    {
        const QAbstractItemModel *model = view->model();
        if (!model)
            return {};
        const QVariant id = model->headerData(column, Qt::Horizontal, WTKColumnIdentifierRole);
        return id.isValid() ? id.toString() : title(column);
    }
    bool mayHide(int column) const
    {
        if (!callbacks.columnShouldHide)
            return true;
        return callbacks.columnShouldHide(column).value_or(true);
    }
    void notify(const std::function<void(int)> &callback, int column) const
    {
        if (callback)
            callback(column);
    }
    void reload() const { view->viewport()->update(); }
    // What the user chose in the menu is stored at once.
    void columnsChosen(const WTKColumnsManagement *q) const
    {
        q->saveColumnLayout();
        if (callbacks.columnsChosen)
            callbacks.columnsChosen();
    }
};

WTKColumnsManagement::WTKColumnsManagement(QAbstractItemView *view, QHeaderView *(*header)(QAbstractItemView *),
                                           QString logName)
    : QObject(view)
    , d(std::make_unique<Private>())
{
    d->view = view;
    d->header = header;
    d->logName = std::move(logName);
}

WTKColumnsManagement::~WTKColumnsManagement()
{
    delete d->corner;
}

void WTKColumnsManagement::setCallbacks(Callbacks callbacks)
{
    d->callbacks = std::move(callbacks);
}

void WTKColumnsManagement::activateColumnsManagement(bool on, int headerStyle)
{
    d->reorder = on;
    if (!on)
        return;
    delete d->corner;
    auto *button = new WTKCornerPopUpButton(d->view);
    button->cell().setHeaderStyle(headerStyle);
    button->setToolTip(wtkString("Show/Hide columns"));
    d->menu = std::make_unique<QMenu>();
    connect(d->menu.get(), &QMenu::aboutToShow, this,
            [this] { menuNeedsUpdate(d->menu.get(), QGuiApplication::queryKeyboardModifiers()); });
    button->setMenu(d->menu.get());
    d->corner = button;
    if (auto *header = qobject_cast<WTKTableHeaderView *>(d->headerView()))
        header->setColumnsMenu(d->menu.get());
    button->show();
    layoutCorner();
}

void WTKColumnsManagement::activateNMCorner()
{
    setCornerView(new WTKCornerView);
}

void WTKColumnsManagement::setCornerView(QWidget *corner)
{
    Q_ASSERT(corner);
    if (d->corner != corner)
        delete d->corner;
    // A corner without a menu: the header offers none either.
    d->menu.reset();
    if (auto *header = qobject_cast<WTKTableHeaderView *>(d->headerView()))
        header->setColumnsMenu(nullptr);
    corner->setParent(d->view);
    d->corner = corner;
    d->corner->show();
    layoutCorner();
}

bool WTKColumnsManagement::reorder() const
{
    return d->reorder;
}

QWidget *WTKColumnsManagement::cornerButton() const
{
    return d->corner;
}

QMenu *WTKColumnsManagement::popupMenu() const
{
    return d->menu.get();
}

void WTKColumnsManagement::layoutCorner()
{
    QHeaderView *header = d->headerView();
    if (!d->corner || !header || header->isHidden())
        return;
    // The corner takes the right end of the header band, above the scroller.
    const int side = d->view->verticalScrollBar()->isVisible() ? d->view->verticalScrollBar()->width() : 16;
    QRect band = header->geometry();
    if (band.width() > side + 1 && header->width() == d->view->viewport()->width())
        header->setGeometry(band.x(), band.y(), band.width() - side, band.height());
    band = header->geometry();
    d->corner->setGeometry(band.right() + 1, band.y(), side, band.height());
    d->corner->raise();
}

void WTKColumnsManagement::removeTableColumnFromMenu(int column)
{
    if (QHeaderView *header = d->headerView())
        header->setSectionHidden(column, true);
    d->columnsChosen(this);
}

namespace {

QString columnsKey(const QString &name)
{
    return QStringLiteral("NSTableView Columns ") + name;
}

QString hiddenColumnsKey(const QString &name)
{
    return QStringLiteral("NSTableView Hidden Columns ") + name;
}

} // namespace

void WTKColumnsManagement::setAutosaveName(const QString &name)
{
    for (const QMetaObject::Connection &connection : std::as_const(d->saving))
        disconnect(connection);
    d->saving.clear();
    d->autosaveName = name;
    QHeaderView *header = d->headerView();
    if (name.isEmpty() || !header)
        return;
    restoreColumnLayout();
    d->saving << connect(header, &QHeaderView::sectionMoved, this, [this] { saveColumnLayout(); })
              << connect(header, &QHeaderView::sectionResized, this, [this] { saveColumnLayout(); });
}

QString WTKColumnsManagement::autosaveName() const
{
    return d->autosaveName;
}

void WTKColumnsManagement::saveColumnLayout() const
{
    QHeaderView *header = d->headerView();
    if (d->autosaveName.isEmpty() || d->restoring || !header)
        return;
    QVariantList columns;
    QVariantList hidden;
    for (int column : d->columns()) {
        const QString identifier = d->identifier(column);
        if (header->isSectionHidden(column)) {
            hidden << identifier;
            columns.append(QVariant(QVariantList{identifier, -1}));
        } else {
            columns.append(QVariant(QVariantList{identifier, header->sectionSize(column)}));
        }
    }
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(columns, columnsKey(d->autosaveName));
    defaults.setObject(hidden, hiddenColumnsKey(d->autosaveName));
}

void WTKColumnsManagement::restoreColumnLayout()
{
    QHeaderView *header = d->headerView();
    if (d->autosaveName.isEmpty() || !header)
        return;
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    const QVariantList columns = defaults.arrayForKey(columnsKey(d->autosaveName));
    const QVariantList hidden = defaults.arrayForKey(hiddenColumnsKey(d->autosaveName));
    if (columns.isEmpty())
        return;
    QHash<QString, int> byIdentifier;
    for (int column : d->columns())
        byIdentifier.insert(d->identifier(column), column);
    d->restoring = true;
    int visual = 0;
    for (const QVariant &entry : columns) {
        const QVariantList pair = entry.toList();
        const auto found = byIdentifier.constFind(pair.value(0).toString());
        if (found == byIdentifier.constEnd())
            continue; // a column that no longer exists
        const int column = found.value();
        header->moveSection(header->visualIndex(column), qMin(visual++, header->count() - 1));
        const int width = pair.value(1).toInt();
        if (width > 0)
            header->resizeSection(column, width);
    }
    for (int column : d->columns())
        header->setSectionHidden(column, hidden.contains(d->identifier(column)));
    d->restoring = false;
}

void WTKColumnsManagement::menuNeedsUpdate(QMenu *menu, Qt::KeyboardModifiers modifiers)
{
    QHeaderView *header = d->headerView();
    if (!menu || menu != d->menu.get() || !header)
        return;

    if (d->callbacks.willOpenColumnsManagementMenu) {
        QStringList before;
        for (int column : d->columns())
            before << d->identifier(column);
        if (d->callbacks.willOpenColumnsManagementMenu(menu)) {
            bool added = false;
            for (int column : d->columns()) {
                if (!before.contains(d->identifier(column))) {
                    header->setSectionHidden(column, true);
                    added = true;
                }
            }
            if (added) {
                sizeLastColumnToFit(d->view, header);
                d->reload();
            }
        }
    }

    menu->clear();
    QList<int> columns = d->columns();
    if (!(modifiers & Qt::AltModifier)) {
        QCollator collator = platform::makeCollator();
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(columns.begin(), columns.end(), [this, &collator](int a, int b) {
            return collator.compare(d->title(a), d->title(b)) < 0;
        });
    }

    // The pull-down's own title item, which the menu never shows.
    QAction *titleItem = menu->addAction(QString());
    titleItem->setVisible(false);
    for (int column : std::as_const(columns)) {
        QAction *item = menu->addAction(d->title(column));
        item->setData(column);
        item->setCheckable(true);
        if (d->mayHide(column)) {
            item->setEnabled(true);
            item->setChecked(!header->isSectionHidden(column));
            connect(item, &QAction::triggered, this,
                    [this, item] { _wtkMenuItemActivated(item, QGuiApplication::queryKeyboardModifiers()); });
        } else {
            item->setEnabled(false);
            item->setChecked(true);
            if (header->isSectionHidden(column)) {
                platform::log(QStringLiteral("%1 incoherency detected between isHidden status and %2 delegate result for table column:%3:%4")
                                  .arg(d->logName,
                                       d->logName.contains(QLatin1String("Outline"))
                                           ? QStringLiteral("outlineView:columnShouldHide:")
                                           : QStringLiteral("tableView:columnShouldHide:"),
                                       d->title(column), d->identifier(column)));
            }
        }
    }
    menu->addSeparator();
    QAction *reset = menu->addAction(wtkString("Reset To Default"));
    connect(reset, &QAction::triggered, this, &WTKColumnsManagement::_wtkMenuItemDefaultsActivated);
    QAction *autosize = menu->addAction(wtkString("Auto resize all columns"));
    connect(autosize, &QAction::triggered, this, &WTKColumnsManagement::_wtkMenuItemAutosizeActivated);
}

void WTKColumnsManagement::_wtkMenuItemActivated(QAction *item, Qt::KeyboardModifiers modifiers)
{
    QHeaderView *header = d->headerView();
    if (!item || !header || !item->data().isValid())
        return;
    const int column = item->data().toInt();
    if (column < 0 || column >= header->count())
        return;
    if (header->isSectionHidden(column)) {
        d->notify(d->callbacks.willAddManagedTableColumn, column);
        header->setSectionHidden(column, false);
        if (!(modifiers & Qt::AltModifier))
            header->moveSection(header->visualIndex(column), header->count() - 1);
        d->notify(d->callbacks.didAddManagedTableColumn, column);
        item->setChecked(true);
    } else {
        d->notify(d->callbacks.willRemoveManagedTableColumn, column);
        header->setSectionHidden(column, true);
        d->notify(d->callbacks.didRemoveManagedTableColumn, column);
        item->setChecked(false);
    }
    sizeLastColumnToFit(d->view, header);
    d->reload();
    d->columnsChosen(this);
}

void WTKColumnsManagement::_wtkMenuItemDefaultsActivated()
{
    QHeaderView *header = d->headerView();
    if (!header)
        return;
    const QList<int> all = d->columns();
    // The delegate's defaults (none when it does not answer), plus every
    // column it does not let the user hide.
    const QList<int> defaults = d->callbacks.resetTableColumnsToDefaults
        ? d->callbacks.resetTableColumnsToDefaults(all).value_or(QList<int>())
        : QList<int>();
    for (int column : all) {
        const std::optional<bool> shouldHide =
            d->callbacks.columnShouldHide ? d->callbacks.columnShouldHide(column) : std::nullopt;
        header->setSectionHidden(column, shouldHide.value_or(true));
    }
    for (int column : defaults)
        if (column >= 0 && column < header->count())
            header->setSectionHidden(column, false);
    // A reset never leaves an empty list: with nothing to show, all columns are.
    if (std::none_of(all.cbegin(), all.cend(), [header](int column) { return !header->isSectionHidden(column); }))
        for (int column : all)
            header->setSectionHidden(column, false);
    sizeColumnsToFit(d->view, header);
    d->reload();
    d->columnsChosen(this);
}

void WTKColumnsManagement::_wtkMenuItemAutosizeActivated()
{
    QHeaderView *header = d->headerView();
    if (!header)
        return;
    sizeColumnsToFit(d->view, header);
    // The scrollers follow the new widths now rather than on the view's next
    // deferred layout pass.
    QMetaObject::invokeMethod(d->view, "updateGeometries");
}

void WTKColumnsManagement::sizeColumnsToFit(QAbstractItemView *view, QHeaderView *header)
{
    if (!view || !header)
        return;
    QList<int> widths;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        widths << (header->isSectionHidden(column) ? 0 : qMax(1, header->sectionSize(column)));
    }
    const QList<int> fitted = WTKSizeColumnsToFit(widths, header->viewport()->width());
    for (int visual = 0; visual < header->count(); ++visual) {
        if (fitted[visual] > 0)
            header->resizeSection(header->logicalIndex(visual), fitted[visual]);
    }
}

void WTKColumnsManagement::sizeLastColumnToFit(QAbstractItemView *view, QHeaderView *header)
{
    if (!view || !header)
        return;
    int last = -1, used = 0;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column))
            continue;
        if (last >= 0)
            used += header->sectionSize(last);
        last = column;
    }
    if (last >= 0) {
        const int room = header->viewport()->width() - used;
        if (room > header->minimumSectionSize())
            header->resizeSection(last, room);
    }
}
