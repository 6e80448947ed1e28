#pragma once

#include <QString>

// A failure a phone plug-in reports to the host, shown to the user.
struct WABPhoneError
{
    QString domain; // "com.norvale." and the plug-in's name
    int code = 0;
    QString localizedDescription;
};
