#pragma once

#include <QFont>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QString>
#include <memory>
#include <vector>

// A paint device of a given page size and resolution that keeps what was
// drawn on it, page by page, in twips: each text with the top of its line,
// its font size and family, and each line.
class RecordingPage : public QPaintDevice
{
public:
    struct Text
    {
        int page;
        QString text;
        double x;   // twips
        double top; // twips
        double pointSize;
        QString family;
    };
    struct Line
    {
        int page;
        QLineF twips;
    };

    // Letter paper at 600 dpi unless told otherwise.
    explicit RecordingPage(double widthInches = 8.5, double heightInches = 11, int dpi = 600);
    ~RecordingPage() override;

    QPaintEngine *paintEngine() const override;
    bool newPage();

    int pages() const { return m_page + 1; }
    bool failBegin = false;    // a printer that cannot start the job
    int failNewPageAfter = -1; // pages that can be started before the printer fails
    std::vector<Text> texts;
    std::vector<Line> lines;

    // The texts of one page, and the first text of a page that equals `text`.
    std::vector<Text> onPage(int page) const;
    const Text *find(int page, const QString &text) const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class RecordingEngine;
    int m_width;
    int m_height;
    int m_dpi;
    int m_page = 0;
    std::unique_ptr<QPaintEngine> m_engine;
};
