#pragma once

#include <QWidget>

#include <memory>

class WTKTableHeaderCell;

// One list header drawn across the whole view by a WTKTableHeaderCell: the
// header strip of a single-column list whose rows are not drawn by a table
// with its own header. The title is also the view's accessible name, so it
// reads as the header it shows.
class WTKHeaderCellView : public QWidget
{
    Q_OBJECT
public:
    // The height of the toolkit's list headers.
    static constexpr int kHeaderHeight = 17;

    explicit WTKHeaderCellView(QWidget *parent = nullptr);
    WTKHeaderCellView(int headerStyle, const QString &title, Qt::Alignment alignment, QWidget *parent = nullptr);
    ~WTKHeaderCellView() override;

    WTKTableHeaderCell &cell();
    const WTKTableHeaderCell &cell() const;

    QString title() const;
    void setTitle(const QString &title);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<WTKTableHeaderCell> m_cell;
};
