#include "WABProjectCardView.h"

#include "WABProjectArtwork.h"
#include "WABCalendarTransformerBridge.h"
#include "WABProjectCategories.h"
#include "WABProjectListRules.h"

#include "WABProject.h"
#include "WABProjectCustomField.h"
#include "WABProjectProcess.h"
#include "WABProjectValueTransformers.h"
#include "platform/ui/ValueTransformer.h"
#include "WABProjectLabels.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

WABProjectCardView::WABProjectCardView(QWidget *parent)
    : QWidget(parent)
{
    // The priority row names the level through the calendar data's transformer.
    WABRegisterCalendarTransformers();
    setAutoFillBackground(false);
}

void WABProjectCardView::setProject(WABProject *project)
{
    m_project = project;
    // The rows shown decide the smallest size.
    updateGeometry();
    updateAccessibleName();
    update();
}

void WABProjectCardView::setChangeable(bool changeable)
{
    m_changeable = changeable;
    updateGeometry();
    updateAccessibleName();
    update();
}

void WABProjectCardView::updateAccessibleName()
{
    // The card is painted: a screen reader reads its title and rows from here.
    QStringList lines;
    if (m_project) {
        lines << (m_project->summary().isEmpty() ? WABProjectLocalizedString(QStringLiteral("Project Title"))
                                                 : m_project->summary());
        for (const auto &[label, value] : rows())
            lines << QStringLiteral("%1: %2").arg(label, value);
    }
    setAccessibleName(lines.join(QStringLiteral(". ")));
}

namespace {

constexpr int kBand = 64;
constexpr int kRowTop = kBand + 14;
constexpr int kCardRowHeight = 22;
constexpr int kLabelWidth = 120;

qreal starCentre(int index, int width)
{
    return width - 76 + index * 14;
}

} // namespace

QSize WABProjectCardView::minimumCardSize(int rows, bool hasNote)
{
    // The label column, the value column's room for a short value and the
    // percent bar; the band's title keeps about 120 beside the stars.
    const int width = qMax(kLabelWidth + 16 + 164, 14 + 120 + kBandRightRoom);
    const int notes = 6 + 8 + (hasNote ? 3 : 1) * 16;
    return QSize(width, kRowTop + rows * kCardRowHeight + notes + 8);
}

QSize WABProjectCardView::minimumSizeHint() const
{
    return minimumCardSize(int(rows().size()), m_project && !m_project->note().isEmpty());
}

int WABProjectCardView::priorityAt(qreal x, int width)
{
    for (int i = 0; i < 5; ++i) {
        if (qAbs(x - starCentre(i, width)) <= 7)
            return i + 1;
    }
    return -1;
}

QRect WABProjectCardView::starsRect() const
{
    return QRect(int(starCentre(0, width())) - 7, kBand / 2 - 8, 5 * 14, 16);
}

QRect WABProjectCardView::valueRect(const char *labelKey) const
{
    const QString label = WABProjectLocalizedString(QString::fromUtf8(labelKey));
    const QList<QPair<QString, QString>> shown = rows();
    for (int i = 0; i < shown.size(); ++i) {
        if (shown[i].first == label) {
            const QFontMetrics metrics(font());
            const int width = qMin(metrics.horizontalAdvance(shown[i].second) + 24, this->width() - kLabelWidth - 24);
            return QRect(kLabelWidth + 16, kRowTop + i * kCardRowHeight, width, 18);
        }
    }
    return {};
}

