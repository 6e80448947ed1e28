#pragma once

#include "WTKTableView.h"

#include <QFont>

#include <optional>

// A table that, while it has no rows, shows a light background and a grey
// one-line message across its middle (when it is taller than 100 points).
class WABKMessageTableView : public WTKTableView
{
    Q_OBJECT
public:
    explicit WABKMessageTableView(QWidget *parent = nullptr);
    void setMessageString(const QString &message);
    QString messageString() const { return m_message; }
    // Where the message goes for a view of that size; empty when the view
    // is too low to show it.
    static QRect messageRect(const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_message;
    std::optional<QFont> m_font;
};
