#pragma once

#include "WDVKHttpMessage.h"

#include <QString>

#include <memory>
#include <optional>

class WDVKXMLNode;

// "WDVKCalDAVErrorDomain": the domain of the errors the library makes itself.
extern const QString WDVKCalDAVErrorDomain;
// Transport failures keep Qt Network's code under this domain, parser
// failures QXmlStreamReader's.
extern const QString WDVKNetworkErrorDomain;
extern const QString WDVKXMLParserErrorDomain;

// An error handed to a completion; an empty domain means no error.
struct WDVKError
{
    QString domain;
    int code = 0;
    QString description;
    QString failureReason;
    // "XMLDocument": the parsed answer that lacked what was looked for.
    std::shared_ptr<const WDVKXMLNode> xmlDocument;
    // "connection" and "response": the request as sent (method and URL) and
    // the answer's header.
    QString request;
    std::optional<WDVKHttpResponse> response;
    std::shared_ptr<const WDVKError> underlyingError;

    bool isError() const { return !domain.isEmpty(); }
    explicit operator bool() const { return isError(); }

    static WDVKError make(const QString &domain, int code, const QString &description)
    {
        WDVKError error;
        error.domain = domain;
        error.code = code;
        error.description = description;
        return error;
    }
};
