#pragma once

#include <memory>

namespace platform {
class ManagedObjectModel;
}

// The "WexaCoreRecord" model of the communication store, built in code: the
// six communication entities below an abstract "CoreRecord", the person rows
// of contacts and of e-mail addresses, mailboxes, files, addresses and the
// mirror rows of categories and projects.
namespace WCMKCoreRecordModel {
std::shared_ptr<const platform::ManagedObjectModel> model();
}
