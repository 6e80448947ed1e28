#include "WABProjectGanttView.h"

#include "WABProjectGanttBlock.h"
#include "WABProjectGanttDataSource.h"
#include "WABProjectGanttGeometry.h"

#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

using namespace WABProjectGanttGeometry;

WABProjectGanttView::WABProjectGanttView(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(false);
}

WABProjectGanttView::~WABProjectGanttView() = default;

QList<WABProjectGanttBlock *> WABProjectGanttView::blocks() const
{
    return findChildren<WABProjectGanttBlock *>(Qt::FindDirectChildrenOnly);
}

void WABProjectGanttView::reloadData(const QDate &today)
{
    qDeleteAll(blocks());
    m_nbProjects = m_dataSource ? qMax(0, m_dataSource->numberOfProjectsForGanttView(this)) : 0;
    QList<Project> projects;
    QStringList titles;
    for (int p = 0; p < m_nbProjects; ++p) {
        Project project;
        project.items = m_dataSource->numberOfItemsForProjectIndex(p, this);
        project.start = m_dataSource->startComponentsForProjectIndex(p, this);
        project.end = m_dataSource->endComponentsForProjectIndex(p, this);
        projects.append(project);
        titles.append(m_dataSource->projectTitleForProjectIndex(p, this));
    }
    const Layout shown = WABProjectGanttGeometry::layout(projects, today);
    m_left = shown.left;
    m_nbDays = shown.days;
    m_right = m_left.addDays(m_nbDays);
    m_todayIndex = shown.todayIndex;
    m_cachedDays.clear();
    const QLocale locale;
    for (int day = 0; day < m_nbDays; ++day)
        m_cachedDays.append(locale.toString(m_left.addDays(day), QLocale::ShortFormat));
    for (int p = 0; p < m_nbProjects; ++p) {
        auto *block = new WABProjectGanttBlock(this);
        block->setTag(p);
        block->setText(titles.at(p));
        block->setToolTip(titles.at(p));
        const QRect frame = shown.blocks.at(p);
        block->setStartComponents(projects.at(p).start.isValid() ? projects.at(p).start : today);
        block->setDurationInDays(frame.width() / kColumnWidth);
        block->setGeometry(frame);
        block->show();
    }
    // As wide as its days; as high as its rows and one more, or the area.
    setMinimumSize(shown.size() + QSize(0, kRowHeight));
    auto *area = parentWidget() ? qobject_cast<QScrollArea *>(parentWidget()->parentWidget()) : nullptr;
    if (area && area->widget() == this) {
        // Lays the view out again at its new minimum size at once.
        area->setWidgetResizable(area->widgetResizable());
        area->horizontalScrollBar()->setValue(shown.scrollX);
    } else {
        resize(qMax(width(), minimumWidth()), qMax(height(), minimumHeight()));
    }
    update();
}

void WABProjectGanttView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int h = height();
    p.fillRect(rect(), Qt::white);
    // Today's column in the list panes' blue, half transparent.
    p.fillRect(columnRect(m_todayIndex, h), QColor::fromRgbF(214 / 255.0, 221 / 255.0, 229 / 255.0, 0.5));
    const QColor line = QColor::fromRgbF(0.9, 0.9, 0.9);
    p.fillRect(QRect(0, kRowHeight, width(), 1), line);
    QFont small = font();
    small.setPointSizeF(qMax(7.0, small.pointSizeF() - 1));
    p.setFont(small);
    p.setPen(QColor(60, 60, 60));
    for (int day = 0; day < m_nbDays; ++day) {
        const QRect column = columnRect(day, h);
        p.fillRect(QRect(column.left(), 0, 1, h), line);
        p.drawText(QRect(column.left() + 4, 0, column.width() - 8, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   m_cachedDays.value(day));
    }
}
