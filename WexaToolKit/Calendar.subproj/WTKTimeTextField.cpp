#include "WTKTimeTextField.h"

#include "WTKCalendarRules.h"
#include "WTKDateUnits.h"
#include "WTKTimeFieldRules.h"
#include "WTKTimeStepper.h"

#include "WFKDateFormatter.h"
#include "WTKViewDrawing.h"

#include "platform/foundation/NotificationCenter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

const char *const WTKTimeTextFieldTimeChangedNotification = "WTKTimeTextFieldTimeChangedNotification";

using WTKDateUnits::integerValue;
using WTKDateUnits::twoDigits;

namespace {

void configureSeparator(QLineEdit *separator, const QRect &frame)
{
    separator->setFrame(false);
    separator->setReadOnly(true);
    separator->setFocusPolicy(Qt::NoFocus);
    separator->setAttribute(Qt::WA_TransparentForMouseEvents);
    separator->setText(QStringLiteral(":"));
    separator->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    separator->setStyleSheet(QStringLiteral("background: transparent; padding: 0px;"));
    separator->setGeometry(frame);
}

// Writes a caller's minute or seconds text into its field as it stands; the
// field remembers its number as the value typed digits start from.
void setDigitText(WTKTimeDigitTextField *field, const QString &text)
{
    if (text.isNull())
        return;
    field->setText(text);
    field->setOldValue(integerValue(text));
}

} // namespace

// WTKTimeDigitTextField

WTKTimeDigitTextField::WTKTimeDigitTextField(WTKTimeTextField *control, QWidget *parent)
    : QLineEdit(parent)
    , m_control(control)
{
}

void WTKTimeDigitTextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    m_typing.reset();
    if (m_control)
        m_control->updateTimeStepperWithTextField(this);
    // Once focusing has finished, so the first digit typed replaces the text.
    QTimer::singleShot(0, this, [this] { selectAll(); });
}

// WTKTimeTextField

struct WTKTimeTextField::Private {
    int height = 22;
    WTKTimeDigitTextField *hour = nullptr;
    QLineEdit *separator = nullptr;
    WTKTimeDigitTextField *minute = nullptr;
    WTKTimeStepper *stepper = nullptr;
    WTKTimeDigitTextField *ampm = nullptr;
    // Where the AM/PM field sits in this size; the control with seconds
    // moves it right.
    QRect ampmFrame;
    bool ampmShown = false;
};

WTKTimeDigitTextField *WTKTimeTextField::makeDigitField(const QRect &frame)
{
    auto *field = new WTKTimeDigitTextField(this, this);
    field->setFrame(false);
    field->setAlignment(Qt::AlignCenter);
    field->setText(QStringLiteral("00"));
    field->setStyleSheet(QStringLiteral("background: transparent; padding: 0px;"));
    field->setGeometry(frame);
    field->setFont(fieldFont(field->font()));
    field->installEventFilter(this);
    connect(field, &QLineEdit::textEdited, this, [this, field] {
        if (field == d->ampm)
            ampmChanged();
        else
            digitsChanged(field);
        postChange();
    });
    return field;
}

WTKTimeTextField::WTKTimeTextField(const QRect &frame, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setGeometry(frame);
    d->height = frame.height();
    const int H = d->height;
    d->separator = new QLineEdit(this);
    if (!isSmall()) {
        d->hour = makeDigitField(WTKCalendarRules::frameFromBottom(H, 2, 2, 24, 16));
        configureSeparator(d->separator, WTKCalendarRules::frameFromBottom(H, 26, 2, 6, 16));
        d->minute = makeDigitField(WTKCalendarRules::frameFromBottom(H, 32, 2, 24, 16));
        d->ampmFrame = WTKCalendarRules::frameFromBottom(H, 56, 2, 24, 16);
    } else {
        const int y = 22 - H, h = H - 6;
        d->hour = makeDigitField(WTKCalendarRules::frameFromBottom(H, 2, y, 22, h));
        configureSeparator(d->separator, WTKCalendarRules::frameFromBottom(H, 22, y, 5, h));
        d->minute = makeDigitField(WTKCalendarRules::frameFromBottom(H, 27, y, 22, h));
        d->ampmFrame = WTKCalendarRules::frameFromBottom(H, 46, y, 22, h);
    }
    d->separator->setFont(fieldFont(d->separator->font()));
    d->ampm = makeDigitField(d->ampmFrame);
    d->ampm->setText(QStringLiteral("AM"));
    d->stepper = new WTKTimeStepper(this);
    d->stepper->setSmall(isSmall());
    d->stepper->setRange(0, 59);
    connect(d->stepper, &WTKTimeStepper::stepped, this, &WTKTimeTextField::stepperStepped);
    setHoursWithAMPM(localeUsesAMPM());
}

