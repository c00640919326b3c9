#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

class MainWindowModel;
class QPaintDevice;
class QPainter;
class RunState;
struct ScannerProfile;
class Stores;
class UserPrompts;

// Channel Map > Print: composes the pages of one bank or of every bank of the
// open channel map on any paint device (a printer, a PDF, a test recorder).
// Positions are twips from the page's top-left corner, converted with the
// device's resolution; texts are placed by the top of their line, as the
// printer object placed them.
class ChannelMapPrint
{
public:
    enum class Scope { CurrentBank, AllBanks };

    // Starts the device's next page; false when it cannot.
    using NewPage = std::function<bool()>;

    ChannelMapPrint(Stores &stores, MainWindowModel &window, const ScannerProfile &profile,
                    UserPrompts &prompts, const RunState &run);

    // The date in the header; today unless set.
    QDate date = QDate::currentDate();

    // Liberation Sans has Arial's metrics, so the columns line up as designed.
    static QString fontFamily();
    static constexpr int twipsPerInch = 1440;

    // The whole print command on an open device: the busy pointer and the
    // command lock while composing, the pages, and the messages on failure.
    // False when nothing or not everything could be printed (the user has been told).
    bool print(Scope scope, QPaintDevice &device, const NewPage &newPage);

    // The pages alone, on a painter that is already active. Throws RunError
    // for a failure of the channel map, PrinterFailed when a page cannot start.
    void compose(QPainter &painter, Scope scope, const NewPage &newPage);

    // The channel rows of bank b (0-based), row k at start height s + k x row height.
    void PrintBank(QPainter &painter, int bank, int startHeight);

    // Renderings of the stored values.
    static QString onOff(const QVariant &flag);
    static QString modeName(const QVariant &mode);

    struct PrinterFailed
    {
    };

private:
    void composePages(QPainter &painter, Scope scope);
    void printHeader(QPainter &painter, const QString &bankItem);
    void printHeadings(QPainter &painter, int y, double size);
    void printRow(QPainter &painter, int y);
    void text(QPainter &painter, int x, int y, const QString &text, int widthTwips = 0);
    void line(QPainter &painter, int x1, int y1, int x2, int y2);
    void setFont(QPainter &painter, double size);
    void startPage();

    double tableFontSize() const;
    int rowHeight() const;

    Stores &m_stores;
    MainWindowModel &m_window;
    const ScannerProfile &m_profile;
    UserPrompts &m_prompts;
    const RunState &m_run;
    // Set while composing.
    NewPage m_newPage;
    double m_dpiX = twipsPerInch;
    double m_dpiY = twipsPerInch;
    int m_pageWidth = 0;  // W, twips
    int m_pageHeight = 0; // H, twips
    double m_perBank = 0; // P
    QString m_bankItem;   // of the page being printed, for a bank that runs onto the next page
};
