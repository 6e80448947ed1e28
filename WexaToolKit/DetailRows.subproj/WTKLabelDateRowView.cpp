#include "WTKLabelDateRowView.h"

#include "WFKDateFormatter.h"
#include "WTKARNumericTextFields.h"
#include "WTKDetailRowSupport.h"
#include "WTKMarkerRows.h"
#include "WTKRollOverButton.h"
#include "WTKTextAdditions.h"

#include <QLabel>

using namespace WTKDetailRows;

WTKDateFieldOrder wtkDateFieldOrder(const QString &pattern)
{
    if (pattern.startsWith(QLatin1Char('y')) || pattern.startsWith(QLatin1Char('Y')))
        return WTKDateFieldOrder::YearMonthDay;
    if (pattern.startsWith(QLatin1Char('M')))
        return WTKDateFieldOrder::MonthDayYear;
    return WTKDateFieldOrder::DayMonthYear;
}

WTKCheckBoxDateButton::WTKCheckBoxDateButton(const QRect &frame, QWidget *parent)
    : WTKCheckBoxButton(frame, parent)
{
    setReallyEnabled(true);
}

namespace {

WTKARUnitTextField *makeUnitField(WTKRowView *row, const QString &example, qint64 min, qint64 max, qint64 digits)
{
    auto *field = new WTKARUnitTextField(QRect(0, 0, 18, 14), row);
    field->setTextFieldMinValue(min);
    field->setTextFieldMaxValue(max);
    field->setTextFieldDigits(digits);
    field->setEditable(true);
    field->setRowDelegate(row);
    field->setExampleString(example);
    return field;
}

QLabel *makeSeparator(QWidget *row, const QString &imageName)
{
    auto *separator = new QLabel(row);
    separator->setPixmap(QPixmap::fromImage(image(imageName)));
    separator->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return separator;
}

void moveBy(const QList<QWidget *> &views, int dx, int dy)
{
    for (QWidget *view : views) {
        if (view)
            view->move(view->x() + dx, view->y() + dy);
    }
}

void chain(const QList<QWidget *> &views)
{
    QWidget *previous = nullptr;
    for (QWidget *view : views) {
        if (!view)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, view);
        previous = view;
    }
}

bool fieldEmpty(const QLineEdit *field)
{
    return !field || field->text().isEmpty();
}

QString shortDatePattern()
{
    return WFKDateFormatter::noTimeAndShortDateFormatter()->dateFormat();
}

} // namespace

// ----- date row

WTKLabelDateRowView::WTKLabelDateRowView(const QRect &frame, bool checkButton, qreal leftWidth, bool largeHeight,
                                         QWidget *parent)
    : WTKLabelDateRowView(frame, checkButton, leftWidth, largeHeight, QString(), parent)
{
}

WTKLabelDateRowView::WTKLabelDateRowView(const QRect &frame, bool checkButton, qreal leftWidth, bool largeHeight,
                                         const QString &pattern, QWidget *parent)
    : WTKRowView(frame, leftWidth, largeHeight, parent)
{
    build(frame, checkButton, leftWidth, largeHeight, pattern.isEmpty() ? shortDatePattern() : pattern);
}

WTKLabelDateRowView::~WTKLabelDateRowView() = default;

