#include "WTKCalendarComboBox.h"

#include "WTKCalendarController.h"
#include "WTKCalendarRules.h"

#include "WFKDateAdditions.h"
#include "WFKDateFormatter.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/NotificationCenter.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QIcon drawnIcon(const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return QIcon(pixmap);
}

// The drop-down button's picture: a small calendar page, shaded while the
// pop-up is open.
QIcon calendarIcon(bool hud, bool open)
{
    return drawnIcon([hud, open](QPainter &p) {
        const QColor ink = hud ? QColor(230, 230, 230) : QColor(80, 90, 105);
        p.setPen(QPen(ink, 1));
        const QColor page = hud ? QColor(70, 70, 70) : QColor(Qt::white);
        p.setBrush(open ? (hud ? QColor(120, 120, 120) : QColor(178, 190, 208)) : page);
        p.drawRoundedRect(QRectF(1.5, 2.5, 11, 10), 1.5, 1.5);
        p.fillRect(QRectF(2, 3, 10, 3), hud ? QColor(150, 60, 50) : QColor(177, 67, 50));
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column)
                p.fillRect(QRectF(3.5 + column * 3, 7.5 + row * 2.5, 1.5, 1.5), ink);
    });
}

// The today button's picture: a dot in a ring.
QIcon todayIcon(bool hud)
{
    return drawnIcon([hud](QPainter &p) {
        const QColor ink = hud ? QColor(230, 230, 230) : QColor(90, 110, 140);
        p.setPen(QPen(ink, 1.2));
        p.drawEllipse(QRectF(2, 2, 10, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QRectF(5, 5, 4, 4));
    });
}

QToolButton *fieldButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setCursor(Qt::ArrowCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(14, 14));
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; background: transparent; }"));
    return button;
}

QString dayKey(const QDateTime &date)
{
    return WFKDateFormatter::yyyyMMddDateFormatter()->stringFromDate(date);
}

} // namespace

struct WTKCalendarComboBox::Private {
    WTKCalendarController *controller = nullptr;
    QWidget *popup = nullptr;
    QToolButton *today = nullptr;
    QToolButton *dropDown = nullptr;
    // The field's own formatter: the shared ones are left as they are.
    WFKDateFormatter formatter;
    bool hud = false;
    QObject observers;
};

WTKCalendarComboBox::WTKCalendarComboBox(QWidget *parent)
    : QLineEdit(parent)
    , d(std::make_unique<Private>())
{
    reloadFormatter();

    d->controller = new WTKCalendarController(false);
    d->controller->setupDisplay();
    d->popup = new QWidget(this, Qt::Popup | Qt::FramelessWindowHint);
    d->popup->setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(d->popup);
    layout->setContentsMargins(0, 0, 0, 0);
    CalendarBackgroundView *calendar = d->controller->calendarView();
    calendar->setDrawShadow(true);
    layout->addWidget(calendar);
    d->popup->resize(calendar->size());
    d->popup->installEventFilter(this);

    auto &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(&d->observers, QStringLiteral("WTKCalendarDateChanged"), d->controller,
                       [this](const platform::Notification &) { updateDateField(); });
    center.addObserver(&d->observers, QStringLiteral("WTKCalendarPopupClosed"), d->controller,
                       [this](const platform::Notification &) {
                           closePopup();
                           setFocus(Qt::PopupFocusReason);
                           selectAll();
                       });

    d->today = fieldButton(this);
    d->today->setToolTip(platform::localizedString(QStringLiteral("Back to today"), QStringLiteral("WTKStrings")));
    connect(d->today, &QToolButton::clicked, this, &WTKCalendarComboBox::todaySelected);
    d->dropDown = fieldButton(this);
    connect(d->dropDown, &QToolButton::clicked, this, [this] {
        if (isPopupVisible())
            closePopup();
        else
            openPopup();
    });
    connect(this, &QLineEdit::editingFinished, this, &WTKCalendarComboBox::dateFromDateField);
    // A click on the text does not itself begin editing: the field takes
    // the keyboard by Tab or after a pick; its buttons take clicks.
    setFocusPolicy(Qt::TabFocus);
    setHUDMode(false);
    updateDateField();
}

WTKCalendarComboBox::~WTKCalendarComboBox()
{
    platform::NotificationCenter::defaultCenter().removeObserver(&d->observers);
    d->popup->removeEventFilter(this);
}

void WTKCalendarComboBox::setCalendarDate(const QDateTime &date)
{
    d->controller->setCalendarDate(date);
    updateDateField();
}

