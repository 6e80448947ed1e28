#pragma once

#include <QPointer>
#include <QWidget>

// A bar of buttons and one stretching field (the last child view, or the one
// before a trailing view), laid out
// left to right at every drawing over a grey gradient. The darker kind is
// the other box.
class WABHBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool drawBackground READ drawBackground WRITE setDrawBackground)

public:
    enum class Look { Light, Dark };

    explicit WABHBox(QWidget *parent = nullptr, Look look = Look::Light);
    ~WABHBox() override;

    bool drawBackground() const { return m_drawBackground; }
    void setDrawBackground(bool draw) { m_drawBackground = draw; }
    Look look() const { return m_look; }

    // Lays the child views out now.
    virtual void layoutViews();
    // A view added last that keeps its size at the bar's right end (a
    // button): the view before it takes the stretch instead, and ends
    // kTrailingGap points before it.
    void setTrailingView(QWidget *view);
    // Puts a view (a button of the bar) into the bar, 2 points from its top,
    // after the views already there.
    void addRaisedView(QWidget *view);
    static constexpr int kTrailingGap = 4;

    // The bars' backgrounds, shared with the other box views.
    static void paintLightBackground(QPainter &painter, const QSize &size);
    static void paintDarkBackground(QPainter &painter, const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;
    virtual bool windowLooksActive() const;
    virtual void paintBackground(QPainter &painter);
    QList<QWidget *> childViews() const;

private:
    bool m_drawBackground = false;
    Look m_look;
    QPointer<QWidget> m_trailing;
};

// The same bar with the darker background.
class WABOtherHBox : public WABHBox
{
    Q_OBJECT

public:
    explicit WABOtherHBox(QWidget *parent = nullptr) : WABHBox(parent, Look::Dark) {}
};

// The bar whose second-to-last view stretches and whose last view sits at
// the right end.
class WABSuperHBox : public WABHBox
{
    Q_OBJECT

public:
    explicit WABSuperHBox(QWidget *parent = nullptr);
    void layoutViews() override;

protected:
    void paintBackground(QPainter &painter) override;
};
