#include "WABHideDetailsButton.h"

#include "WABBrowserArtwork.h"

#include "platform/foundation/LocalizedString.h"

#include <QIcon>
#include <QPixmap>
#include <QToolButton>

QToolButton *WABHideDetailsButton::make(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setFixedSize(16, 17);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(QPixmap::fromImage(WABBrowserArtwork::hideDetailsImage())));
    button->setToolTip(
        platform::localizedString(QStringLiteral("Show/Hide Details View"), QStringLiteral("NV4Strings")));
    return button;
}