void WABProjectCardView::mousePressEvent(QMouseEvent *event)
{
    if (!m_changeable || !m_project || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    if (starsRect().contains(at)) {
        // The top star of the priority clicked again clears it.
        const int star = priorityAt(at.x(), width());
        if (star > 0)
            Q_EMIT priorityClicked(star == m_project->priority() ? 0 : star);
    } else if (const QRect status = valueRect("Status"); status.contains(at)) {
        Q_EMIT statusClicked(mapToGlobal(status.bottomLeft()));
    } else if (const QRect category = valueRect("Category"); category.contains(at)) {
        Q_EMIT categoryClicked(mapToGlobal(category.bottomLeft()));
    }
    event->accept();
}

QList<QPair<QString, QString>> WABProjectCardView::rows() const
{
    QList<QPair<QString, QString>> rows;
    if (!m_project)
        return rows;
    const QLocale locale;
    const auto add = [&](const char *label, const QString &value) {
        if (!value.isEmpty())
            rows.append({WABProjectLocalizedString(QString::fromUtf8(label)), value});
    };
    add("Modification date",
        WABProjectRelativeDateValueTransformer().transformedValue(m_project->dtstamp()).toString());
    add("Process", WABProjectProcessValueTransformer()
                       .transformedValue(QVariant::fromValue<QObject *>(m_project->process()))
                       .toString());
    if (const auto priority = platform::ValueTransformer::valueTransformerForName(
            QStringLiteral("WBRKPriorityValueTransformer")))
        add("Priority", priority->transformedValue(m_project->priority()).toString());
    add("Status", WABHumanReadableProjectStatus(m_project->status()));
    if (m_project->dtstart().isValid())
        add("Start date", locale.toString(m_project->dtstart().date(), QLocale::ShortFormat));
    if (m_project->dtend().isValid())
        add("Due date", locale.toString(m_project->dtend().date(), QLocale::ShortFormat));
    // The time left as the project tells it ("Project due in 3 days",
    // "Project overdue since 2 days"); nothing when it is not running late
    // or early, or is delayed, on hold, completed or cancelled.
    add("Before due", m_project->overduedescription(now()));
    if (m_project->completedDate().isValid())
        add("Completed", locale.toString(m_project->completedDate().date(), QLocale::ShortFormat));
    add("Percent Complete", QStringLiteral("%1 %").arg(qRound(m_project->percentComplete())));
    const WABProjectCategories::Category category
        = WABProjectCategories::categoryForUniqueId(m_project->primaryCategoryId());
    // A card that may change its category shows it even when it has none.
    if (!category.isNone)
        add("Category", category.name);
    else if (m_changeable)
        add("Category", WABProjectCategories::noneCategoryName());
    // Without a place the row shows its grey placeholder, as the title and
    // the comments do.
    add("Location", m_project->location().isEmpty() ? WABProjectLocalizedString(QStringLiteral("Location"))
                                                    : m_project->location());
    // A project without a link says so.
    add("Url", m_project->url().isEmpty() ? WABProjectLocalizedString(QStringLiteral("no url")) : m_project->url());
    // The custom fields follow, each under its own label.
    for (const WABProjectCustomField *field : m_project->customFields())
        if (field && !field->label().isEmpty() && !field->value().isEmpty())
            rows.append({field->label(), field->value()});
    return rows;
}

void WABProjectCardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(248, 248, 248));
    const int band = kBand;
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
    // The project's picture leads the band.
    if (const QImage picture = m_project->image(); !picture.isNull()) {
        const QRect frame(x, (band - 48) / 2, 48, 48);
        p.drawImage(frame, picture.scaled(frame.size() * devicePixelRatioF(), Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation));
        x += 56;
    }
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
    // Without a title the row shows its grey placeholder.
    const bool untitled = m_project->summary().isEmpty();
    p.setPen(untitled ? QColor(150, 150, 150) : QColor(30, 30, 30));
    const QString summary = untitled ? WABProjectLocalizedString(QStringLiteral("Project Title")) : m_project->summary();
    // Cut before the overdue mark and the stars.
    const int titleWidth = qMax(0, width() - x - kBandRightRoom);
    p.drawText(QRect(x, 6, titleWidth, band - 12), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(title).elidedText(summary, Qt::ElideRight, titleWidth));
    // Priority stars at the right of the band.
    for (int i = 0; i < 5; ++i) {
        const QPointF c(starCentre(i, width()), band / 2);
        p.fillPath(WABProjectArtwork::starPath(c, 2.6, 6.0),
                   i < m_project->priority() ? QColor(230, 160, 20) : QColor(205, 205, 205));
    }
    const QString overdue = WABProjectListRules::overdueImageName(m_project->status(), m_project->dtend(),
                                                                  m_project->boxIndex(), now());
    if (!overdue.isEmpty())
        p.drawPixmap(width() - 100, band / 2 - 8, WABProjectArtwork::pixmap(overdue, 16));

    // Rows: label right-aligned in grey, value in black.
    QFont small = font();
    small.setPointSize(10);
    int y = kRowTop;
    const int labelWidth = kLabelWidth;
    const QString statusLabel = WABProjectLocalizedString(QStringLiteral("Status"));
    const QString categoryLabel = WABProjectLocalizedString(QStringLiteral("Category"));
    for (const auto &[label, value] : rows()) {
        p.setFont(small);
        p.setPen(QColor(120, 120, 120));
        p.drawText(QRect(8, y, labelWidth, 18), Qt::AlignRight | Qt::AlignVCenter, label);
        // The missing link's text is a grey placeholder.
        const bool placeholder
            = (label == WABProjectLocalizedString(QStringLiteral("Url")) && m_project->url().isEmpty())
            || (label == WABProjectLocalizedString(QStringLiteral("Location")) && m_project->location().isEmpty());
        p.setPen(placeholder ? QColor(150, 150, 150) : QColor(20, 20, 20));
        const QString shown = QFontMetrics(small).elidedText(value, Qt::ElideRight, width() - labelWidth - 40);
        p.drawText(QRect(labelWidth + 16, y, width() - labelWidth - 24, 18), Qt::AlignLeft | Qt::AlignVCenter, shown);
        // A value that opens a menu carries the pop-up mark after it.
        if (m_changeable && (label == statusLabel || label == categoryLabel)) {
            const qreal x = labelWidth + 16 + QFontMetricsF(small).horizontalAdvance(shown) + 6;
            QPainterPath mark;
            mark.moveTo(x, y + 7);
            mark.lineTo(x + 7, y + 7);
            mark.lineTo(x + 3.5, y + 11.5);
            mark.closeSubpath();
            p.fillPath(mark, QColor(90, 90, 90));
        }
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
    // The comments, or their grey placeholder.
    y += 6;
    p.setPen(QColor(200, 200, 200));
    p.drawLine(12, y, width() - 12, y);
    p.setFont(small);
    const bool noNote = m_project->note().isEmpty();
    p.setPen(noNote ? QColor(150, 150, 150) : QColor(40, 40, 40));
    p.drawText(QRect(16, y + 8, width() - 32, height() - y - 16), Qt::TextWordWrap,
               noNote ? WABProjectLocalizedString(QStringLiteral("Comments")) : m_project->note());
}