void WTKLabelDateRowView::build(const QRect &frame, bool checkButton, qreal lw, bool large, const QString &pattern)
{
    const qreal H = frame.height(), gap = leftGapWidth();
    const qreal c = checkButton ? 15 : 0, x0 = lw + c + gap, y = H - 20;
    const qreal U = large ? 22 : 18, Sw = large ? 11 : 5, Sh = large ? 17 : 13, Hf = large ? 18 : 14;
    m_order = wtkDateFieldOrder(pattern);

    auto *label = makeRowLabel(this, leftControlColor());
    placeBottomLeft(label, QRectF(0, H - 24, lw, large ? 24 : 20));
    setLeftControl(label);
    if (checkButton) {
        m_checkBox = new WTKCheckBoxDateButton(QRect(0, 0, 12, 16), this);
        placeBottomLeft(m_checkBox, QRectF(lw + gap + 3, y, 12, 16));
    }
    // The day admits 31 until a transformer sets the month's length.
    m_day = makeUnitField(this, QStringLiteral("12"), 1, 31, 2);
    m_month = makeUnitField(this, QStringLiteral("01"), 1, 12, 2);
    m_year = makeUnitField(this, QStringLiteral("2001"), 1, 9999, 4);
    const QString separatorImage = large ? QStringLiteral("bigDateSeparator") : QStringLiteral("smallDateSeparator");
    m_separatorOne = makeSeparator(this, separatorImage);
    m_separatorTwo = makeSeparator(this, separatorImage);
    if (m_order == WTKDateFieldOrder::YearMonthDay) {
        placeBottomLeft(m_year, QRectF(x0, y, 2 * U - 4, Hf));
        placeBottomLeft(m_separatorOne, QRectF(x0 + 2 * U - 4, y, Sw, Sh));
        placeBottomLeft(m_month, QRectF(x0 + 2 * U + Sw - 4, y, U, Hf));
        placeBottomLeft(m_separatorTwo, QRectF(x0 + 3 * U + Sw - 4, y, Sw, Sh));
        placeBottomLeft(m_day, QRectF(x0 + 3 * U + 2 * Sw - 4, y, U, Hf));
    } else {
        WTKARUnitTextField *first = m_order == WTKDateFieldOrder::MonthDayYear ? m_month : m_day;
        WTKARUnitTextField *second = m_order == WTKDateFieldOrder::MonthDayYear ? m_day : m_month;
        placeBottomLeft(first, QRectF(x0, y, U, Hf));
        placeBottomLeft(m_separatorOne, QRectF(x0 + U, y, Sw, Sh));
        placeBottomLeft(second, QRectF(x0 + U + Sw, y, U, Hf));
        placeBottomLeft(m_separatorTwo, QRectF(x0 + 2 * U + Sw, y, Sw, Sh));
        placeBottomLeft(m_year, QRectF(x0 + 2 * U + 2 * Sw, y, 2 * U - 4, Hf));
    }
    chainKeyViews();
    m_marker = wtkMakeMarkerButton(this);
    placeBottomLeft(m_marker, QRectF(x0 + 4 * U + 2 * Sw, (H - 16) / 2, 16, 16));
    m_marker->hide();
    m_built = true;
    // The row fits its fields' height now.
    adjustFrameUsingRightControl();
}

QLineEdit *WTKLabelDateRowView::dayTextField() const
{
    return m_day;
}

QLineEdit *WTKLabelDateRowView::monthTextField() const
{
    return m_month;
}

QLineEdit *WTKLabelDateRowView::yearTextField() const
{
    return m_year;
}

QLabel *WTKLabelDateRowView::label() const
{
    return qobject_cast<QLabel *>(leftControl());
}

QList<WTKARUnitTextField *> WTKLabelDateRowView::dateFieldsInOrder() const
{
    switch (m_order) {
    case WTKDateFieldOrder::YearMonthDay: return {m_year, m_month, m_day};
    case WTKDateFieldOrder::MonthDayYear: return {m_month, m_day, m_year};
    case WTKDateFieldOrder::DayMonthYear: break;
    }
    return {m_day, m_month, m_year};
}

QWidget *WTKLabelDateRowView::firstKeyView() const
{
    if (m_checkBox)
        return m_checkBox;
    return dateFieldsInOrder().constFirst();
}

void WTKLabelDateRowView::chainKeyViews()
{
    QList<QWidget *> views{m_checkBox};
    for (WTKARUnitTextField *field : dateFieldsInOrder())
        views.append(field);
    chain(views);
}

