#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QWidget>

class QLabel;
class WPKIconbarPrefItem;

// Geometry of a category row of the Show All page, in widget coordinates
// (y downward). A row holds its items in lines of width / 85 items, each line
// 52 points high, under a 36-point band for the category name.
namespace WPKIconBarGeometry {
// Items per line: at least 1.
int itemsPerLine(int rowWidth);
// 36 for no items, 36 + 52 per line of items.
int rowHeight(int rowWidth, int itemCount);
// Top-left of the item in place slot (from 0) of a row rowHeight high whose
// slots in use run up to slotCount: slots side by side from 15 points in,
// perLine to a line, the last line 6 points above the row's foot and earlier
// lines above it.
QPoint itemOrigin(int rowWidth, int rowHeight, int slotCount, int slot);
// The category name: 10 points in, 4 below the top, 22 high.
QRect categoryNameFrame(int rowWidth);
} // namespace WPKIconBarGeometry

// One category row of the Show All page: the category name at the top left
// and the icons of its clients. A row is grey on alternate rows; while a
// search is active it is veiled, matching icons spared.
class WPKPreferencesIconBar : public QWidget
{
    Q_OBJECT
public:
    explicit WPKPreferencesIconBar(QWidget *parent = nullptr);
    ~WPKPreferencesIconBar() override;

    // A null name is ignored.
    void setCategoryNameString(const QString &name);
    QString categoryNameString() const;
    // Appends the item (not a second time) and places it next to the last
    // item of the row.
    void addIconbarItem(WPKIconbarPrefItem *item);
    // Removes the item; the others keep their places, also when the row is
    // sized again.
    void removeIconbarItem(WPKIconbarPrefItem *item);
    const QList<WPKIconbarPrefItem *> &iconbarArray() const { return m_iconbarArray; }

    // The row's height from its items at its width.
    void sizeToFit();
    void setGrayEnabled(bool gray) { m_grayMode = gray; update(); }
    bool grayEnabled() const { return m_grayMode; }
    void setDarker(bool darker);
    bool darker() const { return m_darker; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Veil;
    void placeItems();
    void forgetItem(qsizetype index);

    QLabel *m_categoryNameTextField = nullptr;
    Veil *m_veil = nullptr; // drawn over the items
    QList<WPKIconbarPrefItem *> m_iconbarArray;
    QList<int> m_slots; // the place of each item of m_iconbarArray, kept from its addition
    bool m_grayMode = false;
    bool m_darker = false;
};
