#pragma once

#include <QPointer>
#include <QWidget>

class WTKSmartListMaker;

// The box that holds the rule rows, top to bottom, inside a light frame
// with margins of 5 points across and 10 down.
class WTKSmartListAllRowsView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHorizontalMargin = 5;
    static constexpr int kVerticalMargin = 10;

    explicit WTKSmartListAllRowsView(QWidget *parent = nullptr);

    // The rows' own area.
    QWidget *contentView() const { return m_contentView; }
    QPointer<WTKSmartListMaker> parentController;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_contentView = nullptr;
};
