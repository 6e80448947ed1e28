#pragma once

// Starts the kit: the first call makes the SMTP controller known by its name
// ("WEMKSendEmailWithSMTPController") to callers that cannot link the kit;
// later calls do nothing. It loads nothing.
void WexaEmailKitInitialize();