QDateTime WTKCalendarComboBox::calendarDate() const { return d->controller->calendarDate(); }
void WTKCalendarComboBox::setWeekStartsOn(qint64 weekStartsOn) { d->controller->setWeekStartsOn(weekStartsOn); }
WTKCalendarController *WTKCalendarComboBox::calendarController() const { return d->controller; }

void WTKCalendarComboBox::reloadFormatter()
{
    d->formatter.setDateFormat(WTKCalendarRules::comboPatternForShortDatePattern(
        WFKDateFormatter::noTimeAndShortDateFormatter()->dateFormat()));
    // A field already showing a date writes it again in the new order.
    if (d->controller)
        updateDateField();
}

QString WTKCalendarComboBox::formatterPattern() const { return d->formatter.dateFormat(); }

void WTKCalendarComboBox::setFormatterPattern(const QString &pattern)
{
    d->formatter.setDateFormat(pattern);
    updateDateField();
}

void WTKCalendarComboBox::setHUDMode(bool hud)
{
    d->hud = hud;
    d->controller->setHUD(hud);
    d->today->setIcon(todayIcon(hud));
    showPopupState();
    setStyleSheet(hud ? QStringLiteral("QLineEdit { color: white; background: rgba(57, 57, 57, 217); "
                                       "border: 1px solid rgb(166, 166, 166); }")
                      : QString());
    update();
}

bool WTKCalendarComboBox::HUDMode() const { return d->hud; }

void WTKCalendarComboBox::openPopup()
{
    if (!isEnabled())
        return;
    d->popup->move(mapToGlobal(QPoint(0, height())));
    d->popup->show();
    d->popup->raise();
    d->popup->activateWindow();
}

void WTKCalendarComboBox::closePopup() { d->popup->hide(); }

void WTKCalendarComboBox::showPopupState()
{
    d->dropDown->setIcon(calendarIcon(d->hud, d->popup->isVisible()));
}

bool WTKCalendarComboBox::eventFilter(QObject *watched, QEvent *event)
{
    // However the pop-up opens or closes (the button, the keys, a click
    // outside it), the drop-down button shows it.
    if (watched == d->popup && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        showPopupState();
    return QLineEdit::eventFilter(watched, event);
}
bool WTKCalendarComboBox::isPopupVisible() const { return d->popup->isVisible(); }
QWidget *WTKCalendarComboBox::popupWindow() const { return d->popup; }
QToolButton *WTKCalendarComboBox::todayButton() const { return d->today; }
QToolButton *WTKCalendarComboBox::dropDownButton() const { return d->dropDown; }

void WTKCalendarComboBox::dateFromDateField()
{
    const auto date = WTKCalendarRules::readTypedDate(text(), d->formatter.dateFormat(), QDateTime::currentDateTime());
    if (date) {
        // The controller's notice rewrites the field.
        d->controller->setCalendarDate(*date);
        return;
    }
    // Nothing understood: the last valid date comes back.
    updateDateField();
}

void WTKCalendarComboBox::updateDateField()
{
    const QDateTime date = d->controller->calendarDate();
    d->today->setEnabled(dayKey(QDateTime::currentDateTime()) != dayKey(date));
    const QString shown = date.isValid() ? d->formatter.stringFromDate(date) : QString();
    if (text() != shown) {
        setText(shown);
        setModified(false);
    }
    Q_EMIT calendarDateChanged(date);
}

void WTKCalendarComboBox::todaySelected()
{
    d->controller->todaySelected();
    QTimer::singleShot(200, this, [this] {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    });
}

void WTKCalendarComboBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier) {
        openPopup();
        return;
    }
    if ((event->key() == Qt::Key_Escape || event->key() == Qt::Key_Tab) && isPopupVisible()) {
        closePopup();
        if (event->key() == Qt::Key_Escape)
            return;
    }
    QLineEdit::keyPressEvent(event);
}

void WTKCalendarComboBox::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    const int side = std::min(height() - 2, 18);
    // The drop-down button: 23 points wide at the regular size, 12 at the
    // small one, its picture scaled to fit.
    const bool regular = height() > 20;
    const int buttonWidth = regular ? 23 : 12;
    d->dropDown->setIconSize(regular ? QSize(14, 14) : QSize(10, 10));
    d->today->setGeometry(2, (height() - side) / 2, side, side);
    d->dropDown->setGeometry(width() - buttonWidth, 0, buttonWidth, height());
    setTextMargins(side + 2, 0, buttonWidth, 0);
}

void WTKCalendarComboBox::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    // The line between the text and the drop-down button.
    QPainter p(this);
    const int x = d->dropDown->x();
    p.setPen(d->hud ? QColor(166, 166, 166) : QColor(190, 190, 190));
    p.drawLine(x, 3, x, height() - 4);
}
