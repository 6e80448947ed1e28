#include "WDVKError.h"

const QString WDVKCalDAVErrorDomain = QStringLiteral("WDVKCalDAVErrorDomain");
const QString WDVKNetworkErrorDomain = QStringLiteral("WDVKNetworkErrorDomain");
const QString WDVKXMLParserErrorDomain = QStringLiteral("WDVKXMLParserErrorDomain");
