#include "WABProjectCardView.h"

#include "WABProjectArtwork.h"
#include "WABProjectCategories.h"
#include "WABProjectListRules.h"

#include "WABProject.h"
#include "WABProjectLabels.h"

#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

WABProjectCardView::WABProjectCardView(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(false);
}

void WABProjectCardView::setProject(WABProject *project)
{
    m_project = project;
    update();
}

QList<QPair<QString, QString>> WABProjectCardView::rows() const
{
    QList<QPair<QString, QString>> rows;
    if (!m_project)
        return rows;
    const QLocale locale;
    const auto add = [&](const char *label, const QString &value) {
        if (!value.isEmpty())
            rows.append({WABProjectLocalizedString(QString::fromLatin1(label)), value});
    };
    add("Status", WABHumanReadableProjectStatus(m_project->status()));
    if (m_project->dtstart().isValid())
        add("Start date", locale.toString(m_project->dtstart().date(), QLocale::ShortFormat));
    if (m_project->dtend().isValid())
        add("Due date", locale.toString(m_project->dtend().date(), QLocale::ShortFormat));
    add("Before due", WABProjectListRules::beforeDueText(m_project->status(), m_project->beforedue(),
                                                         m_project->dtend().isValid(), m_project->boxIndex()));
    if (m_project->completedDate().isValid())
        add("Completed", locale.toString(m_project->completedDate().date(), QLocale::ShortFormat));
    add("Percent Complete", QStringLiteral("%1 %").arg(qRound(m_project->percentComplete())));
    const WABProjectCategories::Category category
        = WABProjectCategories::categoryForUniqueId(m_project->primaryCategoryId());
    if (!category.isNone)
        add("Category", category.name);
    add("Location", m_project->location());
    add("Url", m_project->url());
    return rows;
}

void WABProjectCardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(248, 248, 248));
    const int band = 64;
    QLinearGradient gradient(0, 0, 0, band);
    gradient.setColorAt(0, QColor(255, 255, 255));
    gradient.setColorAt(1, QColor(222, 226, 232));
    p.fillRect(QRect(0, 0, width(), band), gradient);
    p.setPen(QColor(170, 175, 185));
    p.drawLine(0, band, width(), band);
    if (!m_project) {
        p.setPen(QColor(140, 140, 140));
        p.drawText(rect(), Qt::AlignCenter, WABProjectLocalizedString(QStringLiteral("No Title")));
        return;
    }
    // Category swatch and title.
    const WABProjectCategories::Category category
        = WABProjectCategories::categoryForUniqueId(m_project->primaryCategoryId());
    int x = 14;
    if (!category.isNone && category.color.isValid()) {
        p.setPen(category.color.darker(140));
        p.setBrush(category.color);
        p.drawEllipse(QRectF(x, band / 2 - 6, 12, 12));
        x += 20;
    }
    QFont title = font();
    title.setPointSize(15);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(30, 30, 30));
    const QString summary = m_project->summary().isEmpty() ? WABProjectLocalizedString(QStringLiteral("No Title"))
                                                           : m_project->summary();
    p.drawText(QRect(x, 6, width() - x - 90, band - 12), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(title).elidedText(summary, Qt::ElideRight, width() - x - 90));
    // Priority stars at the right of the band.
    for (int i = 0; i < 5; ++i) {
        const QPointF c(width() - 76 + i * 14, band / 2);
        p.fillPath(WABProjectArtwork::starPath(c, 2.6, 6.0),
                   i < m_project->priority() ? QColor(230, 160, 20) : QColor(205, 205, 205));
    }
    const QString overdue = WABProjectListRules::overdueImageName(m_project->status(), m_project->dtend(),
                                                                  m_project->boxIndex(), QDateTime::currentDateTime());
    if (!overdue.isEmpty())
        p.drawPixmap(width() - 100, band / 2 - 8, WABProjectArtwork::pixmap(overdue, 16));

    // Rows: label right-aligned in grey, value in black.
    QFont small = font();
    small.setPointSize(10);
    int y = band + 14;
    const int labelWidth = 120;
    for (const auto &[label, value] : rows()) {
        p.setFont(small);
        p.setPen(QColor(120, 120, 120));
        p.drawText(QRect(8, y, labelWidth, 18), Qt::AlignRight | Qt::AlignVCenter, label);
        p.setPen(QColor(20, 20, 20));
        p.drawText(QRect(labelWidth + 16, y, width() - labelWidth - 24, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(small).elidedText(value, Qt::ElideRight, width() - labelWidth - 24));
        if (label == WABProjectLocalizedString(QStringLiteral("Percent Complete"))) {
            const QRectF bar(labelWidth + 70, y + 5, qMax(40, width() - labelWidth - 100), 8);
            p.setPen(QColor(150, 150, 150));
            p.setBrush(Qt::white);
            p.drawRoundedRect(bar, 4, 4);
            QRectF filled = bar;
            filled.setWidth(bar.width() * qBound(0.0, m_project->percentComplete(), 100.0) / 100.0);
            p.setBrush(QColor(90, 150, 220));
            p.drawRoundedRect(filled, 4, 4);
        }
        y += 22;
    }
    if (!m_project->note().isEmpty()) {
        y += 6;
        p.setPen(QColor(200, 200, 200));
        p.drawLine(12, y, width() - 12, y);
        p.setPen(QColor(40, 40, 40));
        p.setFont(small);
        p.drawText(QRect(16, y + 8, width() - 32, height() - y - 16), Qt::TextWordWrap, m_project->note());
    }
}
