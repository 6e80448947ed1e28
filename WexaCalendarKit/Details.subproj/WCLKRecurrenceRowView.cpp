#include "WCLKRecurrenceRowView.h"

#include "WCLKStrings.h"
#include "WTKDetailRowSupport.h"

#include "WBRKCalendarLabels.h"

#include <QToolButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>

using namespace WTKDetailRows;

namespace {

constexpr int kLine = 22;

} // namespace

WCLKRecurrenceRowView::WCLKRecurrenceRowView(const QRect &frame, qreal leftWidth, QWidget *parent)
    : WTKRowView(QRect(frame.x(), frame.y(), frame.width(), kLine + 4), leftWidth, false, parent)
{
    const int x = int(leftWidth + leftGapWidth());
    auto *label = makeRowLabel(this, leftControlColor());
    label->setText(WCLKLocalized("Repeat"));
    label->setGeometry(0, 4, int(leftWidth), 17);
    setLeftControl(label);
    const QFont font = detailsFont();
    // Each control keeps its x and width; its line is chosen by updateVisibility.
    const auto place = [&](QWidget *w, int line, int dx, int width) {
        w->setFont(font);
        w->setGeometry(x + dx, 2, width, kLine - 2);
        w->setProperty("recurrenceLine", line);
    };

    m_frequency = new QComboBox(this);
    for (const char *name : {"None", "Daily", "Weekly", "Monthly", "Yearly"})
        m_frequency->addItem(WCLKLocalized(name));
    place(m_frequency, 0, 0, 80);
    m_every = new QLabel(WCLKLocalized("every"), this);
    place(m_every, 0, 84, 34);
    m_interval = new QSpinBox(this);
    m_interval->setRange(1, 999);
    place(m_interval, 0, 118, 50);
    for (int day = 1; day <= 7; ++day) {
        auto *box = new QToolButton(this);
        box->setCheckable(true);
        // The table's weekdays run from Sunday (1).
        const QString name = WBRKLocalizedDay(day % 7 + 1);
        box->setText(name.left(2));
        box->setToolTip(name);
        place(box, 1, (day - 1) * 24, 23);
        m_weekdays.append(box);
        connect(box, &QToolButton::toggled, this, &WCLKRecurrenceRowView::userChanged);
    }
    m_onDay = new QLabel(WCLKLocalized("on day"), this);
    place(m_onDay, 2, 0, 50);
    m_monthDay = new QSpinBox(this);
    m_monthDay->setRange(0, 31);
    m_monthDay->setSpecialValueText(WCLKLocalized("start day"));
    place(m_monthDay, 2, 52, 70);
    m_end = new QComboBox(this);
    m_end->addItems({WCLKLocalized("Never ends"), WCLKLocalized("Ends after"), WCLKLocalized("Ends on")});
    place(m_end, 3, 0, 84);
    m_count = new QSpinBox(this);
    m_count->setRange(1, 9999);
    m_count->setSuffix(WCLKLocalized(" times"));
    place(m_count, 3, 88, 80);
    m_until = new QDateEdit(QDate::currentDate(), this);
    m_until->setCalendarPopup(true);
    place(m_until, 3, 88, 90);
    setRightControl(m_frequency);

    connect(m_frequency, &QComboBox::currentIndexChanged, this, &WCLKRecurrenceRowView::userChanged);
    connect(m_interval, &QSpinBox::valueChanged, this, &WCLKRecurrenceRowView::userChanged);
    connect(m_monthDay, &QSpinBox::valueChanged, this, &WCLKRecurrenceRowView::userChanged);
    connect(m_end, &QComboBox::currentIndexChanged, this, &WCLKRecurrenceRowView::userChanged);
    connect(m_count, &QSpinBox::valueChanged, this, &WCLKRecurrenceRowView::userChanged);
    connect(m_until, &QDateEdit::dateChanged, this, &WCLKRecurrenceRowView::userChanged);
    showRule({});
}

