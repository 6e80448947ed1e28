#pragma once

#include <QList>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>

// The decisions of the communication details view, as plain functions.
namespace WCMKDetailsLayout {

// Height of the message panel shown under the rows of an e-mail.
inline constexpr int kMessagePanelHeight = 34;

// The items of a pop-up row of the details view by its property key: the
// strings-table key of each title and the value the owner binds (the item's
// position). Empty for a key that is not a pop-up.
QList<QPair<QString, int>> popUpItems(const QString &propertyKey);

// One stop of the keyboard loop: a value control (by dictionary key) or a
// date or duration row entered at its first key view.
struct KeyStop
{
    enum Kind { Control, DateRow, DurationRow };
    Kind kind = Control;
    QString key;
    friend bool operator==(const KeyStop &, const KeyStop &) = default;
};

// The keyboard loop of a kind by its entity name ("Call", "Chat", ...).
QList<KeyStop> keyLoopForEntity(const QString &entity);
// Whether the loop of the kind goes on from its last stop back to its first.
bool keyLoopCloses(const QString &entity);

// Geometry, in top-left coordinates of a view of the given size: the scroll
// view over the rows, which leaves the message panel's height at the bottom
// for an e-mail.
QRect scrollFrame(const QSize &viewSize, bool showsMessagePanel);
// The message panel's button and label inside a panel of the given width,
// with the button's width.
QRect messageButtonFrame(int panelWidth, int buttonWidth);
QRect messageLabelFrame(int panelWidth, int buttonWidth);

} // namespace WCMKDetailsLayout
