#pragma once

#include <QWidget>

class WEKPage;

// Shows one page on screen at one pixel a point, on white. The page is not
// owned: whoever holds the chain keeps it alive while the widget shows it.
class WEKPageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit WEKPageWidget(QWidget *parent = nullptr);

    const WEKPage *page() const { return m_page; }
    // Resizes the widget to the page; nullptr shows an empty white sheet.
    void setPage(const WEKPage *page);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const WEKPage *m_page = nullptr;
};
