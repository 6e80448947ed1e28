#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

// The About window's credits: the text laid out once as an image and
// scrolled slowly upwards, starting again below when it has passed.
class WABCreditsView : public QWidget
{
    Q_OBJECT

public:
    explicit WABCreditsView(QWidget *parent = nullptr);

    // The credits (rich text) laid out at the width; the image is 10 points
    // wider and higher than the text. Empty text gives an empty image.
    static QImage creditsImage(const QString &html, int width);

    void setCredits(const QString &html);
    QImage credits() const { return m_image; }

    // How far the credits have moved up; it wraps after the image and the
    // view's height have gone by.
    int scrollOffset() const { return m_offset; }
    void setScrollOffset(int offset);
    void step();
    void setScrolling(bool on);
    bool isScrolling() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QString m_html;
    QImage m_image;
    int m_offset = 0;
    QTimer m_timer;
};
