#pragma once

#include "WABSHPeerMetadata.h"

#include <QMutex>

#include <memory>

class WABRDVCategoryController;
class WCKRemoteAddressBook;
class WFKNode;

// What a contact sharing peer tells about itself (see WABSHPeerMetadata).
// A record of a remote peer also keeps, on this side only, its node in the
// contacts source list, its shared address book once received, the
// categories that came with it, and whether its last answer held no
// address book ("empty share": not asked again until its metadata changes).
// None of these travel, and a refresh of the metadata keeps them.
class WABRDVPeerMetadata : public WABSHPeerMetadata
{
public:
    WABRDVPeerMetadata();
    ~WABRDVPeerMetadata() override;

    QDateTime remoteAddressBookLastUpdateDate() const { return remoteManagerLastUpdateDate(); }
    bool remoteAddressBookIsEditable() const { return remoteManagerIsEditable(); }
    void setRemoteAddressBookIsEditable(bool editable) { setRemoteManagerIsEditable(editable); }

    std::shared_ptr<WFKNode> pluginNode() const { return m_node; }
    void setPluginNode(const std::shared_ptr<WFKNode> &node) { m_node = node; }

    std::shared_ptr<WCKRemoteAddressBook> remoteAddressBook() const;
    std::shared_ptr<WABRDVCategoryController> categoryController() const;
    // Both together, as an answer brings them (an empty share brings the
    // categories alone); none drops both.
    void setRemoteAddressBook(const std::shared_ptr<WCKRemoteAddressBook> &addressBook,
        const std::shared_ptr<WABRDVCategoryController> &categories);

    bool isEmptyShare() const;
    void setEmptyShare(bool empty);

    // Copies what travels; a change of what travels ends an empty share.
    void setMetadata(const WDOPKPeerMetadata &other) override;

private:
    std::shared_ptr<WFKNode> m_node;
    mutable QMutex m_mutex;
    std::shared_ptr<WCKRemoteAddressBook> m_remoteAddressBook;
    std::shared_ptr<WABRDVCategoryController> m_categoryController;
    bool m_emptyShare = false;
};

using WABRDVPeerMetadataPtr = std::shared_ptr<WABRDVPeerMetadata>;

inline WABRDVPeerMetadataPtr rdvMetadata(const WDOPKPeerMetadataPtr &metadata)
{
    return std::dynamic_pointer_cast<WABRDVPeerMetadata>(metadata);
}
