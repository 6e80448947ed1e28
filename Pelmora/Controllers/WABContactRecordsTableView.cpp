#include "WABContactRecordsTableView_p.h"

#include "WABContactRecordsTab.h"
#include "WTKColumnsManagement.h"
#include "WTKListSupport.h"
#include "WTKTableHeaderView.h"

#include "platform/ui/ResponderChain.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

WABContactRecordsTableView::WABContactRecordsTableView(WABContactRecordsTab *tab, QWidget *parent)
    : QTableView(parent)
    , m_tab(tab)
{
    // The toolkit's header offers the column menu on a right click and a
    // Control-click, as the corner button does.
    setHorizontalHeader(new WTKTableHeaderView(this));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void WABContactRecordsTableView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    QPainter painter(viewport());
    WTKPaintVerticalSeparators(painter, *horizontalHeader(), viewport()->height());
}

void WABContactRecordsTableView::manageColumns()
{
    m_columns = new WTKColumnsManagement(
        this, [](QAbstractItemView *view) { return static_cast<QTableView *>(view)->horizontalHeader(); },
        QStringLiteral("-[WABContactRecordsTab menuNeedsUpdate:]"));
    WTKColumnsManagement::Callbacks callbacks;
    callbacks.columnShouldHide = [this](int column) -> std::optional<bool> {
        return m_tab->columnMayHide(m_tab->columnIdentifierAt(column));
    };
    callbacks.resetTableColumnsToDefaults = [this](const QList<int> &all) -> std::optional<QList<int>> {
        QStringList identifiers;
        for (int column : all)
            identifiers << m_tab->columnIdentifierAt(column);
        QList<int> shown;
        for (const QString &identifier : m_tab->defaultColumnsFrom(identifiers))
            shown << int(all.value(identifiers.indexOf(identifier), -1));
        return shown;
    };
    m_columns->setCallbacks(std::move(callbacks));
    m_columns->activateColumnsManagement(true, 1);
}

int WABContactRecordsTableView::exportedCategoryType() const
{
    return m_tab->recordsCategoryType();
}

void WABContactRecordsTableView::print(QObject *)
{
    m_tab->print();
}

void WABContactRecordsTableView::delete_(QObject *)
{
    m_tab->removeSelected();
}

void WABContactRecordsTableView::export_(QObject *)
{
    m_tab->exportSelected();
}

void WABContactRecordsTableView::exportAll(QObject *)
{
    m_tab->exportAll();
}

void WABContactRecordsTableView::markTaskWithLabelActivated(QObject *sender)
{
    m_tab->markSelectedWithCategoryOfItem(sender);
}

void WABContactRecordsTableView::markEventWithLabelActivated(QObject *sender)
{
    m_tab->markSelectedWithCategoryOfItem(sender);
}

bool WABContactRecordsTableView::validateMenuItem(QAction *item)
{
    m_tab->validateLabelItem(item);
    return m_tab->validateMenuCommand(platform::ResponderChain::selectorOfAction(item));
}

bool WABContactRecordsTableView::answersCommand(const QByteArray &selector) const
{
    return m_tab->answersMenuCommand(selector);
}

void WABContactRecordsTableView::startDrag(Qt::DropActions)
{
    // The rows' writer (the tab's) refuses a drag begun in a cell that keeps
    // its clicks.
    std::unique_ptr<QMimeData> data(model()->mimeData(selectionModel()->selectedRows()));
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data.release());
    drag->exec(Qt::CopyAction);
}

void WABContactRecordsTableView::dropEvent(QDropEvent *event)
{
    if (!m_tab->validateDrop(event->mimeData(), event->source())) {
        event->ignore();
        return;
    }
    m_tab->acceptDrop(event->mimeData());
    acceptAsCopy(event);
}

void WABContactRecordsTableView::acceptAsCopy(QDropEvent *event)
{
    // A drop only adds the shown contacts to the records: the records stay
    // where they came from, whatever the source proposed.
    if (event->possibleActions() & Qt::CopyAction) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
}

void WABContactRecordsTableView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        m_tab->removeSelected();
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_tab->completeSelected();
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

void WABContactRecordsTableView::mousePressEvent(QMouseEvent *event)
{
    m_pressedColumn = columnAt(int(event->position().x()));
    QTableView::mousePressEvent(event);
}

void WABContactRecordsTableView::updateGeometries()
{
    QTableView::updateGeometries();
    if (m_columns)
        m_columns->layoutCorner();
}

void WABContactRecordsTableView::answerDrag(QDragMoveEvent *event)
{
    if (m_tab->validateDrop(event->mimeData(), event->source()))
        acceptAsCopy(event);
    else
        event->ignore();
}
