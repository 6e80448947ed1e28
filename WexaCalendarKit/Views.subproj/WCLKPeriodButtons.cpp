#include "WCLKPeriodButtons.h"

#include "platform/foundation/LocalizedString.h"

#include "WTKPLSButton.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

namespace {

// The arrow of a month button ("month_arrow_previous", "month_arrow_next"):
// a small dark triangle pointing left or right.
QImage monthArrow(bool next)
{
    QImage image(7, 9, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF triangle;
    if (next)
        triangle << QPointF(1, 0.5) << QPointF(6.5, 4.5) << QPointF(1, 8.5);
    else
        triangle << QPointF(6, 0.5) << QPointF(0.5, 4.5) << QPointF(6, 8.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.216f, 0.216f, 0.216f));
    painter.drawPolygon(triangle);
    return image;
}

} // namespace

WCLKPeriodButtons::WCLKPeriodButtons(QWidget *view)
    : QObject(view)
{
    const struct {
        qint64 mode;
        const char *name; // what an arrow is called for assistive technology
        void (WCLKPeriodButtons::*signal)();
    } pieces[] = {{0, "Previous", &WCLKPeriodButtons::previousActivated},
                  {1, "Today", &WCLKPeriodButtons::todayActivated},
                  {2, "Next", &WCLKPeriodButtons::nextActivated}};
    for (const auto &piece : pieces) {
        auto *button = new WTKPLSButton(view);
        button->setMode(piece.mode);
        const QString name = platform::localizedString(QString::fromLatin1(piece.name), QStringLiteral("WCLKStrings"));
        if (piece.mode == 1) {
            button->setTitle(name);
        } else {
            button->setLocalImage(monthArrow(piece.mode == 2));
            button->setAccessibleName(name);
            button->setToolTip(name);
        }
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QAbstractButton::clicked, this, piece.signal);
        m_buttons << button;
    }
}

void WCLKPeriodButtons::place(int width)
{
    // The strings table gives Today's width for the language.
    const int todayWidth = platform::localizedString(QStringLiteral("TODAY_WIDTH"), QStringLiteral("WCLKStrings")).toInt();
    const int t = todayWidth > 0 ? todayWidth : 40;
    m_buttons[0]->setGeometry(width - 58 - t, 5, 22, 17);
    m_buttons[1]->setGeometry(width - 36 - t, 5, t, 17);
    m_buttons[2]->setGeometry(width - 36, 5, 22, 17);
}

void WCLKPeriodButtons::setVisible(bool visible)
{
    for (WTKPLSButton *button : std::as_const(m_buttons))
        button->setVisible(visible);
}
