#pragma once

#include "WEKListPage.h"

#include <QSizeF>
#include <QVariantMap>

#include <memory>
#include <vector>

// A printout described by a template: the paper, its margins and a list of
// text and list blocks. The general canvas holds the template and the pages
// built from it; WEKListTemplatedCanvas builds them. The canvas makes the
// pages; printing them is the client's.
class WEKTemplatedCanvas
{
public:
    WEKTemplatedCanvas();
    // Holds the template and builds its pages (the general canvas builds none).
    explicit WEKTemplatedCanvas(const QVariantMap &template_);
    virtual ~WEKTemplatedCanvas();
    WEKTemplatedCanvas(const WEKTemplatedCanvas &) = delete;
    WEKTemplatedCanvas &operator=(const WEKTemplatedCanvas &) = delete;

    QVariantMap informationData() const { return m_informationData; }
    // A different template builds the pages again; the same one does nothing.
    void setInformationData(const QVariantMap &template_);

    QSizeF paperInformationZoneSize() const { return m_paperInformationZoneSize; }
    void setPaperInformationZoneSize(const QSizeF &size) { m_paperInformationZoneSize = size; }
    const std::vector<std::unique_ptr<WEKListPage>> &documentPages() const { return m_documentPages; }
    void setDocumentPages(std::vector<std::unique_ptr<WEKListPage>> pages) { m_documentPages = std::move(pages); }
    QList<const WEKPage *> pages() const;
    // nullptr for a negative index or past the end.
    WEKListPage *pageAtIndex(qint64 index) const;
    qint64 numberOfPages() const { return m_numberOfPages; }
    void setNumberOfPages(qint64 count) { m_numberOfPages = count; }

protected:
    virtual void processInformationData();
    // The template values to build from.
    virtual QVariantMap convertValues() const;
    // Logs "error <code> occured".
    void treatError(qint64 code) const;

private:
    QVariantMap m_informationData;
    // Whether a template was given: the first one is built even when empty.
    bool m_hasInformationData = false;
    QSizeF m_paperInformationZoneSize;
    std::vector<std::unique_ptr<WEKListPage>> m_documentPages;
    qint64 m_numberOfPages = 0;
};

// Builds the pages of a template: each list block yields as many pages as its
// lines need, each showing the text blocks met before that list block.
// Error 1: a paper value is missing; error 2: the margins leave no room.
class WEKListTemplatedCanvas : public WEKTemplatedCanvas
{
public:
    explicit WEKListTemplatedCanvas(const QVariantMap &template_);

protected:
    void processInformationData() override;
    QVariantMap convertValues() const override;
};
