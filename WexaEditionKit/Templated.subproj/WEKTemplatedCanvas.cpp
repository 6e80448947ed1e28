#include "WEKTemplatedCanvas.h"

#include "WEKTemplateValues_p.h"
#include "platform/foundation/Log.h"

WEKTemplatedCanvas::WEKTemplatedCanvas() = default;
WEKTemplatedCanvas::WEKTemplatedCanvas(const QVariantMap &template_)
{
    setInformationData(template_);
}

WEKTemplatedCanvas::~WEKTemplatedCanvas() = default;

void WEKTemplatedCanvas::setInformationData(const QVariantMap &template_)
{
    if (m_hasInformationData && template_ == m_informationData)
        return;
    m_informationData = template_;
    m_hasInformationData = true;
    processInformationData();
}

QList<const WEKPage *> WEKTemplatedCanvas::pages() const
{
    QList<const WEKPage *> out;
    for (const auto &page : m_documentPages)
        out.append(page.get());
    return out;
}

WEKListPage *WEKTemplatedCanvas::pageAtIndex(qint64 index) const
{
    if (index < 0 || index >= qint64(m_documentPages.size()))
        return nullptr;
    return m_documentPages[size_t(index)].get();
}

void WEKTemplatedCanvas::processInformationData()
{
    m_documentPages.clear();
    convertValues();
}

QVariantMap WEKTemplatedCanvas::convertValues() const
{
    return {};
}

void WEKTemplatedCanvas::treatError(qint64 code) const
{
    platform::log(QStringLiteral("error %1 occured").arg(code));
}

WEKListTemplatedCanvas::WEKListTemplatedCanvas(const QVariantMap &template_)
{
    setInformationData(template_);
}

QVariantMap WEKListTemplatedCanvas::convertValues() const
{
    return informationData();
}

void WEKListTemplatedCanvas::processInformationData()
{
    const QVariantMap values = convertValues();
    setDocumentPages({});
    const QString paperKeys[] = {QStringLiteral("paperWidth"),      QStringLiteral("paperHeight"),
                                 QStringLiteral("paperLeftMargin"), QStringLiteral("paperRightMargin"),
                                 QStringLiteral("paperTopMargin"),  QStringLiteral("paperBottomMargin")};
    for (const QString &key : paperKeys) {
        if (!values.contains(key)) {
            treatError(1);
            return;
        }
    }
    const float width = values.value(paperKeys[0]).toFloat(), height = values.value(paperKeys[1]).toFloat();
    const float left = values.value(paperKeys[2]).toFloat(), right = values.value(paperKeys[3]).toFloat();
    const float top = values.value(paperKeys[4]).toFloat(), bottom = values.value(paperKeys[5]).toFloat();
    if (left + right >= width || top + bottom >= height) {
        treatError(2);
        return;
    }
    const QSizeF zone(width - left - right, height - top - bottom);
    setPaperInformationZoneSize(zone);
    if (values.value(QStringLiteral("layoutDifferentOnFirstPage")).toBool())
        platform::log(QStringLiteral("Templated printout: a different first-page layout is not supported; "
                                     "the first page is laid out like the others"));

    const QColor background = WEKTemplateValues::color(values, QStringLiteral("pageBGColor"), QColor());
    std::vector<std::unique_ptr<WEKListPage>> pages;
    QVariantList texts, lists;
    for (const QVariant &value : values.value(QStringLiteral("blocks")).toList()) {
        const QVariantMap block = value.toMap();
        if (!block.contains(QStringLiteral("blocktype")))
            continue;
        if (block.value(QStringLiteral("blocktype")).toInt() == 4)
            lists.append(block);
        else
            texts.append(block);
        // Each list block yields its run of pages at once; every block
        // places at least one line or carries nothing, so the run ends.
        while (!lists.isEmpty()) {
            auto page = std::make_unique<WEKListPage>(QRectF(QPointF(0, 0), zone));
            page->setBgColor(background);
            lists = page->setBlocksData(texts, lists);
            pages.push_back(std::move(page));
        }
    }
    setDocumentPages(std::move(pages));
}