WTKTimeTextField::~WTKTimeTextField() = default;

QFont WTKTimeTextField::fieldFont(QFont font) const
{
    // The small control sets every one of its texts in the 11-point system font.
    if (isSmall())
        font.setPixelSize(11);
    return font;
}

bool WTKTimeTextField::localeUsesAMPM()
{
    return WFKDateFormatter::shortTimeAndShortDateFormatter()->dateFormat().contains(QLatin1Char('a'));
}

bool WTKTimeTextField::isSmall() const
{
    return d->height <= 20;
}

WTKTimeDigitTextField *WTKTimeTextField::hourTextField() const { return d->hour; }
WTKTimeDigitTextField *WTKTimeTextField::minuteTextField() const { return d->minute; }
WTKTimeDigitTextField *WTKTimeTextField::ampmTextField() const { return d->ampm; }
WTKTimeStepper *WTKTimeTextField::timeStepper() const { return d->stepper; }

void WTKTimeTextField::setHoursWithAMPM(bool ampm)
{
    d->ampmShown = ampm;
    d->ampm->setVisible(ampm);
    layoutStepperAndAMPM();
    update();
}

void WTKTimeTextField::layoutStepperAndAMPM()
{
    const int H = d->height;
    if (isSmall())
        d->stepper->setGeometry(WTKCalendarRules::frameFromBottom(H, d->ampmShown ? 75 : 52, 0, 15, 19));
    else
        d->stepper->setGeometry(WTKCalendarRules::frameFromBottom(H, d->ampmShown ? 86 : 62, 0, 15, 22));
}

int WTKTimeTextField::AMPMStatus() const
{
    if (!d->ampmShown)
        return -1;
    const QString text = d->ampm->text();
    if (text == QLatin1String("AM"))
        return 0;
    if (text == QLatin1String("PM"))
        return 1;
    return -1;
}

void WTKTimeTextField::setHoursStringValue(const QString &hours)
{
    const qint64 hour = integerValue(hours);
    if (hour < 0 || hour > 23)
        return;
    if (d->ampmShown)
        d->ampm->setText(WTKDateUnits::ampmOfHour(hour));
    const qint64 shown = WTKTimeFieldRules::shownHour(hour, d->ampmShown);
    d->hour->setOldValue(shown);
    d->hour->setText(twoDigits(shown));
}

void WTKTimeTextField::setMinutesStringValue(const QString &minutes)
{
    setDigitText(d->minute, minutes);
}

QString WTKTimeTextField::hoursStringValue() const
{
    // Only an afternoon hour and midnight differ from what the field shows.
    const int status = AMPMStatus();
    const qint64 shown = integerValue(d->hour->text());
    if (status == 1 || (status == 0 && shown == 12))
        return QString::number(WTKTimeFieldRules::hourOfStatus(shown, status));
    return d->hour->text();
}

QString WTKTimeTextField::minutesStringValue() const
{
    return d->minute->text();
}

void WTKTimeTextField::setEnabled(bool enabled)
{
    d->hour->setEnabled(enabled);
    d->minute->setEnabled(enabled);
    d->stepper->setEnabled(enabled);
    d->ampm->setEnabled(enabled);
}

