#pragma once

#include "platform/ui/Painting.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <functional>

// The column of six week numbers beside a day grid. Enabled (week mode) a
// click picks a week; disabled (day and month modes) a double click on a week
// number is reported. It draws its own rounded background and selection.
class WTKWeekMatrix : public QWidget
{
    Q_OBJECT
public:
    explicit WTKWeekMatrix(QWidget *parent = nullptr);
    ~WTKWeekMatrix() override;

    static constexpr int numberOfRows() { return 6; }

    QString titleOfCell(int tag) const;
    void setTitleOfCell(int tag, const QString &title);
    bool isCellEnabled(int tag) const;
    void setCellEnabled(int tag, bool enabled);
    // The selected row, −1 for none.
    int selectedRow() const { return m_selected; }
    void selectRow(int row);
    void deselectAllCells();

    // The matrix's own enabled state (read by the mouse handling).
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    void setBackgroundColor(const QColor &color);
    void setSelectionColor(const QColor &color);
    QColor selectionColor() const { return m_selection; }
    // 0 regular (22 × 24 cells, spacing 1 × 1), 1 small (21 × 18, spacing 0 × 1).
    void setControlSize(int size);
    int controlSize() const { return m_controlSize; }
    QSize cellSize() const { return m_cellSize; }
    QSize intercellSpacing() const { return m_spacing; }
    void setLeopardInterface(bool leopard) { m_leopard = leopard; update(); }
    bool leopardInterface() const { return m_leopard; }

    // The single action (a week picked while enabled).
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    // A double click while disabled: the week handler gets the number, then
    // the double action runs. Both are needed.
    void setWeekDoubleClickHandler(std::function<void(const QString &)> handler) { m_weekDoubleClick = std::move(handler); }
    void setDoubleAction(std::function<void()> action) { m_doubleAction = std::move(action); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int rowAt(const QPointF &point) const;

    std::array<QString, 6> m_titles;
    std::array<bool, 6> m_cellEnabled;
    int m_selected = -1;
    bool m_enabled = true;
    QColor m_background = platform::namedLightGray();
    QColor m_selection = QColor(94, 163, 237);
    int m_controlSize = 0;
    QSize m_cellSize = QSize(22, 24);
    QSize m_spacing = QSize(1, 1);
    bool m_leopard = false;
    std::function<void()> m_action;
    std::function<void(const QString &)> m_weekDoubleClick;
    std::function<void()> m_doubleAction;
};