WCLKRecurrenceRule WCLKRecurrenceRowView::recurrenceRule() const
{
    WCLKRecurrenceRule rule;
    rule.frequency = WCLKRecurrenceRule::Frequency(m_frequency->currentIndex());
    if (rule.frequency == WCLKRecurrenceRule::Frequency::None)
        return rule;
    rule.interval = m_interval->value();
    if (rule.frequency == WCLKRecurrenceRule::Frequency::Weekly) {
        for (int i = 0; i < m_weekdays.size(); ++i) {
            if (m_weekdays[i]->isChecked())
                rule.weekdays.append(i + 1);
        }
    }
    if (rule.frequency == WCLKRecurrenceRule::Frequency::Monthly)
        rule.monthDay = m_monthDay->value();
    rule = rule.withImpliedWeekday(m_start.date());
    switch (End(m_end->currentIndex())) {
    case End::AfterCount: rule.count = m_count->value(); break;
    case End::OnDate: rule.until = m_until->date(); break;
    case End::Never: break;
    }
    return rule;
}

QString WCLKRecurrenceRowView::rule() const
{
    return recurrenceRule().toString();
}

void WCLKRecurrenceRowView::setRule(const QString &text)
{
    if (text == rule())
        return;
    showRule(WCLKRecurrenceRule::fromString(text));
}

void WCLKRecurrenceRowView::showRule(const WCLKRecurrenceRule &rule)
{
    m_filling = true;
    m_shownFrequency = rule.frequency;
    m_frequency->setCurrentIndex(int(rule.frequency));
    m_interval->setValue(rule.interval);
    const QList<int> weekdays = rule.shownWeekdays(m_start.date());
    for (int i = 0; i < m_weekdays.size(); ++i)
        m_weekdays[i]->setChecked(weekdays.contains(i + 1));
    m_monthDay->setValue(rule.monthDay);
    m_end->setCurrentIndex(int(rule.count > 0 ? End::AfterCount : rule.until.isValid() ? End::OnDate : End::Never));
    m_count->setValue(qMax(1, rule.count));
    if (rule.until.isValid())
        m_until->setDate(rule.until);
    m_filling = false;
    updateVisibility();
}

void WCLKRecurrenceRowView::setStartDate(const QDateTime &start)
{
    if (start == m_start)
        return;
    const WCLKRecurrenceRule shown = recurrenceRule();
    m_start = start;
    showRule(shown);
}

void WCLKRecurrenceRowView::userChanged()
{
    if (m_filling)
        return;
    // Turned weekly with no day checked: the start's day shows.
    const WCLKRecurrenceRule rule = recurrenceRule();
    const bool turnedWeekly = rule.frequency == WCLKRecurrenceRule::Frequency::Weekly
        && m_shownFrequency != WCLKRecurrenceRule::Frequency::Weekly;
    m_shownFrequency = rule.frequency;
    if (turnedWeekly && rule.weekdays.isEmpty())
        showRule(rule);
    updateVisibility();
    if (!m_filling)
        Q_EMIT ruleEdited();
}

void WCLKRecurrenceRowView::updateVisibility()
{
    using F = WCLKRecurrenceRule::Frequency;
    const F frequency = F(m_frequency->currentIndex());
    const bool repeats = frequency != F::None;
    m_every->setVisible(repeats);
    m_interval->setVisible(repeats);
    for (QAbstractButton *box : std::as_const(m_weekdays))
        box->setVisible(frequency == F::Weekly);
    m_onDay->setVisible(frequency == F::Monthly);
    m_monthDay->setVisible(frequency == F::Monthly);
    m_end->setVisible(repeats);
    m_count->setVisible(repeats && End(m_end->currentIndex()) == End::AfterCount);
    m_until->setVisible(repeats && End(m_end->currentIndex()) == End::OnDate);
    // The lines in use, top down: frequency, weekdays or day, end.
    const bool middle = frequency == F::Weekly || frequency == F::Monthly;
    const int lines = !repeats ? 1 : middle ? 3 : 2;
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QVariant line = child->property("recurrenceLine");
        if (!line.isValid())
            continue;
        const int at = line.toInt() == 3 ? lines - 1 : qMin(line.toInt(), 1);
        child->move(child->x(), 2 + at * kLine);
    }
    if (height() != lines * kLine + 4)
        setHeightKeepingTop(lines * kLine + 4);
}

void WCLKRecurrenceRowView::setEdited(bool flag)
{
    m_edited = flag;
    const bool on = flag && canBeEdited();
    setLabelColor(static_cast<QLabel *>(leftControl()), on ? QColor(Qt::black) : leftControlColor());
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->setEnabled(on);
}

bool WCLKRecurrenceRowView::mustBeHidden() const
{
    // Only the edit form shows the editor.
    return WTKRowView::mustBeHidden() || !m_edited;
}

void WCLKRecurrenceRowView::setMaxWidth(qreal width)
{
    resize(qRound(width), height());
}
