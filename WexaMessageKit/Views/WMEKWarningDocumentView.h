#pragma once

#include <QWidget>

class QLabel;

// The bar under the message body that shows a warning (amber, with a
// warning sign) or a note (blue, with an "i").
class WMEKWarningDocumentView : public QWidget
{
    Q_OBJECT
public:
    explicit WMEKWarningDocumentView(QWidget *parent = nullptr);

    void setIsWarning(bool warning) { m_isWarning = warning; update(); }
    bool isWarning() const { return m_isWarning; }
    void setText(const QString &text);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_isWarning = true;
    QLabel *m_text;
};
