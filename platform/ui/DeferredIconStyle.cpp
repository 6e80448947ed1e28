#include "platform/ui/DeferredIconStyle.h"

#include "platform/ui/DeferredIcon.h"

#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <optional>

namespace platform {

DeferredIconStyle::DeferredIconStyle(QStyle *base)
    : QProxyStyle(base)
{ }

QIcon DeferredIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                      const QWidget *widget) const
{
    // The option's fields the icon depends on (its direction, state and
    // palette) are kept by value, the widget only while it lives.
    std::optional<QStyleOption> kept;
    if (option)
        kept.emplace(*option);
    QPointer<const QWidget> keptWidget(widget);
    QPointer<const QStyle> base(baseStyle());
    return deferredIcon([base, standardIcon, kept, keptWidget] {
        return base ? base->standardIcon(standardIcon, kept ? &*kept : nullptr, keptWidget.data()) : QIcon();
    });
}

void DeferredIconStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                      const QWidget *widget) const
{
    if (element == PE_FrameFocusRect && option && (option->state & State_Item) && widget
        && widget->property(NoItemFocusFrameProperty).toBool())
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

} // namespace platform
