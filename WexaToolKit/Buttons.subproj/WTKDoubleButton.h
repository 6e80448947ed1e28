#pragma once

#include <QImage>
#include <QWidget>

class QPalette;
class WTKButton;

// Whether the Aqua look takes the graphite pictures: the palette's accent
// (its active selection colour) is grey.
bool wtkUsesGraphiteTint(const QPalette &palette);

// A two-segment image switch, 53 x 26: a left and a right half over a
// background picture that shows which half is selected. Each half has its
// own action, emitted as leftActivated() / rightActivated().
class WTKDoubleButton : public QWidget
{
    Q_OBJECT
public:
    enum Mode { AquaMode = 0, MetalMode = 1 };

    explicit WTKDoubleButton(QWidget *parent = nullptr);
    ~WTKDoubleButton() override;

    // Starts following the halves' mouse-downs (pressed pictures) and the
    // palette, and selects the left half, which emits leftActivated() once.
    void awakeFromNib();

    void setImageForLeftButton(const QImage &image);
    void setImageForRightButton(const QImage &image);
    void setToolTipForLeftButton(const QString &toolTip);
    void setToolTipForRightButton(const QString &toolTip);
    void setAquaMode() { m_mode = AquaMode; }
    void setMetalMode() { m_mode = MetalMode; }

    WTKButton *leftButton() const { return m_leftButton; }
    WTKButton *rightButton() const { return m_rightButton; }
    // The picture shown now and the name it was loaded under.
    QImage picture() const { return m_picture; }
    QString pictureName() const { return m_pictureName; }

    QSize sizeHint() const override { return QSize(53, 26); }

Q_SIGNALS:
    void leftActivated();
    void rightActivated();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _leftButtonDown();
    void _leftButtonActivated();
    void _rightButtonDown();
    void _rightButtonActivated();
    void _updateButtonTheme();
    void _drawPictures();
    void loadPicture(const char *metal, const char *blue, const char *graphite);

    WTKButton *m_leftButton = nullptr;  // child widget
    WTKButton *m_rightButton = nullptr; // child widget
    QImage m_leftIcon, m_rightIcon;
    QImage m_loadedPicture; // the picture as loaded, without the icons
    QImage m_picture;       // what is shown: the loaded picture with the icons
    QString m_pictureName;
    int m_mode = AquaMode;
    bool m_observing = false;
};
