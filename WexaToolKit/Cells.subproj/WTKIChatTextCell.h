#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;
class QPalette;

// Where a chat cell puts its parts in a frame (y down).
struct WTKIChatTextCellLayout {
    QPointF pictureOrigin;   // with a picture
    QPointF statusOrigin;    // with a status picture
    QRectF nameRect;
    QRectF statusLineRect;

    static WTKIChatTextCellLayout compute(const QRectF &frame, const QSizeF &picture, const QSizeF &status);
};

// A list cell for a person in the manner of a buddy list: a picture at the
// left, a status picture at the right, the name and a status line under it.
class WTKIChatTextCell
{
public:
    // A picture wider than 24 points is scaled to fit 24 x 24.
    void setImage(const QImage &image);
    QImage image() const { return m_image; }
    void setStatusImage(const QImage &image) { m_statusImage = image; }
    QImage statusImage() const { return m_statusImage; }
    void setSubtitle(const QString &subtitle) { m_subTitle = subtitle; }
    QString subtitle() const { return m_subTitle; }
    void setStringValue(const QString &value) { m_stringValue = value; }
    QString stringValue() const { return m_stringValue; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }

    // Highlighted texts are white only while the list has the focus of the
    // key window. With the list's palette given, a dark one lightens the
    // black and grey texts so that they stay readable.
    void draw(QPainter &painter, const QRectF &frame, bool listHasKeyFocus, const QPalette *palette = nullptr) const;

    // The name's font, the system font of 13, and the status line's, of 11
    // (the toolkit's points, one to a pixel).
    static QFont nameFont();
    static QFont statusFont();

private:
    QImage m_image;
    QImage m_statusImage;
    QString m_subTitle;
    QString m_stringValue;
    bool m_highlighted = false;
};
