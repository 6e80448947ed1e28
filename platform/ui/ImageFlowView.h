#pragma once

#include <QHash>
#include <QImage>
#include <QWidget>

#include <functional>

namespace platform {

// A cover flow: one row of item images, the selected one facing the viewer
// in the middle and the others turned away on both sides, with the title
// and subtitle of the selected item under it. Items come from a data
// source by index; each has a unique id and a version, and an item's image
// is asked for again only when its version changes (or the cache is
// cleared).
class ImageFlowView : public QWidget
{
    Q_OBJECT

public:
    struct Item
    {
        QString uid;
        QString version;
        QString title;
        QString subtitle;
    };
    struct DataSource
    {
        std::function<int()> count;
        std::function<Item(int index)> item;
        // The image of an item (asked for only when not cached).
        std::function<QImage(int index, const QSize &size)> image;
    };

    explicit ImageFlowView(QWidget *parent = nullptr);
    ~ImageFlowView() override;

    void setDataSource(DataSource source);
    void reloadData();
    // Forgets every cached image (they are drawn again when shown).
    void clearCache();
    int cachedImageCount() const { return int(m_cache.size()); }
    // How many images the data source was asked for so far.
    int imageRequests() const { return m_imageRequests; }

    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    int numberOfItems() const { return m_count; }
    // The size of the middle cover.
    QSize coverSize() const;
    // The rectangle of the cover at an index (before the turn of side covers).
    QRect coverRect(int index) const;
    int indexAt(const QPoint &point) const;

Q_SIGNALS:
    void selectionDidChange(int index);
    void itemActivated(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QImage coverImage(int index);

    DataSource m_source;
    int m_count = 0;
    int m_selected = -1;
    int m_imageRequests = 0;
    struct Cached
    {
        QString version;
        QImage image;
    };
    QHash<QString, Cached> m_cache;
};

} // namespace platform
