#include "WTKColumnFitter.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>

#include <algorithm>

QList<int> WTKFitColumnWidths(const QList<WTKColumnFit> &columns, int available)
{
    QList<int> widths;
    int used = 0;
    for (const WTKColumnFit &column : columns) {
        widths << column.width;
        used += column.width;
    }
    int spare = available - used;
    // The columns that cut their text, each growing by an even share of the
    // room until it shows its text, reaches its most, or the room is gone.
    const auto roomOf = [&](qsizetype i) {
        return std::max(0, std::min(columns[i].wanted, columns[i].maxWidth) - widths[i]);
    };
    while (spare > 0) {
        QList<qsizetype> cut;
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (roomOf(i) > 0)
                cut << i;
        if (cut.isEmpty())
            break;
        const int share = std::max(1, spare / int(cut.size()));
        for (const qsizetype i : cut) {
            const int grown = std::min({share, roomOf(i), spare});
            widths[i] += grown;
            spare -= grown;
            if (spare == 0)
                break;
        }
    }
    // The rest to the last column, as far as it may grow; what it cannot
    // take stays empty.
    if (!columns.isEmpty() && spare > 0)
        widths.last() += std::max(0, std::min(spare, columns.last().maxWidth - widths.last()));
    return widths;
}

WTKColumnFitter::WTKColumnFitter(QTableView *table)
    : QObject(table)
    , m_table(table)
{
    QHeaderView *header = table->horizontalHeader();
    header->setStretchLastSection(false);
    table->viewport()->installEventFilter(this);
    // A width given to a column (a stored one, or one the user drags)
    // becomes its own, and what room is left is shared out again at once,
    // so that nothing moves later under a click. A width the user drags
    // with the mouse the fitter neither adds to nor takes from.
    connect(header, &QHeaderView::sectionResized, this, [this](int column) {
        if (m_fitting)
            return;
        m_granted.remove(column);
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            m_userSized.insert(column);
        scheduleFit();
    });
    connect(header, &QHeaderView::sectionCountChanged, this, &WTKColumnFitter::scheduleFit);
    const auto watchModel = [this] {
        QAbstractItemModel *model = m_table ? m_table->model() : nullptr;
        if (!model)
            return;
        connect(model, &QAbstractItemModel::modelReset, this, &WTKColumnFitter::scheduleFit, Qt::UniqueConnection);
        connect(model, &QAbstractItemModel::rowsInserted, this, &WTKColumnFitter::scheduleFit, Qt::UniqueConnection);
        connect(model, &QAbstractItemModel::layoutChanged, this, &WTKColumnFitter::scheduleFit, Qt::UniqueConnection);
    };
    watchModel();
    // The model a table is given later.
    connect(header, &QHeaderView::sectionCountChanged, this, watchModel);
    scheduleFit();
}

void WTKColumnFitter::setMaximumWidth(int column, int width)
{
    m_maxWidths.insert(column, width);
    scheduleFit();
}

bool WTKColumnFitter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && m_table && watched == m_table->viewport())
        fit();
    return QObject::eventFilter(watched, event);
}

void WTKColumnFitter::scheduleFit()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        fit();
    });
}

void WTKColumnFitter::fit()
{
    if (!m_table || !m_table->model() || m_fitting)
        return;
    QHeaderView *header = m_table->horizontalHeader();
    QList<int> shown;
    QList<WTKColumnFit> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        WTKColumnFit column;
        column.width = std::max(0, header->sectionSize(logical) - m_granted.value(logical));
        // What the rows shown need (public in the item view, protected in
        // the table); a title is the header's to fit.
        const QAbstractItemView *view = m_table.data();
        column.wanted = view->sizeHintForColumn(logical);
        column.maxWidth = m_maxWidths.value(logical, INT_MAX);
        if (header->sectionResizeMode(logical) == QHeaderView::Fixed || m_userSized.contains(logical))
            column.maxWidth = column.width;
        shown << logical;
        columns << column;
    }
    const QList<int> widths = WTKFitColumnWidths(columns, m_table->viewport()->width());
    m_fitting = true;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        m_granted.insert(shown[i], widths[i] - columns[i].width);
        if (header->sectionSize(shown[i]) != widths[i])
            header->resizeSection(shown[i], widths[i]);
    }
    m_fitting = false;
}