QList<QWidget *> WTKLabelDateRowView::dateViews() const
{
    return {m_day, m_month, m_year, m_separatorOne, m_separatorTwo, m_marker};
}

QList<QWidget *> WTKLabelDateRowView::bottomAnchoredViews() const
{
    QList<QWidget *> views;
    for (QObject *child : children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (w && w != leftControl() && w != m_marker)
            views.append(w);
    }
    return views;
}

void WTKLabelDateRowView::setDayTextFieldMaxValue(qint64 maxValue)
{
    m_day->setTextFieldMaxValue(maxValue);
}

void WTKLabelDateRowView::showComponents()
{
    for (QWidget *w : {static_cast<QWidget *>(m_day), static_cast<QWidget *>(m_month),
                       static_cast<QWidget *>(m_year), static_cast<QWidget *>(m_separatorOne),
                       static_cast<QWidget *>(m_separatorTwo)})
        w->show();
    chainKeyViews();
}

void WTKLabelDateRowView::hideComponents()
{
    for (QWidget *w : {static_cast<QWidget *>(m_day), static_cast<QWidget *>(m_month),
                       static_cast<QWidget *>(m_year), static_cast<QWidget *>(m_separatorOne),
                       static_cast<QWidget *>(m_separatorTwo)})
        w->hide();
}

void WTKLabelDateRowView::setEdited(bool flag)
{
    if (!canBeEdited())
        return;
    setLabelColor(label(), flag ? QColor(Qt::black) : leftControlColor());
    if (m_day->isEditable() == flag)
        return;
    for (WTKARUnitTextField *field : {m_day, m_month, m_year})
        field->setEditable(flag);
    if (!flag) {
        if (m_checkBox) {
            m_checkBox->hide();
            moveBy(dateViews(), -15, 0);
        }
        return;
    }
    if (m_checkBox) {
        m_checkBox->show();
        moveBy(dateViews(), 15, 0);
    }
    chainKeyViews();
}

void WTKLabelDateRowView::setCanBeEdited(bool flag)
{
    WTKRowView::setCanBeEdited(flag);
    for (WTKARUnitTextField *field : {m_day, m_month, m_year})
        field->setEditable(flag);
}

bool WTKLabelDateRowView::canBeHidden() const
{
    if (m_checkBox)
        return !m_checkBox->isChecked();
    return fieldEmpty(m_day);
}

bool WTKLabelDateRowView::mustBeHidden() const
{
    if (WTKRowView::mustBeHidden())
        return true;
    return fieldEmpty(m_day) && fieldEmpty(m_month) && fieldEmpty(m_year) && (!m_checkBox || m_checkBox->isHidden());
}

void WTKLabelDateRowView::setMaxWidth(qreal width)
{
    resize(qRound(width), height());
}

void WTKLabelDateRowView::adjustFrameUsingRightControl()
{
    if (!m_built)
        return;
    const int h = (m_day ? m_day->height() : 0) + 4;
    const int delta = h - height();
    if (delta != 0) {
        setHeightKeepingTop(h, false);
        moveBy(bottomAnchoredViews(), 0, delta);
    }
    const QRect old = m_marker->geometry();
    placeBottomLeft(m_marker, QRectF(unflipped(old, h).x(), (h - 16) / 2.0 - 2, 16, 16));
    update(old.united(m_marker->geometry()));
    askDetailsViewToLayOut();
}

// ----- date and time row

WTKLabelDateTimeRowView::WTKLabelDateTimeRowView(const QRect &frame, qreal leftWidth, bool largeHeight,
                                                 QWidget *parent)
    : WTKLabelDateRowView(frame, false, leftWidth, largeHeight, parent)
{
    buildTime(leftWidth, QString());
}

