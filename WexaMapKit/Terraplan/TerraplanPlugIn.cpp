// The principal class of the Terraplan module.

#include "TerraplanController.h"

class TerraplanPlugIn : public TerraplanController
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MapPluginProtocol_iid FILE "TerraplanPlugIn.json")
    Q_INTERFACES(MapPluginProtocol)
};

#include "TerraplanPlugIn.moc"
