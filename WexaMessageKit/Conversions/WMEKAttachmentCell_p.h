#pragma once

#include <QFont>
#include <QObject>
#include <QTextObjectInterface>

class QTextDocument;

// Draws an attachment picture of a message's document as one cell: the
// picture raised in the cell and its red caption under it. A picture that
// is no attachment goes on to the handler the layout had for pictures.
class WMEKAttachmentCell : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    // Registers the cell on the document's layout, once.
    static void install(QTextDocument &document);

    // The caption's font: the system font at 10 points.
    static QFont captionFont();
    // Pixels a point takes on the screen, as the caption's font measures it.
    static qreal pixelsPerPoint();

    QSizeF intrinsicSize(QTextDocument *document, int position, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int position,
                    const QTextFormat &format) override;

private:
    WMEKAttachmentCell(QTextObjectInterface *pictures, QObject *parent);

    QTextObjectInterface *m_pictures;
};