void WTKTimeTextField::rangeOf(WTKTimeDigitTextField *field, qint64 &min, qint64 &max) const
{
    if (field == d->hour) {
        min = WTKTimeFieldRules::hourMinimum(AMPMStatus());
        max = WTKTimeFieldRules::hourMaximum(AMPMStatus());
    } else if (field == d->ampm) {
        min = 0;
        max = 1;
    } else {
        min = 0;
        max = 59;
    }
}

void WTKTimeTextField::updateTimeStepperWithTextField(QWidget *field)
{
    auto *digits = qobject_cast<WTKTimeDigitTextField *>(field);
    if (!digits || (digits != d->ampm && !digitFields().contains(digits)))
        return;
    qint64 min = 0, max = 0;
    rangeOf(digits, min, max);
    d->stepper->setRange(min, max);
    if (digits == d->ampm) {
        d->stepper->setValue(digits->text() == QLatin1String("AM") ? 0 : 1);
        return;
    }
    qint64 value = integerValue(digits->text());
    if (digits == d->hour && AMPMStatus() >= 0)
        value = WTKTimeFieldRules::shownHour(value, true);
    d->stepper->setValue(value);
}

QList<WTKTimeDigitTextField *> WTKTimeTextField::digitFields() const
{
    return {d->hour, d->minute};
}

void WTKTimeTextField::setDigits(WTKTimeDigitTextField *field, qint64 value)
{
    field->setOldValue(value);
    d->stepper->setValue(value);
    field->setText(twoDigits(value));
    field->selectAll();
}

void WTKTimeTextField::digitsChanged(WTKTimeDigitTextField *field)
{
    qint64 min = 0, max = 0;
    rangeOf(field, min, max);
    // The digit just typed over the selected text.
    const QString typed = field->text().right(1);
    if (typed.size() != 1 || !typed.at(0).isDigit()) {
        setDigits(field, field->oldValue());
        return;
    }
    const auto result = field->typing().type(typed.at(0).digitValue(), min, max);
    setDigits(field, result.inRange ? result.value : field->oldValue());
}

void WTKTimeTextField::ampmChanged()
{
    if (!d->ampm->isEnabled())
        return;
    d->ampm->setText(WTKTimeFieldRules::toggledAMPM(d->ampm->text()));
    d->ampm->selectAll();
    const qint64 hour = integerValue(d->hour->text());
    if (hour == 0)
        d->hour->setText(QStringLiteral("12"));
    else if (hour > 12)
        d->hour->setText(twoDigits(hour - 12));
}

void WTKTimeTextField::postChange()
{
    platform::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(WTKTimeTextFieldTimeChangedNotification), this,
        QVariant::fromValue<QObject *>(this));
}

void WTKTimeTextField::arrowKey(QWidget *field, bool up)
{
    if (field == d->ampm) {
        ampmChanged();
        postChange();
        return;
    }
    auto *digits = static_cast<WTKTimeDigitTextField *>(field);
    digits->typing().reset();
    // From the value shown: the stepper's may be older (a value set by
    // program while the field had the keyboard).
    const qint64 shown = integerValue(digits->text());
    if (digits == d->hour && AMPMStatus() >= 0) {
        // Round the whole day: 11 AM up is 12 PM, 12 AM down 11 PM.
        const qint64 next = WTKTimeFieldRules::step(WTKTimeFieldRules::hourOfStatus(shown, AMPMStatus()), 0, 23, up);
        d->ampm->setText(WTKDateUnits::ampmOfHour(next));
        setDigits(digits, WTKTimeFieldRules::shownHour(next, true));
    } else {
        qint64 min = 0, max = 0;
        rangeOf(digits, min, max);
        setDigits(digits, WTKTimeFieldRules::step(shown, min, max, up));
    }
    postChange();
}

void WTKTimeTextField::stepperStepped(bool up)
{
    QWidget *focus = QApplication::focusWidget();
    auto *digits = qobject_cast<WTKTimeDigitTextField *>(focus);
    if (!digits || (digits != d->ampm && !digitFields().contains(digits))) {
        d->hour->setFocus(Qt::OtherFocusReason);
        return;
    }
    arrowKey(digits, up);
}

