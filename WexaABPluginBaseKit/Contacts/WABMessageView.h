#pragma once

#include <QImage>
#include <QWidget>

// A centred grey message, with an optional picture just above the middle,
// on white: the empty pages of the details panes.
class WABMessageView : public QWidget
{
    Q_OBJECT

public:
    explicit WABMessageView(const QString &message = {}, QWidget *parent = nullptr);

    QString messageString() const { return m_message; }
    void setMessageString(const QString &message);
    QImage messageImage() const { return m_image; }
    void setMessageImage(const QImage &image);

    // Where the text is drawn: the lower half (ten points more without a
    // picture, so the text sits at the middle), centred in it.
    static QRect textRect(const QSize &size, bool hasImage);
    // Where the picture is drawn: centred across, its bottom at the middle.
    static QRect imageRect(const QSize &size, const QSize &imageSize);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_message;
    QImage m_image;
};
