#include "WABEventModelProtocol.h"
