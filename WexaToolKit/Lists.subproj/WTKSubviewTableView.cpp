#include "WTKSubviewTableView.h"

#include <QAbstractItemModel>

namespace {

// Out of the table, hidden, for its owner to place or delete.
void takeOut(QWidget *view)
{
    view->hide();
    view->setParent(nullptr);
}

} // namespace

void WTKSubviewCell::draw(QPainter &, const QRectF &frame, QWidget *controlView)
{
    if (!m_subview || !controlView)
        return;
    m_subview->setGeometry(frame.toRect());
    if (m_subview->parentWidget() != controlView) {
        m_subview->setParent(controlView);
        m_subview->show();
    }
    QWidget *candidate = controlView;
    while (candidate) {
        if (auto *table = qobject_cast<WTKSubviewTableView *>(candidate)) {
            table->noteHostedView(m_subview);
            break;
        }
        candidate = candidate->parentWidget();
    }
}

WTKSubviewTableView::WTKSubviewTableView(QWidget *parent)
    : WTKTableView(parent)
{
}

WTKSubviewTableView::~WTKSubviewTableView()
{
    // The cells' views belong to the data source: give them back before
    // the viewport would delete them.
    for (const QPointer<QWidget> &view : std::as_const(m_hostedViews))
        if (view && isAncestorOf(view))
            takeOut(view);
}

void WTKSubviewTableView::reloadData()
{
    removeCellViews();
    viewport()->update();
}

void WTKSubviewTableView::setSortDescriptors(int column, Qt::SortOrder order)
{
    sortByColumn(column, order);
    removeCellViews();
}

void WTKSubviewTableView::noteHostedView(QWidget *view)
{
    if (!view)
        return;
    for (const QPointer<QWidget> &known : m_hostedViews)
        if (known == view)
            return;
    m_hostedViews.append(view);
}

QList<QWidget *> WTKSubviewTableView::hostedViews() const
{
    QList<QWidget *> views;
    for (const QPointer<QWidget> &view : m_hostedViews)
        if (view)
            views.append(view);
    return views;
}

void WTKSubviewTableView::removeCellViews()
{
    // The rows' views are the children of the viewport.
    const QList<QWidget *> children =
        viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        QWidget *view = children.at(i);
        if (!view->isWindow() && !isItemViewEditor(view))
            takeOut(view);
    }
    // A cell may have placed its view elsewhere in the table.
    for (qsizetype i = m_hostedViews.size() - 1; i >= 0; --i) {
        QWidget *view = m_hostedViews.at(i);
        if (view && view->parentWidget() && isAncestorOf(view))
            takeOut(view);
    }
    m_hostedViews.clear();
}

bool WTKSubviewTableView::isItemViewEditor(QWidget *view) const
{
    if (!model())
        return false;
    const QModelIndex index = indexAt(view->geometry().center());
    return index.isValid() && indexWidget(index) == view;
}
