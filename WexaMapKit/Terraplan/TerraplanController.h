#pragma once

// The Yahoo-geocoding map engine: Carteplan's engine with its own name, its
// own coordinate cache, the Yahoo geocoder and the Yahoo map pages.

#include "CarteplanController.h"

class TerraplanController : public CarteplanController
{
    Q_OBJECT
public:
    TerraplanController();

    std::optional<QUrl> getURLForPerson(const platform::ABPersonPtr &person, const QVariantMap &address, int mode,
                                        const QSizeF &size, MapFailure *failure = nullptr) override;

protected:
    std::optional<QStringList> geocode(const QVariantMap &address, MapFailure *failure) override;
};
