#include "WTKButtonAdditions.h"

#include "platform/foundation/Log.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

namespace {
const char *const AlternateSwapProperty = "_wtkAlternateImageSwap";
}

void setupCustomButtonWithImage(QAbstractButton *button, const QImage &image, const QImage &alternateImage)
{
    if (!button)
        return;
    if (image.isNull() || alternateImage.isNull()) {
        platform::log(QStringLiteral("*** Cannot setup button without images ***"));
        return;
    }
    button->setFocusPolicy(Qt::NoFocus);
    button->setText(QString());
    button->setCheckable(false);
    button->setAutoRepeat(false);
    if (auto *push = qobject_cast<QPushButton *>(button))
        push->setFlat(true);
    else if (auto *tool = qobject_cast<QToolButton *>(button))
        tool->setAutoRaise(true);
    button->setStyleSheet(QStringLiteral("border: none; background: transparent; padding: 0px;"));
    const QIcon normal(QPixmap::fromImage(image));
    const QIcon alternate(QPixmap::fromImage(alternateImage));
    button->setIcon(normal);
    button->setIconSize(image.size());
    // Calling it again replaces the images rather than stacking handlers.
    for (const QMetaObject::Connection &c : button->property(AlternateSwapProperty).value<QList<QMetaObject::Connection>>())
        QObject::disconnect(c);
    QList<QMetaObject::Connection> connections;
    connections << QObject::connect(button, &QAbstractButton::pressed, button, [button, alternate] { button->setIcon(alternate); });
    connections << QObject::connect(button, &QAbstractButton::released, button, [button, normal] { button->setIcon(normal); });
    button->setProperty(AlternateSwapProperty, QVariant::fromValue(connections));
}
