#pragma once

#include <QImage>
#include <QWidget>

// The message strip's text: a small picture at the left, then the text.
class WABProjectMessageTextField : public QWidget
{
    Q_OBJECT

public:
    explicit WABProjectMessageTextField(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QImage image() const { return m_image; }
    void setImage(const QImage &image);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QImage m_image;
};
