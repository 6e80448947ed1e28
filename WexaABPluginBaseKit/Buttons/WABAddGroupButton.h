#pragma once

#include <QAbstractButton>
#include <QImage>

// The add-group button under the group lists: a plain image button while its
// window looks active; otherwise it dims itself, a flat light grey with its
// image at 0.6 on the bottom-left corner.
class WABAddGroupButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit WABAddGroupButton(QWidget *parent = nullptr);
    ~WABAddGroupButton() override;

    QImage image() const { return m_image; }
    void setImage(const QImage &image);

    // Grey of the dimmed look: device white 207/255.
    static QColor inactiveFill();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The look of an active window; tests answer it.
    virtual bool windowLooksActive() const;

private:
    QImage m_image;
};
