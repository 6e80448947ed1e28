#include "WCLKInvitationBanner.h"

#include "platform/foundation/LocalizedString.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

namespace {

QString L(const QString &key)
{
    return platform::localizedString(key, QStringLiteral("WCLKStrings"));
}

} // namespace

WCLKInvitationBanner::WCLKInvitationBanner(WCLKDetailsRows::Banner kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    resize(280, kHeight);
    m_message = new QLabel(L(WCLKDetailsRows::bannerMessageKey(kind)), this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    QFont font = m_message->font();
    font.setPointSizeF(10);
    m_message->setFont(font);
    const QString buttonKey = WCLKDetailsRows::bannerButtonKey(kind);
    if (!buttonKey.isEmpty()) {
        m_button = new QPushButton(L(buttonKey), this);
        m_button->setFont(font);
        connect(m_button, &QPushButton::clicked, this, [this] {
            if (!m_button->menu())
                Q_EMIT sendRequested(m_useTemplates, QString());
        });
    }
}

void WCLKInvitationBanner::setTemplates(bool useTemplates, const QStringList &names)
{
    m_useTemplates = useTemplates;
    if (!m_button)
        return;
    if (QMenu *old = m_button->menu()) {
        m_button->setMenu(nullptr);
        old->deleteLater();
    }
    if (!useTemplates || names.isEmpty())
        return;
    auto *menu = new QMenu(m_button);
    for (const QString &name : names) {
        connect(menu->addAction(name), &QAction::triggered, this,
                [this, name] { Q_EMIT sendRequested(true, name); });
    }
    m_button->setMenu(menu);
}

void WCLKInvitationBanner::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int W = width(), H = height();
    int right = W - 8;
    if (m_button) {
        const int bw = qMin(m_button->sizeHint().width(), W / 2);
        m_button->setGeometry(right - bw, (H - 22) / 2, bw, 22);
        right -= bw + 6;
    }
    m_message->setGeometry(8, 2, qMax(0, right - 8), H - 4);
}

void WCLKInvitationBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_kind == WCLKDetailsRows::Banner::MissingAttendee ? QColor(250, 226, 222)
                                                                                   : QColor(255, 246, 206));
    painter.setPen(QColor(200, 180, 120));
    painter.drawLine(0, 0, width(), 0);
}
