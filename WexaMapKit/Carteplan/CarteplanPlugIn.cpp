// The principal class of the Carteplan module.

#include "CarteplanController.h"

class CarteplanPlugIn : public CarteplanController
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MapPluginProtocol_iid FILE "CarteplanPlugIn.json")
    Q_INTERFACES(MapPluginProtocol)
};

#include "CarteplanPlugIn.moc"
