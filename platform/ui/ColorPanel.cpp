#include "platform/ui/ColorPanel.h"

#include <atomic>

namespace platform::colorpanel {

namespace {
std::atomic<bool> ignoring{true};
}

bool ignoresAlpha()
{
    return ignoring.load();
}

void setIgnoresAlpha(bool ignores)
{
    ignoring.store(ignores);
}

QColorDialog::ColorDialogOptions options()
{
    QColorDialog::ColorDialogOptions result;
    if (!ignoresAlpha())
        result |= QColorDialog::ShowAlphaChannel;
    return result;
}

QColor getColor(const QColor &initial, QWidget *parent, const QString &title)
{
    return QColorDialog::getColor(initial, parent, title, options());
}

} // namespace platform::colorpanel