QWidget *WTKTimeTextField::nextInTabOrder(QWidget *field) const
{
    const QList<WTKTimeDigitTextField *> fields = digitFields();
    const qsizetype index = fields.indexOf(static_cast<WTKTimeDigitTextField *>(field));
    if (index >= 0 && index + 1 < fields.size())
        return fields.at(index + 1);
    if (index >= 0 && d->ampmShown)
        return d->ampm;
    return d->stepper;
}

bool WTKTimeTextField::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<WTKTimeDigitTextField *>(watched);
    if (!field || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Tab:
        if (key->modifiers() & ~Qt::KeypadModifier)
            break;
        nextInTabOrder(field)->setFocus(Qt::TabFocusReason);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Only the plain arrows step; with a modifier they keep the line
        // edit's own meaning.
        if (key->modifiers() & ~Qt::KeypadModifier)
            break;
        arrowKey(field, key->key() == Qt::Key_Up);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return confirms what is shown: it neither adds the digits again nor
        // flips the half of the day.
        if (field != d->ampm)
            field->setText(twoDigits(field->oldValue()));
        field->selectAll();
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

QSize WTKTimeTextField::frameSize() const
{
    const bool ampm = AMPMStatus() >= 0;
    if (height() <= 20)
        return QSize(ampm ? 72 : 50, 19);
    return QSize(ampm ? 82 : 58, 20);
}

void WTKTimeTextField::paintEvent(QPaintEvent *)
{
    // The toolkit's image-framed white field, sitting on the bottom edge.
    const QSize size = frameSize();
    QPainter p(this);
    wtkDrawFieldFrame(p, QRectF(0, height() - size.height(), size.width(), size.height()), WTKFieldLayout::Field);
}

// WTKEnhancedTimeTextField

WTKEnhancedTimeTextField::WTKEnhancedTimeTextField(const QRect &frame, QWidget *parent)
    : WTKTimeTextField(frame, parent)
{
    const int H = height();
    m_secondSeparator = new QLineEdit(this);
    configureSeparator(m_secondSeparator, WTKCalendarRules::frameFromBottom(H, 55, 2, 6, 16));
    m_secondSeparator->setFont(fieldFont(m_secondSeparator->font()));
    m_seconds = makeDigitField(WTKCalendarRules::frameFromBottom(H, 63, 2, 24, 16));
    layoutStepperAndAMPM();
}

WTKEnhancedTimeTextField::~WTKEnhancedTimeTextField() = default;

WTKTimeDigitTextField *WTKEnhancedTimeTextField::secondTextField() const
{
    return m_seconds;
}

void WTKEnhancedTimeTextField::setSecondStringValue(const QString &seconds)
{
    setDigitText(m_seconds, seconds);
}

QString WTKEnhancedTimeTextField::secondStringValue() const
{
    return m_seconds->text();
}

void WTKEnhancedTimeTextField::setEnabled(bool enabled)
{
    WTKTimeTextField::setEnabled(enabled);
    m_seconds->setEnabled(enabled);
}

QSize WTKEnhancedTimeTextField::frameSize() const
{
    return QSize(AMPMStatus() >= 0 ? 112 : 88, 20);
}

QList<WTKTimeDigitTextField *> WTKEnhancedTimeTextField::digitFields() const
{
    QList<WTKTimeDigitTextField *> fields = WTKTimeTextField::digitFields();
    if (m_seconds)
        fields.append(m_seconds);
    return fields;
}

void WTKEnhancedTimeTextField::layoutStepperAndAMPM()
{
    WTKTimeTextField::layoutStepperAndAMPM();
    if (!m_seconds)
        return; // the base constructor lays out before the seconds exist
    // Stepper and AM/PM field move 30 points right of where the control
    // without seconds has them, in either size; their y stays.
    ampmTextField()->setGeometry(d->ampmFrame.translated(30, 0));
    timeStepper()->move(timeStepper()->x() + 30, timeStepper()->y());
}
