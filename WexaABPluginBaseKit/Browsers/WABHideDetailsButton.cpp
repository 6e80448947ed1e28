#include "WABHideDetailsButton.h"

#include "WABBrowserArtwork.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/ui/PaletteColors.h"

#include <QIcon>
#include <QPixmap>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

namespace {

// The button's picture is drawn for a light title row; in a dark palette
// its lightness is turned over, as the header pictures beside it are.
class PaletteIconButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        const QImage light = icon().pixmap(option.iconSize, devicePixelRatioF()).toImage();
        option.icon = QIcon(QPixmap::fromImage(platform::imageFor(light, palette())));
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
    }
};

} // namespace

QToolButton *WABHideDetailsButton::make(QWidget *parent)
{
    auto *button = new PaletteIconButton(parent);
    button->setFixedSize(16, 17);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(QPixmap::fromImage(WABBrowserArtwork::hideDetailsImage())));
    button->setToolTip(
        platform::localizedString(QStringLiteral("Show/Hide Details View"), QStringLiteral("NV4Strings")));
    return button;
}
