#pragma once

// The combined presence view with room for two services side by side: the
// first half is Skype's, the second the instant-messaging service's. The
// text, audio and video pull-downs each offer one item per service. The
// service controllers write their half (setMultipleService).

#include "WABKPresenceLogic.h"

#include <QObject>

#include <memory>

class QAction;
class QLabel;
class QToolButton;
class QWidget;
class WABKDetailsServiceController;

class WABKMultipleServiceController : public QObject
{
    Q_OBJECT
public:
    enum Half { First = 0, Second = 1 };

    explicit WABKMultipleServiceController(QObject *parent = nullptr);
    ~WABKMultipleServiceController() override;

    QWidget *statusView() const;
    QLabel *imageView(Half half) const;
    QLabel *textField(Half half) const;
    QToolButton *popUpButton(WABKChatKind kind) const;
    // The item that starts a chat of that kind on a half's service.
    QAction *item(Half half, WABKChatKind kind) const;

    // Written by a service controller: its image, text and colour, and its
    // items enabled and aimed at it (or disabled with no target).
    void updateHalf(Half half, const WABKPresenceDisplay &display, const QImage &image,
                    WABKDetailsServiceController *service);
    // The target an item starts its chat on (null: none).
    WABKDetailsServiceController *itemTarget(Half half, WABKChatKind kind) const;
    void updateFromServices() {}

private:
    struct Private;
    std::unique_ptr<Private> d;
};
