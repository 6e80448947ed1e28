#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

class WTKImageTextCell;

// The message strip's text: a small picture at the left, then the text,
// drawn by the toolkit's image-and-text cell as its lists draw it.
class WABProjectMessageTextField : public QWidget
{
    Q_OBJECT

public:
    explicit WABProjectMessageTextField(QWidget *parent = nullptr);
    ~WABProjectMessageTextField() override;

    QString text() const;
    void setText(const QString &text);
    QImage image() const;
    void setImage(const QImage &image);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<WTKImageTextCell> m_cell;
};
