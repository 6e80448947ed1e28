#include "KQDevicePairingManager.h"

KQIncompatiblePlatform::KQIncompatiblePlatform()
    : std::logic_error("This class is designed to be a singleton on a slave device. Do not use it on a master "
                       "(use the parent class instead that is not a singleton!)")
{
}

const char *KQIncompatiblePlatform::name()
{
    return "Incompatible platform!";
}

KQDevicePairingManager &KQDevicePairingManager::sharedInstance()
{
    throw KQIncompatiblePlatform();
}