WTKLabelDateTimeRowView::WTKLabelDateTimeRowView(const QRect &frame, qreal leftWidth, const QString &datePattern,
                                                 const QString &dateTimePattern, QWidget *parent)
    : WTKLabelDateRowView(frame, false, leftWidth, false, datePattern, parent)
{
    buildTime(leftWidth, dateTimePattern);
}

void WTKLabelDateTimeRowView::buildTime(qreal lw, const QString &pattern)
{
    m_built = false;
    // The date row has already fitted its height to its fields, so the time
    // goes on the line the date fields stand on (the created height less 20
    // would now put it 2 points below the date, its foot cut off by the row).
    const qreal H = height(), gap = leftGapWidth(), y = unflipped(dayField()->geometry(), H).y();
    const qreal A = localized(QStringLiteral("atWidth")).toDouble();
    m_at = new QLabel(localized(QStringLiteral("at")), this);
    WTKTextAdditions::setupLabelTextField(m_at);
    m_at->setFont(detailsFont());
    placeBottomLeft(m_at, QRectF(lw + gap + 79, y, A, 14));
    m_hour = makeUnitField(this, QStringLiteral("12"), 0, 23, 2);
    placeBottomLeft(m_hour, QRectF(lw + A + gap + 79, y, 18, 14));
    m_separatorTime = makeSeparator(this, QStringLiteral("smallTimeSeparator"));
    placeBottomLeft(m_separatorTime, QRectF(lw + A + gap + 97, y, 3, 13));
    m_minute = makeUnitField(this, QStringLiteral("34"), 0, 59, 2);
    placeBottomLeft(m_minute, QRectF(lw + A + gap + 100, y, 18, 14));
    const QString timePattern =
        pattern.isEmpty() ? WFKDateFormatter::shortTimeAndShortDateFormatter()->dateFormat() : pattern;
    if (timePattern.contains(QLatin1Char('a'))) {
        m_ampm = new WTKARAMPMTextField(QRect(0, 0, 22, 14), this);
        m_ampm->setEditable(true);
        m_ampm->setRowDelegate(this);
        m_ampm->setExampleString(QStringLiteral("AM"));
        placeBottomLeft(m_ampm, QRectF(lw + A + gap + 119, y, 22, 14));
        m_hour->setTextFieldMinValue(1);
        m_hour->setTextFieldMaxValue(12);
        m_hour->setAMPMField(m_ampm);
    }
    placeBottomLeft(markerButton(), QRectF(lw + A + gap + 141, (H - 16) / 2, 16, 16));
    chainKeyViews();
    m_built = true;
    adjustFrameUsingRightControl();
}

QLineEdit *WTKLabelDateTimeRowView::hourTextField() const
{
    return m_hour;
}

QLineEdit *WTKLabelDateTimeRowView::minuteTextField() const
{
    return m_minute;
}

QLineEdit *WTKLabelDateTimeRowView::AMPMTextField() const
{
    return m_ampm;
}

QWidget *WTKLabelDateTimeRowView::lastKeyView() const
{
    return m_ampm ? static_cast<QWidget *>(m_ampm) : m_minute;
}

void WTKLabelDateTimeRowView::chainKeyViews()
{
    WTKLabelDateRowView::chainKeyViews();
    if (!m_hour)
        return;
    chain({dateFieldsInOrder().constLast(), m_hour, m_minute, m_ampm});
}

void WTKLabelDateTimeRowView::setEdited(bool flag)
{
    WTKLabelDateRowView::setEdited(flag);
    if (!canBeEdited())
        return;
    for (WTKARUnitTextField *field : {m_hour, m_minute, static_cast<WTKARUnitTextField *>(m_ampm)}) {
        if (field)
            field->setEditable(flag);
    }
    if (flag)
        chainKeyViews();
}

void WTKLabelDateTimeRowView::setCanBeEdited(bool flag)
{
    WTKLabelDateRowView::setCanBeEdited(flag);
    for (WTKARUnitTextField *field : {m_hour, m_minute, static_cast<WTKARUnitTextField *>(m_ampm)}) {
        if (field)
            field->setEditable(flag);
    }
}

