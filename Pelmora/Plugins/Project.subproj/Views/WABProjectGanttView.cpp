#include "WABProjectGanttView.h"

#include "WABProjectGanttBlock.h"
#include "WABProjectGanttDataSource.h"
#include "WABProjectGanttGeometry.h"

#include "WFKColorAdditions.h"
#include "WFKDateFormatter.h"
#include "platform/foundation/Log.h"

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
    platform::log(QStringLiteral("--- reloadData ---"));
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
    // The program's short date format, as every other date of the list shows.
    const WFKDateFormatter *format = WFKDateFormatter::noTimeAndShortDateFormatter();
    for (int day = 0; day < qMax(1, m_nbDays); ++day)
        m_cachedDays.append(format->stringFromDate(m_left.addDays(day).startOfDay()));
    for (int p = 0; p < m_nbProjects; ++p) {
        auto *block = new WABProjectGanttBlock(this);
        block->setTag(p);
        block->setText(titles.at(p));
        block->setToolTip(titles.at(p));
        const QRect frame = shown.blocks.at(p);
        block->setStartComponents(projects.at(p).start.isValid() ? projects.at(p).start : today);
        block->setDurationInDays(shown.durations.at(p));
        block->setGeometry(frame);
        block->show();
    }
    // Exactly as wide as its days, also in a wider area; as high as its rows
    // and one more, or the area.
    setMinimumSize(shown.size() + QSize(0, kRowHeight));
    setMaximumWidth(shown.size().width());
    auto *area = parentWidget() ? qobject_cast<QScrollArea *>(parentWidget()->parentWidget()) : nullptr;
    if (area && area->widget() == this) {
        // Lays the view out again at its new minimum size at once.
        area->setWidgetResizable(area->widgetResizable());
        area->horizontalScrollBar()->setValue(shown.scrollX);
    } else {
        resize(minimumWidth(), qMax(height(), minimumHeight()));
    }
    update();
}

void WABProjectGanttView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int h = height();
    p.fillRect(rect(), Qt::white);
    // Today's column in the list panes' blue, half transparent.
    QColor tint = WFKColorAdditions::mailLikeBackgroundColor();
    tint.setAlphaF(0.5);
    p.fillRect(columnRect(m_todayIndex, h), tint);
    const QColor line = QColor::fromRgbF(0.9, 0.9, 0.9);
    p.fillRect(QRect(0, kRowHeight, width(), 1), line);
    // Each day's left line, then its label in the plain text look at the
    // column's top left.
    p.setFont(font());
    p.setPen(Qt::black);
    for (int day = 0; day < m_nbDays; ++day) {
        const QRect column = columnRect(day, h);
        p.fillRect(QRect(column.left(), 0, 1, h), line);
        p.drawText(column, Qt::AlignLeft | Qt::AlignTop, m_cachedDays.value(day));
    }
}
