#include "WABRDVPeerMetadata.h"

#include "WABRDVCategoryController.h"
#include "WABRDVModification.h"

#include "WCKRemoteAddressBook.h"
#include "WFKNode.h"

WABRDVPeerMetadata::WABRDVPeerMetadata()
    : WABSHPeerMetadata(WABRDVModification::recordKind())
    , m_node(WFKNode::treeNodeWithData(QVariantMap()))
{
}

WABRDVPeerMetadata::~WABRDVPeerMetadata() = default;

std::shared_ptr<WCKRemoteAddressBook> WABRDVPeerMetadata::remoteAddressBook() const
{
    QMutexLocker lock(&m_mutex);
    return m_remoteAddressBook;
}

std::shared_ptr<WABRDVCategoryController> WABRDVPeerMetadata::categoryController() const
{
    QMutexLocker lock(&m_mutex);
    return m_categoryController;
}

void WABRDVPeerMetadata::setRemoteAddressBook(const std::shared_ptr<WCKRemoteAddressBook> &addressBook,
    const std::shared_ptr<WABRDVCategoryController> &categories)
{
    QMutexLocker lock(&m_mutex);
    m_remoteAddressBook = addressBook;
    m_categoryController = categories;
}

bool WABRDVPeerMetadata::isEmptyShare() const
{
    QMutexLocker lock(&m_mutex);
    return m_emptyShare;
}

void WABRDVPeerMetadata::setEmptyShare(bool empty)
{
    QMutexLocker lock(&m_mutex);
    m_emptyShare = empty;
}

void WABRDVPeerMetadata::setMetadata(const WDOPKPeerMetadata &other)
{
    const QVariantMap before = archive();
    WABSHPeerMetadata::setMetadata(other);
    if (archive() != before)
        setEmptyShare(false);
}