bool WTKLabelDateTimeRowView::canBeHidden() const
{
    return fieldEmpty(dayTextField()) || fieldEmpty(monthTextField()) || fieldEmpty(yearTextField())
        || fieldEmpty(m_hour) || fieldEmpty(m_minute) || (m_ampm && fieldEmpty(m_ampm));
}

// ----- duration row

WTKLabelDurationRowView::WTKLabelDurationRowView(const QRect &frame, bool seconds, qreal lw, QWidget *parent)
    : WTKRowView(frame, lw, false, parent)
{
    const qreal H = frame.height(), gap = leftGapWidth(), y = H - 20;
    auto *label = makeRowLabel(this, leftControlColor());
    placeBottomLeft(label, QRectF(0, H - 24, lw, 20));
    setLeftControl(label);
    m_hour = makeUnitField(this, QStringLiteral("12"), 0, 23, 2);
    placeBottomLeft(m_hour, QRectF(lw + gap, y, 18, 14));
    QLabel *separator = makeSeparator(this, QStringLiteral("smallTimeSeparator"));
    placeBottomLeft(separator, QRectF(lw + gap + 18, y, 3, 13));
    m_minute = makeUnitField(this, QStringLiteral("34"), 0, 59, 2);
    placeBottomLeft(m_minute, QRectF(lw + gap + 21, y, 18, 14));
    m_bottomViews = {m_hour, separator, m_minute};
    if (seconds) {
        QLabel *secondSeparator = makeSeparator(this, QStringLiteral("smallTimeSeparator"));
        placeBottomLeft(secondSeparator, QRectF(lw + gap + 39, y, 3, 13));
        m_second = makeUnitField(this, QStringLiteral("56"), 0, 59, 2);
        placeBottomLeft(m_second, QRectF(lw + gap + 42, y, 18, 14));
        m_bottomViews << secondSeparator << m_second;
    }
    chain({m_hour, m_minute, m_second});
    m_built = true;
    adjustFrameUsingRightControl();
}

QLineEdit *WTKLabelDurationRowView::hourTextField() const
{
    return m_hour;
}

QLineEdit *WTKLabelDurationRowView::minuteTextField() const
{
    return m_minute;
}

QLineEdit *WTKLabelDurationRowView::secondTextField() const
{
    return m_second;
}

QWidget *WTKLabelDurationRowView::firstKeyView() const
{
    return m_hour;
}

QWidget *WTKLabelDurationRowView::lastKeyView() const
{
    return m_second ? m_second : m_minute;
}

void WTKLabelDurationRowView::setEdited(bool flag)
{
    if (!canBeEdited())
        return;
    for (WTKARUnitTextField *field : {m_hour, m_minute, m_second}) {
        if (field)
            field->setEditable(flag);
    }
    chain({m_hour, m_minute, m_second});
    setLabelColor(qobject_cast<QLabel *>(leftControl()), flag ? QColor(Qt::black) : leftControlColor());
}

void WTKLabelDurationRowView::setCanBeEdited(bool flag)
{
    WTKRowView::setCanBeEdited(flag);
    for (WTKARUnitTextField *field : {m_hour, m_minute, m_second}) {
        if (field)
            field->setEditable(flag);
    }
}

bool WTKLabelDurationRowView::canBeHidden() const
{
    return fieldEmpty(m_hour) || fieldEmpty(m_minute) || (m_second && fieldEmpty(m_second));
}

void WTKLabelDurationRowView::adjustFrameUsingRightControl()
{
    if (!m_built)
        return;
    const int h = (m_hour ? m_hour->height() : 0) + 4;
    const int delta = h - height();
    if (delta != 0) {
        setHeightKeepingTop(h, false);
        moveBy(m_bottomViews, 0, delta);
    }
    askDetailsViewToLayOut();
}
