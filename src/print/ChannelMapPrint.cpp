/*
 * Draws the open channel map's records as printed pages. print wraps the job in the command lock
 * and a QPainter; compose measures the device and keeps the window's record position; composePages
 * lays out one or two banks per page; PrintBank walks the record set, one row per channel. Every
 * position is in twips, turned into device pixels through the logical resolution that compose
 * stores. The page callback lives in m_newPage only while composing, and startPage throws
 * PrinterFailed when it is missing or fails. Store errors travel up as RunError until print asks
 * the user about them.
 */
#include "print/ChannelMapPrint.h"

#include "base/ErrorQuestion.h"
#include "base/NumberRules.h"
#include "base/RunError.h"
#include "base/RunState.h"
#include "base/UserPrompts.h"
#include "db/RecordSet.h"
#include "profile/ScannerProfile.h"
#include "store/CommandLock.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <optional>

namespace {

// Shown whenever the job did not finish: the painter could not begin, a page could not start, or
// the job could not end.
const QString printerError = QStringLiteral("Printer Error - Possibly Out Of Paper Or Not Turned On.");

// The x positions of the seven columns.
constexpr int chX = 500, frequencyX = 1000, nameX = 2000, cityX = 6200, delayX = 8500, lockoutX = 9500,
              modeX = 10500;
// Point size of the header texts; the table's size comes from tableFontSize.
constexpr int headerSize = 12;

// A stored value as the grid shows it.
QString storedText(const QVariant &value)
{
    // A missing or null field prints as an empty cell. Doubles use up to 15 significant digits, so
    // 154.4375 prints in full instead of being cut to the six digits of QString::number's default.
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

} // namespace

ChannelMapPrint::ChannelMapPrint(Stores &stores, MainWindowModel &window, const ScannerProfile &profile,
                                 UserPrompts &prompts, const RunState &run)
    : m_stores(stores), m_window(window), m_profile(profile), m_prompts(prompts), m_run(run)
{}

QString ChannelMapPrint::fontFamily()
{
    return QStringLiteral("Liberation Sans");
}

QString ChannelMapPrint::onOff(const QVariant &flag)
{
    // A missing or null flag reads as OFF. Any nonzero value IsNumeric accepts is ON, so -1 and 1
    // both print ON. Text counts as ON only when it is "True" in any letter case.
    if (!flag.isValid() || flag.isNull())
        return QStringLiteral("OFF");
    if (IsNumeric(flag))
        return flag.toDouble() != 0 ? QStringLiteral("ON") : QStringLiteral("OFF");
    return flag.toString().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ? QStringLiteral("ON")
                                                                                    : QStringLiteral("OFF");
}

QString ChannelMapPrint::modeName(const QVariant &mode)
{
    // Booleans are refused before the value is read, so a stored True prints N/A rather than AM.
    // Codes 0 to 3 give Auto, AM, FM and WFM; any other number, such as 4 or 1.5, gives N/A.
    if (!mode.isValid() || mode.isNull() || !IsNumeric(mode) || mode.typeId() == QMetaType::Bool)
        return QStringLiteral("N/A");
    const double code = mode.toDouble();
    if (code == 0)
        return QStringLiteral("Auto");
    if (code == 1)
        return QStringLiteral("AM");
    if (code == 2)
        return QStringLiteral("FM");
    if (code == 3)
        return QStringLiteral("WFM");
    return QStringLiteral("N/A");
}

double ChannelMapPrint::tableFontSize() const
{
    // Banks of 100 or more channels get 6-point type and 125-twip rows instead of 8 points and 200
    // twips, so more rows fit on a page.
    return m_perBank >= 100 ? 6 : 8;
}

int ChannelMapPrint::rowHeight() const
{
    return m_perBank >= 100 ? 125 : 200;
}

void ChannelMapPrint::setFont(QPainter &painter, double size)
{
    QFont font(fontFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(size);
    painter.setFont(font);
}

void ChannelMapPrint::text(QPainter &painter, int x, int y, const QString &text, int widthTwips)
{
    // The metrics come from the painter's device, so the elision width matches what that device
    // draws.
    const QFontMetricsF metrics(painter.font(), painter.device());
    QString shown = text;
    // A long name or city stops short of the next column instead of running into it.
    if (widthTwips > 0)
        shown = metrics.elidedText(text, Qt::ElideRight, widthTwips * m_dpiX / twipsPerInch);
    // drawText places the baseline, so the ascent is added to put the top of the text at y.
    painter.drawText(QPointF(x * m_dpiX / twipsPerInch, y * m_dpiY / twipsPerInch + metrics.ascent()), shown);
}

void ChannelMapPrint::line(QPainter &painter, int x1, int y1, int x2, int y2)
{
    painter.drawLine(QPointF(x1 * m_dpiX / twipsPerInch, y1 * m_dpiY / twipsPerInch),
                     QPointF(x2 * m_dpiX / twipsPerInch, y2 * m_dpiY / twipsPerInch));
}

void ChannelMapPrint::startPage()
{
    // A missing callback counts as a failed page, so nothing past the first page can be started
    // outside compose.
    if (!m_newPage || !m_newPage())
        throw PrinterFailed{};
}

void ChannelMapPrint::printHeader(QPainter &painter, const QString &bankItem)
{
    // Kept so that PrintBank can repeat this caption when the bank runs onto the next page.
    m_bankItem = bankItem;
    line(painter, 10, 1000, m_pageWidth - 1000, 1000);
    line(painter, 10, 1325, m_pageWidth - 1000, 1325);
    setFont(painter, headerSize);
    text(painter, 3000, 175, QStringLiteral("Channel Map of ") + m_stores.channelMapSource.DatabaseName());
    text(painter, 500, 500, m_profile.ActiveScanner);
    text(painter, 500, 175, QStringLiteral("Date: ") + QLocale().toString(date, QLocale::ShortFormat));
    text(painter, m_pageWidth - 3000, 500, bankItem);
}

void ChannelMapPrint::printHeadings(QPainter &painter, int y, double size)
{
    setFont(painter, size);
    text(painter, chX, y, QStringLiteral("Ch#"));
    text(painter, frequencyX, y, QStringLiteral("Frequency"));
    text(painter, nameX, y, QStringLiteral("DBA_Name"));
    text(painter, cityX, y, QStringLiteral("City"));
    text(painter, delayX, y, QStringLiteral("Delay"));
    text(painter, lockoutX, y, QStringLiteral("Lockout"));
    text(painter, modeX, y, QStringLiteral("Mode"));
}

void ChannelMapPrint::printRow(QPainter &painter, int y)
{
    const RecordSet &records = m_stores.channelMapSource.Recordset();
    text(painter, chX, y, storedText(records.field(QStringLiteral("Channel"))));
    text(painter, frequencyX, y, storedText(records.field(QStringLiteral("Frequency"))),
         nameX - frequencyX - 50);
    text(painter, nameX, y, storedText(records.field(QStringLiteral("DBA_Name"))), cityX - nameX - 100);
    text(painter, cityX, y, storedText(records.field(QStringLiteral("City"))), delayX - cityX - 100);
    text(painter, delayX, y, onOff(records.field(QStringLiteral("Delay"))));
    text(painter, lockoutX, y, onOff(records.field(QStringLiteral("Lockout"))));
    text(painter, modeX, y, modeName(records.field(QStringLiteral("Mode"))));
}

void ChannelMapPrint::PrintBank(QPainter &painter, int bank, int startHeight)
{
    RecordSet &records = m_stores.channelMapSource.Recordset();
    const int rowH = rowHeight();
    // Bank b starts at record P × b, rounded half to even; with 50 channels per bank, bank 2
    // starts at record 100.
    const auto first = int(roundHalfEven(m_perBank * bank));
    // A map shorter than the profile says has nothing to print for a bank beyond its end.
    if (first >= records.RecordCount())
        return;
    records.setAbsolutePosition(first);
    int base = startHeight;
    // Stops after P rows or at the end of the records, whichever comes first.
    for (int k = 1; k <= m_perBank && !records.isEOF(); ++k) {
        int y = base + k * rowH;
        // A bank longer than the page goes on over the next page rather than off its edge.
        if (y + rowH > m_pageHeight && k > 1) {
            startPage();
            printHeader(painter, m_bankItem);
            printHeadings(painter, 1075, tableFontSize());
            // Chosen so that row k lands where row 1 of a first page does, at 1500 plus one row
            // height. With 200-twip rows and k = 12: base = 1500 - 2200 = -700, and y = -700 +
            // 2400 = 1700.
            base = 1500 - (k - 1) * rowH;
            y = base + k * rowH;
        }
        printRow(painter, y);
        records.MoveNext();
    }
    // Puts the cursor back on the bank's first record.
    records.setAbsolutePosition(first);
}

void ChannelMapPrint::compose(QPainter &painter, Scope scope, const NewPage &newPage)
{
    QPaintDevice *device = painter.device();
    m_dpiX = device->logicalDpiX();
    m_dpiY = device->logicalDpiY();
    // The page size in twips: a page 4960 pixels wide at 600 dpi is 4960 × 1440 / 600 = 11904
    // twips.
    m_pageWidth = int(std::lround(device->width() * twipsPerInch / m_dpiX));
    m_pageHeight = int(std::lround(device->height() * twipsPerInch / m_dpiY));
    m_perBank = m_window.channelsPerBank();
    m_newPage = newPage;
    QPen pen(Qt::black);
    // The pen is 1/96 inch wide at any resolution, which is 6.25 pixels at 600 dpi.
    pen.setWidthF(m_dpiX / 96);
    painter.setPen(pen);

    RecordSet &records = m_stores.channelMapSource.Recordset();
    const int shown = records.AbsolutePosition();
    // The window goes on showing the records it showed before, also after a failure.
    const auto restore = [&records, shown] {
        // A negative position is not put back.
        if (shown >= 0)
            records.setAbsolutePosition(shown);
    };
    try {
        composePages(painter, scope);
    } catch (...) {
        // Cleared before rethrowing, so the finished job's callback cannot start further pages.
        m_newPage = nullptr;
        // An error while restoring is swallowed, so the exception rethrown is the first one.
        try {
            restore();
        } catch (const RunError &) {
            // The map itself failed; the first error is the one to tell.
        }
        throw;
    }
    m_newPage = nullptr;
    restore();
}

void ChannelMapPrint::composePages(QPainter &painter, Scope scope)
{
    if (scope == Scope::CurrentBank) {
        // selectedBankTab counts from 0, so tab 0 prints as "Bank 1".
        const int t = m_window.selectedBankTab;
        printHeader(painter, QStringLiteral("Bank ") + QString::number(t + 1));
        printHeadings(painter, 1075, tableFontSize());
        PrintBank(painter, t, 1500);
    } else {
        // With 20 or fewer channels per bank, two banks share a page, and the second starts at
        // half the page height.
        const bool twoBanks = m_perBank <= 20;
        for (int i = 1; i <= m_profile.NumberOfBanks; ++i) {
            if (i > 1)
                startPage();
            // With an odd number of banks the last page has its bank alone.
            const bool pair = twoBanks && i < m_profile.NumberOfBanks;
            printHeader(painter, pair ? QStringLiteral("Banks %1 - %2").arg(i).arg(i + 1)
                                      : QStringLiteral("Bank %1").arg(i));
            printHeadings(painter, 1075, tableFontSize());
            PrintBank(painter, i - 1, 1500);
            if (pair) {
                // Skips the bank printed in the lower half, so the loop's own increment moves on
                // to the next pair.
                ++i;
                const int half = m_pageHeight / 2;
                // The lines at half - 400 and half - 75 frame the headings at half - 350,
                // mirroring the lines at 1000 and 1325 and the headings at 1075 on the top half.
                line(painter, 10, half - 400, m_pageWidth - 1000, half - 400);
                line(painter, 10, half - 75, m_pageWidth - 1000, half - 75);
                printHeadings(painter, half - 350, 8);
                PrintBank(painter, i - 1, half);
            }
            // Lets the window repaint and take an end request between pages.
            m_prompts.processEvents();
            // The program is ending: the pages composed so far are what it prints.
            if (m_run.endRequested())
                break;
        }
    }
}

bool ChannelMapPrint::print(Scope scope, QPaintDevice &device, const NewPage &newPage)
{
    UserPrompts &prompts = m_prompts;
    std::optional<RunError> storeError;
    bool printed = false;
    {
        // The lock is held only for this block, so it is released before any message box is shown.
        const CommandLock lock(m_window, m_prompts);
        QPainter painter;
        if (painter.begin(&device)) {
            try {
                // PrinterFailed leaves printed false, so the printer message follows. A RunError
                // is kept so it can be asked about once the lock has been released.
                compose(painter, scope, newPage);
                printed = true;
            } catch (const PrinterFailed &) {
            } catch (const RunError &e) {
                storeError = e;
            }
            // What reached the printer stays there; the job ends either way.
            if (!painter.end())
                printed = false;
        }
        m_newPage = nullptr;
    }
    // A store error replaces the printer message, and print returns false.
    if (storeError) {
        askAboutError(
            prompts, *storeError,
            QStringLiteral(
                "An error occurred while reading the channel map for printing. Do you want to know more about this error?"),
            QStringLiteral("Print Error"));
        return false;
    }
    if (!printed)
        prompts.show(printerError);
    return printed;
}
