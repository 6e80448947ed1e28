#include "WTKURLButton.h"

#include "WTKButtonCellBase.h"
#include "WTKViewDrawing.h"

#include "platform/foundation/Log.h"

#include <QDesktopServices>
#include <QPainter>

bool wtkURLButtonMayOpen(const QUrl &url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

WTKURLButton::WTKURLButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFont(WTKButtonCellBase::systemFont(11));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &WTKURLButton::_buttonClicked);
    setTitle(QString());
}

WTKURLButton::~WTKURLButton() = default;

void WTKURLButton::setTitle(const QString &title)
{
    switch (m_displayMode) {
    case ErrorMode:
        m_titleColor = QColor(248, 214, 87);
        m_titleUnderlined = true;
        break;
    case NeutralMode:
        m_titleColor = wtkGrayColor();
        m_titleUnderlined = false;
        break;
    default:
        m_titleColor = QColor(Qt::blue);
        m_titleUnderlined = true;
        break;
    }
    setText(title);
    update();
}

QSize WTKURLButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text()) + 2, metrics.height() + 2);
}

void WTKURLButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont styled = font();
    styled.setUnderline(m_titleUnderlined);
    painter.setFont(styled);
    painter.setPen(m_titleColor);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetrics(styled).elidedText(text(), Qt::ElideRight, width()));
}

void WTKURLButton::_buttonClicked()
{
    if (m_buttonURL.isEmpty())
        return;
    if (!wtkURLButtonMayOpen(m_buttonURL)) {
        platform::log(QStringLiteral("*** WTKURLButton: not opening a link of scheme \"%1\" ***").arg(m_buttonURL.scheme()));
        return;
    }
    QDesktopServices::openUrl(m_buttonURL);
}
