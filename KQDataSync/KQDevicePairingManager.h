#pragma once

#include "KQPairingManager.h"

#include <stdexcept>
#include <string>

// Raised by KQDevicePairingManager::sharedInstance.
class KQIncompatiblePlatform : public std::logic_error
{
public:
    KQIncompatiblePlatform();
    // "Incompatible platform!"
    static const char *name();
    // what() is the reason.
};

// The pairing manager of a slave device. This library runs on the master
// only: asking for the device's instance is a programming error.
class KQDevicePairingManager : public KQPairingManager
{
public:
    // Always throws KQIncompatiblePlatform.
    [[noreturn]] static KQDevicePairingManager &sharedInstance();
};
