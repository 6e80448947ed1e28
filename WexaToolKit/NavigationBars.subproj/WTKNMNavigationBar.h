#pragma once

#include "WTKNavigationBarBase.h"

// The two rows of the NM bar's base line under the tabs, in the bar's
// coordinates (y down): one rectangle per filled run and its grey level.
struct WTKBaseLineRun {
    QRect rect;
    qreal white = 0;
};
// The base line of a bar `width` wide and `height` tall whose selected tab
// spans [selectionX, selectionX + selectionWidth) (both 0 for none): in an
// active window it opens under the selected tab; in an inactive one it runs
// unbroken.
QList<WTKBaseLineRun> wtkNMNavigationBarBaseLine(int width, int height, int selectionX, int selectionWidth,
                                                 bool windowLooksActive);

// The new-metal tab strip that sits above a pane: the bar draws the tab
// backgrounds, the separators and a two-line base line; its buttons draw
// only their titles and images, with a short title when narrow.
class WTKNMNavigationBar : public WTKNavigationBarBase
{
    Q_OBJECT
public:
    explicit WTKNMNavigationBar(QWidget *parent = nullptr);
    ~WTKNMNavigationBar() override;

    void addButtonWithTitle(const QString &title, const QImage &image, QObject *target = nullptr,
                            WTKAction action = {}) override;
    void addButtonWithTitle(const QString &title, const QString &shortTitle, const QImage &image,
                            QObject *target = nullptr, WTKAction action = {});

    void highlightButtonAtIndex(qint64 index) override;
    void pressButtonAtIndex(qint64 index) override;
    // The last pressed button; −1 after every highlighting.
    qint64 pressedButtonIndex() const { return m_pressedIndex; }

    void draw(QPainter &painter, bool windowLooksActive) const override;

protected:
    QRect buttonRect(qint64 index) const override;

private:
    qint64 m_pressedIndex = -1;
};
