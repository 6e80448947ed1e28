#pragma once

#include "WCLKDetailsRows.h"

#include <QWidget>

class QLabel;
class QPushButton;

// One invitation banner under the rows of an inspector: a pale band with a
// message and, except for the missing-attendee banner, a send button. With
// templates the button opens a menu of their names.
class WCLKInvitationBanner : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 34;

    explicit WCLKInvitationBanner(WCLKDetailsRows::Banner kind, QWidget *parent = nullptr);

    WCLKDetailsRows::Banner kind() const { return m_kind; }
    QLabel *messageLabel() const { return m_message; }
    QPushButton *button() const { return m_button; }
    // Templates on: the button offers the names (or sends with no template
    // named when there are none); off: the button sends the plain form.
    void setTemplates(bool useTemplates, const QStringList &names);

Q_SIGNALS:
    // The user asked to send; templateName is meaningful only withTemplate.
    void sendRequested(bool withTemplate, const QString &templateName);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    WCLKDetailsRows::Banner m_kind;
    QLabel *m_message = nullptr;
    QPushButton *m_button = nullptr;
    bool m_useTemplates = false;
};
