#pragma once

// The look shared by the contact rows: fonts, the grey label column with its
// roll-over pill, the value highlight and the round add and remove buttons.

#include <QFont>
#include <QIcon>
#include <QRectF>
#include <QString>

class QPainter;
class QToolButton;
class QWidget;

namespace WABKRowArtwork {

QFont detailsFont(qreal size = 12);
QFont boldDetailsFont(qreal size = 11);
QColor labelColor();
QColor highlightColor();
// The label right-aligned in its column; on a blue pill while highlighted.
void paintLabel(QPainter &painter, const QRectF &column, const QString &text, bool highlighted);
void paintValueHighlight(QPainter &painter, const QRectF &rect);
// A 13-point round button with a plus (add) or a minus.
QToolButton *makeRoundButton(QWidget *parent, bool plus);

// The pictures of the chat menus' three conversation items: a speech
// bubble, a handset and a camera, 16 by 16; the Skype ones in Skype's blue.
enum class ChatPicture { Text, Audio, Video };
QIcon chatMenuIcon(ChatPicture picture, bool skype);

// The picture of a contact in a menu of contacts, 24 by 24: its own
// picture, or a head and shoulders when it has none (or none readable).
QIcon contactMenuIcon(const QByteArray &pictureData);

} // namespace WABKRowArtwork
