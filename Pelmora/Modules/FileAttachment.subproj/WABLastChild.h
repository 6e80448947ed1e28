#pragma once

#include <QWidget>

// The container views of the attachment panes lay out only their last child.
inline void placeLastChildWidget(QWidget *container, const QRect &frame)
{
    const QObjectList children = container->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (auto *child = qobject_cast<QWidget *>(*it)) {
            child->setGeometry(frame);
            return;
        }
    }
}
