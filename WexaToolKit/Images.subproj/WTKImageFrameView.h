#pragma once

#include <QImage>
#include <QWidget>

// The plain image view the toolkit's picture views share: one image,
// scaled into the view by a scaling rule and centred, optionally framed,
// drawn faded while the view is disabled.
class WTKImageFrameView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QImage image READ image)
public:
    enum ImageScaling {
        ScaleProportionallyDown = 0,
        ScaleAxesIndependently = 1,
        ScaleNone = 2,
        ScaleProportionallyUpOrDown = 3,
    };
    enum FrameStyle { FrameNone = 0, FramePhoto = 1, FrameGrayBezel = 2, FrameGroove = 3, FrameButton = 4 };

    explicit WTKImageFrameView(QWidget *parent = nullptr);
    ~WTKImageFrameView() override;

    virtual void setImage(const QImage &image);
    QImage image() const { return m_image; }
    void setImageScaling(int scaling);
    int imageScaling() const { return m_imageScaling; }
    void setImageFrameStyle(int style);
    int imageFrameStyle() const { return m_frameStyle; }
    // Where in the bounds the image sits when it does not fill them;
    // centred unless told.
    void setImageAlignment(Qt::Alignment alignment);
    Qt::Alignment imageAlignment() const { return m_imageAlignment; }
    // Whether drops may replace the picture.
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }

    // Where an image of the size is drawn in bounds under the rule.
    static QRectF imageRect(const QSizeF &imageSize, const QRectF &bounds, int scaling,
                            Qt::Alignment alignment = Qt::AlignCenter);

    QSize sizeHint() const override { return QSize(64, 64); }

protected:
    void paintEvent(QPaintEvent *event) override;
    // Whether the disabled look applies; a steady view answers false.
    virtual bool drawsDisabledLook() const { return !isEnabled(); }
    // Drawn over the image by subclasses.
    virtual void drawOverlay(QPainter &painter) { Q_UNUSED(painter); }

private:
    QImage m_image;
    int m_imageScaling = ScaleProportionallyDown;
    int m_frameStyle = FrameNone;
    Qt::Alignment m_imageAlignment = Qt::AlignCenter;
    bool m_editable = false;
};
