#pragma once

#include <QString>

#include <memory>

class QWidget;

// What shows a rendered HTML preview. The page is given from memory and the
// view loads nothing it names (no script, no remote or local resource).
class WMEKHtmlPreview
{
public:
    virtual ~WMEKHtmlPreview();
    // The view itself; it belongs to the parent it was made with.
    virtual QWidget *widget() const = 0;
    virtual void showHtml(const QString &html) = 0;
};

// Makes the preview view every HTML preview of the kit uses.
std::unique_ptr<WMEKHtmlPreview> wmekMakeHtmlPreview(QWidget *parent);
