#pragma once

// Registers the record editor and the kind panels with WCMKEditionControllers
// (done when the library loads; tests call it again after replacing them).
void wcmkRegisterEditionControllers();
