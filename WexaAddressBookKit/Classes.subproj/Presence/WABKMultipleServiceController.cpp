#include "WABKMultipleServiceController.h"

#include "WABKDetailsServiceController.h"
#include "WABKPresenceArtwork.h"
#include "WABKPresenceGroundView.h"
#include "WABKStrings.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

struct WABKMultipleServiceController::Private {
    QWidget *view = nullptr;
    QLabel *images[2] = {};
    QLabel *texts[2] = {};
    QToolButton *buttons[3] = {};
    QAction *items[2][3] = {};
    QPointer<WABKDetailsServiceController> targets[2][3];
};

WABKMultipleServiceController::WABKMultipleServiceController(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->view = new WABKPresenceGroundView;
    d->view->setFixedHeight(36);
    auto *layout = new QGridLayout(d->view);
    layout->setContentsMargins(8, 1, 8, 1);
    layout->setVerticalSpacing(0);
    for (int half = 0; half < 2; ++half) {
        d->images[half] = new QLabel(d->view);
        d->images[half]->setFixedSize(16, 16);
        d->texts[half] = new QLabel(d->view);
        layout->addWidget(d->images[half], half, 0);
        layout->addWidget(d->texts[half], half, 1);
    }
    layout->setColumnStretch(1, 1);
    const WABKChatKind kinds[3] = {WABKChatKind::Text, WABKChatKind::Audio, WABKChatKind::Video};
    const QString names[2] = {QStringLiteral("Skype"), QStringLiteral("AIM")};
    for (int k = 0; k < 3; ++k) {
        auto *button = new QToolButton(d->view);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setIcon(QIcon(QPixmap::fromImage(wabkChatServiceImage(kinds[k]))));
        button->setAutoRaise(true);
        QFont small = button->font();
        small.setPointSize(11);
        button->setFont(small);
        auto *menu = new QMenu(button);
        for (int half = 0; half < 2; ++half) {
            QAction *action = menu->addAction(names[half]);
            action->setEnabled(false);
            connect(action, &QAction::triggered, this, [this, half, k] {
                WABKDetailsServiceController *target = d->targets[half][k];
                if (!target)
                    return;
                if (k == 0)
                    target->startTextButtonActivated();
                else if (k == 1)
                    target->startAudioButtonActivated();
                else
                    target->startVideoButtonActivated();
            });
            d->items[half][k] = action;
        }
        button->setMenu(menu);
        layout->addWidget(button, 0, 2 + k, 2, 1);
        d->buttons[k] = button;
    }
}

WABKMultipleServiceController::~WABKMultipleServiceController()
{
    delete d->view;
}

QWidget *WABKMultipleServiceController::statusView() const { return d->view; }
QLabel *WABKMultipleServiceController::imageView(Half half) const { return d->images[half]; }
QLabel *WABKMultipleServiceController::textField(Half half) const { return d->texts[half]; }
QToolButton *WABKMultipleServiceController::popUpButton(WABKChatKind kind) const { return d->buttons[int(kind)]; }
QAction *WABKMultipleServiceController::item(Half half, WABKChatKind kind) const { return d->items[half][int(kind)]; }

WABKDetailsServiceController *WABKMultipleServiceController::itemTarget(Half half, WABKChatKind kind) const
{
    return d->targets[half][int(kind)];
}

void WABKMultipleServiceController::updateHalf(Half half, const WABKPresenceDisplay &display, const QImage &image,
                                               WABKDetailsServiceController *service)
{
    const bool enabled[3] = {display.textEnabled, display.audioEnabled, display.videoEnabled};
    for (int k = 0; k < 3; ++k) {
        d->items[half][k]->setEnabled(enabled[k]);
        d->targets[half][k] = enabled[k] ? service : nullptr;
    }
    if (display.changesImage)
        d->images[half]->setPixmap(QPixmap::fromImage(image));
    if (display.changesText) {
        d->texts[half]->setText(display.text);
        QPalette palette = d->texts[half]->palette();
        palette.setColor(QPalette::WindowText, display.textColor);
        d->texts[half]->setPalette(palette);
    }
}
