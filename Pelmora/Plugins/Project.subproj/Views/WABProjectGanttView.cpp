#include "WABProjectGanttView.h"

#include <QLocale>
#include <QPainter>

WABProjectGanttView::WABProjectGanttView(QWidget *parent)
    : QWidget(parent)
{
}

QPair<QDate, QDate> WABProjectGanttView::range(const QList<Project> &projects, const QDate &today)
{
    QDate left = today;
    QDate right = today.addDays(7);
    for (const Project &project : projects) {
        const QDate start = project.start.isValid() ? project.start : today;
        const QDate end = project.end.isValid() ? project.end : today;
        left = qMin(left, qMin(start, end));
        right = qMax(right, qMax(start, end));
    }
    return {left, right};
}

QRect WABProjectGanttView::blockRect(const Project &project, int row, const QDate &left, const QDate &today)
{
    const QDate start = project.start.isValid() ? project.start : today;
    const QDate end = project.end.isValid() ? project.end : today;
    // The last day counts, and a project that ends before it starts still
    // shows on its first day.
    const qint64 columns = qMax<qint64>(1, start.daysTo(end) + 1);
    return QRect(int(left.daysTo(start)) * kColumnWidth, row * kRowHeight, int(columns) * kColumnWidth, kRowHeight);
}

void WABProjectGanttView::reloadData(const QList<Project> &projects, const QDate &today)
{
    m_projects = projects;
    const auto [left, right] = range(projects, today);
    m_left = left;
    m_days = int(left.daysTo(right)) + 1;
    m_today = int(left.daysTo(today));
    m_blocks.clear();
    int items = 0;
    for (int p = 0; p < projects.size(); ++p) {
        items += projects.at(p).items;
        m_blocks.append(blockRect(projects.at(p), p + items + 1, left, today));
    }
    int height = kRowHeight;
    for (const QRect &block : std::as_const(m_blocks))
        height = qMax(height, block.bottom() + 1);
    resize(m_days * kColumnWidth, qMax(this->height(), height + kRowHeight));
    update();
}

QSize WABProjectGanttView::sizeHint() const
{
    return QSize(qMax(1, m_days) * kColumnWidth, (int(m_blocks.size()) + 2) * kRowHeight);
}

void WABProjectGanttView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const int h = height();
    QColor todayColor(214, 221, 229);
    todayColor.setAlphaF(0.5);
    p.fillRect(QRect(m_today * kColumnWidth, 0, kColumnWidth, h), todayColor);
    const QColor line = QColor::fromRgbF(0.9, 0.9, 0.9);
    p.fillRect(QRect(0, kRowHeight, width(), 1), line);
    const QLocale locale;
    QFont small = font();
    small.setPointSize(9);
    p.setFont(small);
    for (int i = 0; i < m_days; ++i) {
        p.fillRect(QRect(i * kColumnWidth, 0, 1, h), line);
        p.setPen(QColor(60, 60, 60));
        p.drawText(QRect(i * kColumnWidth + 4, 0, kColumnWidth - 8, kRowHeight), Qt::AlignCenter,
                   locale.toString(m_left.addDays(i), QLocale::ShortFormat));
    }
    p.setRenderHint(QPainter::Antialiasing);
    for (int b = 0; b < m_blocks.size(); ++b) {
        const QRectF block = QRectF(m_blocks.at(b)).adjusted(3, 3, -3, -3);
        QLinearGradient fill(block.topLeft(), block.bottomLeft());
        fill.setColorAt(0, QColor(140, 185, 240));
        fill.setColorAt(1, QColor(80, 135, 210));
        p.setPen(QColor(50, 95, 170));
        p.setBrush(fill);
        p.drawRoundedRect(block, 8, 8);
        p.setPen(Qt::white);
        p.drawText(block.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(small).elidedText(m_projects.at(b).title, Qt::ElideRight, int(block.width()) - 16));
    }
}
