#pragma once

#include "WABTitledPane.h"

#include <QWidget>

class WTKBorderView;
class WTKMetalTextField;

// A list, outline or text under a thin title bar (17 points). The bar holds
// the title text, or a view given in its place; a third view put into the
// bar sits at its right end as a corner button.
class WABGroupView : public QWidget, public WABTitledPane
{
    Q_OBJECT

public:
    static const QColor &lineGrey();

    WABGroupView(const QString &title, QWidget *content, QWidget *parent = nullptr);
    // A title bar 16 points high holding titleView; no title text.
    WABGroupView(QWidget *titleView, QWidget *content, QWidget *parent = nullptr);
    ~WABGroupView() override;

    QWidget *contentView() const { return m_content; }
    // The title bar, made (titled "No Title") when missing.
    WTKBorderView *pluginTitleView();
    WTKMetalTextField *titleTextField() const { return m_titleText; }

    QString title() const override;
    void setTitle(const QString &title) override;
    void setTitleFont(const QFont &font);
    void setTextColor(const QColor &color);
    void setBorderMode(int mode);
    void setBackgroundColor(const QColor &color);
    void setDrawBackground(bool draw) { m_drawBackground = draw; }
    bool drawsBackground() const { return m_drawBackground; }
    // The edited look: inverted title and the metal bar.
    void setEdited(bool edited);
    bool isEdited() const { return m_edited; }

    // Places the bar and the content for the current size.
    virtual void layoutViews();

protected:
    // The content only; the subclass makes the title bar.
    struct ContentOnly
    {
    };
    WABGroupView(ContentOnly, QWidget *content, QWidget *parent);
    void makeTitleBar(const QString &title);
    // The title text inverted while edited (a bar in the fill mode keeps
    // the colours its owner set).
    virtual void applyTitleColours();
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    QWidget *m_content = nullptr;
    WTKBorderView *m_titleBar = nullptr;
    WTKMetalTextField *m_titleText = nullptr;
    bool m_drawBackground = false;
    bool m_edited = false;
};
