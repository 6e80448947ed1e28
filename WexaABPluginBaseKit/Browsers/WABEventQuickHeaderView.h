#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>

class WTKTableHeaderCell;

// The dark header of a quick day pane: the day's title across the width,
// and a blank cell in the 14 points at the right above the list's scroller.
// Both are the toolkit's header cells in their HUD look, titles centred.
class WABEventQuickHeaderView : public QWidget
{
    Q_OBJECT

public:
    explicit WABEventQuickHeaderView(QWidget *parent = nullptr);
    ~WABEventQuickHeaderView() override;

    QString dayTitle() const;
    void setDayTitle(const QString &title);

    // Where the two cells go for a width and height.
    static QRect mainCellRect(const QSize &size);
    static QRect scrollCellRect(const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<WTKTableHeaderCell> m_mainCell;
    std::unique_ptr<WTKTableHeaderCell> m_scrollCell;
};
