#pragma once

#include "WFKNode.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class WCKOrganizationGroup;

// The header over the contact list while an enterprise group, a project or
// a project's step is shown: a picture, a title (drawn over a lighter copy
// of itself) and a subtitle, with a button that opens the group or project
// in a window of its own. Hidden for every other node.
class WABContactListHeader : public QWidget
{
    Q_OBJECT

public:
    struct Content
    {
        QString title;
        QString subtitle;
        QImage image;
    };
    // What the header shows for a node: an enterprise group (its record
    // given) shows its organisation and unit, its primary address on one
    // line and its logo (a building without one); a project its summary and
    // description; a step "project - step" and the project's description.
    // Nothing for the other nodes.
    static std::optional<Content> contentForNode(const WFKNodePtr &node, WCKOrganizationGroup *enterprise);

    explicit WABContactListHeader(QWidget *parent = nullptr);

    // Shows the content, or hides the header for none.
    void setContent(const std::optional<Content> &content);

    QLabel *titleField() const { return m_title; }
    QLabel *subtitleField() const { return m_subtitle; }
    QLabel *imageView() const { return m_image; }
    QPushButton *showDetailsButton() const { return m_showDetails; }

Q_SIGNALS:
    void showDetailsActivated();

private:
    QPointer<QLabel> m_image;
    QPointer<QLabel> m_titleBack;
    QPointer<QLabel> m_title;
    QPointer<QLabel> m_subtitle;
    QPointer<QPushButton> m_showDetails;
};
