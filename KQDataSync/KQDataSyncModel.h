#pragma once

#include <memory>

namespace platform {
class ManagedObjectModel;
}

// The model "KQDataSyncModelV1": Pairing, Master, Slave and Change with their
// record classes. Deleting a pairing deletes its master and slave, and
// deleting a side deletes its changes. Made once, shared by every manager.
std::shared_ptr<const platform::ManagedObjectModel> kqDataSyncModelV1();
