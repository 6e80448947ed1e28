#include "WTKSubviewTableView.h"

#include <QAbstractItemModel>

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
    // The views belong to the data source: give them back before the
    // viewport would delete them.
    removeCellViews();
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
    for (qsizetype i = m_hostedViews.size() - 1; i >= 0; --i) {
        QWidget *view = m_hostedViews.at(i);
        if (view && view->parentWidget() && isAncestorOf(view)) {
            view->hide();
            view->setParent(nullptr);
        }
    }
    m_hostedViews.clear();
}
