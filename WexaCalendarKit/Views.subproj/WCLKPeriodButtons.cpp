#include "WCLKPeriodButtons.h"

#include "WCLKDrawingStyle.h"

#include "platform/foundation/LocalizedString.h"

#include <QToolButton>

WCLKPeriodButtons::WCLKPeriodButtons(QWidget *view)
    : QObject(view)
{
    const std::pair<QString, void (WCLKPeriodButtons::*)()> buttons[] = {
        {QStringLiteral("\u25C0"), &WCLKPeriodButtons::previousActivated},
        {platform::localizedString(QStringLiteral("Today"), QStringLiteral("WCLKStrings")),
         &WCLKPeriodButtons::todayActivated},
        {QStringLiteral("\u25B6"), &WCLKPeriodButtons::nextActivated}};
    for (const auto &[title, signal] : buttons) {
        auto *button = new QToolButton(view);
        button->setText(title);
        button->setFont(WCLKDrawingStyle::detailsFont(11));
        button->setAutoRaise(false);
        connect(button, &QToolButton::clicked, this, signal);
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
    for (QToolButton *button : std::as_const(m_buttons))
        button->setVisible(visible);
}
