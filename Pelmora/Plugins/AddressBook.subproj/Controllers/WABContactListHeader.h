#pragma once

#include "WABListHeaderView.h"
#include "WFKNode.h"

#include <optional>

class WCKOrganizationGroup;

// The header over the contact list while an enterprise group, a project or
// a project's step is shown, with a button that opens the group or project
// in a window of its own. Hidden for every other node.
class WABContactListHeader : public WABListHeaderView
{
    Q_OBJECT

public:
    // What the header shows for a node: an enterprise group (its record
    // given) shows its organisation and unit, its primary address on one
    // line and its logo (a building without one); a project its summary and
    // description; a step "project - step" and the project's description.
    // Nothing for the other nodes.
    static std::optional<Content> contentForNode(const WFKNodePtr &node, WCKOrganizationGroup *enterprise);

    explicit WABContactListHeader(QWidget *parent = nullptr);
};
