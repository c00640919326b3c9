/*
 * RecordingEngine is the paint engine RecordingPage gives QPainter; it appends each drawn text and
 * line to the page's lists, converting device pixels to twips by 1440 / dpi and tagging each with
 * the page's current number. newPage advances that number unless failNewPageAfter stops it, and
 * metric reports the page size and resolution so code laying out in twips sees the paper it
 * expects. onPage and find read the recorded texts back by page.
 */
#include "print/RecordingPage.h"

#include <QFontMetricsF>
#include <QTextItem>

class RecordingEngine : public QPaintEngine
{
public:
    // AllFeatures tells QPainter the engine supports every operation, so drawing calls reach it
    // rather than being emulated.
    explicit RecordingEngine(RecordingPage &page) : QPaintEngine(AllFeatures), m_page(page) {}
    // Returning false makes QPainter::begin fail, which is how failBegin imitates a printer that
    // cannot start.
    bool begin(QPaintDevice *) override { return !m_page.failBegin; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    Type type() const override { return User; }

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QFontMetricsF metrics(item.font(), &m_page);
        const double twips = 1440.0 / m_page.m_dpi;
        // Text is recorded at the top of its line: p is the baseline, so the font ascent, measured
        // at this page's resolution, is subtracted before scaling.
        m_page.texts.push_back({m_page.m_page, item.text(), p.x() * twips, (p.y() - metrics.ascent()) * twips,
                                item.font().pointSizeF(), item.font().family()});
    }
    void drawLines(const QLineF *lines, int count) override
    {
        const double twips = 1440.0 / m_page.m_dpi;
        for (int i = 0; i < count; ++i)
            m_page.lines.push_back({m_page.m_page, QLineF(lines[i].p1() * twips, lines[i].p2() * twips)});
    }
    void drawLines(const QLine *lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QLineF l(lines[i]);
            drawLines(&l, 1);
        }
    }

private:
    RecordingPage &m_page;
};

RecordingPage::RecordingPage(double widthInches, double heightInches, int dpi)
    : m_width(int(widthInches * dpi)), m_height(int(heightInches * dpi)), m_dpi(dpi),
      m_engine(std::make_unique<RecordingEngine>(*this))
{}

RecordingPage::~RecordingPage() = default;

QPaintEngine *RecordingPage::paintEngine() const
{
    return m_engine.get();
}

bool RecordingPage::newPage()
{
    // m_page counts from 0: with failNewPageAfter 2 the first call moves to page 1 and the second
    // sees 1 + 1 >= 2 and fails, leaving two pages; -1 never fails.
    if (failNewPageAfter >= 0 && m_page + 1 >= failNewPageAfter)
        return false;
    ++m_page;
    return true;
}

int RecordingPage::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return m_width;
    case PdmHeight: return m_height;
    // Millimetres derive from pixels: 8.5 inches at 600 dpi is 5100 pixels, 215.9 mm, reported as
    // 215.
    case PdmWidthMM: return int(m_width * 25.4 / m_dpi);
    case PdmHeightMM: return int(m_height * 25.4 / m_dpi);
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return m_dpi;
    case PdmNumColors: return 2;
    case PdmDepth: return 1;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return 0;
    }
}

std::vector<RecordingPage::Text> RecordingPage::onPage(int page) const
{
    std::vector<Text> out;
    for (const Text &t : texts)
        if (t.page == page)
            out.push_back(t);
    return out;
}

const RecordingPage::Text *RecordingPage::find(int page, const QString &text) const
{
    for (const Text &t : texts)
        if (t.page == page && t.text == text)
            return &t;
    return nullptr;
}
