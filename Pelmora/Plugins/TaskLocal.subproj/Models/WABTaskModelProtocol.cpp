#include "WABTaskModelProtocol.h"
