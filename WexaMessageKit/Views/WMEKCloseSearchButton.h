#pragma once

#include <QAbstractButton>
#include <QColor>

// The small round close button beside the template strip's button. It has
// two looks, each with a pressed shade: the plain one (grey disc, white
// cross) while the merged message is shown, and the selected one (white
// disc, blue cross) while the template is edited and the strip's button is lit.
class WMEKCloseSearchButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit WMEKCloseSearchButton(QWidget *parent = nullptr);

    void setSelectedLook(bool selected);
    bool selectedLook() const { return m_selected; }

    // The disc's and the cross's colours of a look.
    static QColor discColor(bool selected, bool down);
    static QColor crossColor(bool selected, bool down);

    QSize sizeHint() const override { return { 18, 18 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected = false;
};
