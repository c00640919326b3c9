/*
 * Holds the state the main window shows for the channel map grid, and pages that grid by bank and
 * by 20-row page. The bank arithmetic comes from the profile's channel and bank counts.
 * channelsPerBank throws a RunError when there are no banks, and the paging commands catch it and
 * ask about it. selectBankTab and moveToPage move the shared channel map recordset. They then
 * rebuild the size, tabs, caption and row count through InitGridControls, InitTabControl and
 * InitPrevNextControls, which notify the window.
 */
#include "store/MainWindowModel.h"

#include "base/ErrorQuestion.h"
#include "base/NumberRules.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "db/RecordSet.h"
#include "profile/Preferences.h"
#include "profile/ScannerProfile.h"
#include "store/Stores.h"

#include <cmath>

MainWindowModel::MainWindowModel(const ScannerProfile &profile, const Preferences &preferences,
                                 Stores &stores, UserPrompts &prompts)
    : m_profile(profile), m_preferences(preferences), m_stores(stores), m_prompts(prompts)
{
    for (int i = 0; i < 10; ++i)
        bankTabCaptions << QStringLiteral("Bank %1").arg(i + 1);
    scannerModels << QStringLiteral("Default");
}

int MainWindowModel::RoundUp(double x)
{
    // Zero and negative values give 1, so there is at least one page; 2.1 gives 3.
    if (x <= 0)
        return 1;
    return int(std::ceil(x));
}

double MainWindowModel::channelsPerBank() const
{
    if (m_profile.NumberOfBanks == 0)
        throw RunError(11, QStringLiteral("Division by zero: the profile gives 0 banks"));
    return double(m_profile.NumberOfChannels) / double(m_profile.NumberOfBanks);
}

bool MainWindowModel::hasBanks() const
{
    return m_profile.NumberOfBanks > 0 && m_profile.NumberOfChannels > 0;
}

QString MainWindowModel::noBanksText()
{
    return QStringLiteral(
        "This scanner has no banks yet. Set its banks and channels in Settings > Configure Active Scanner.");
}

bool MainWindowModel::requireBanks()
{
    if (hasBanks())
        return true;
    m_prompts.show(noBanksText());
    return false;
}

int MainWindowModel::pages() const
{
    // With 100 channels in 2 banks: 50 per bank, 50 / 20 = 2.5, so 3 pages.
    return RoundUp(channelsPerBank() / 20);
}

int MainWindowModel::rest() const
{
    // The rows on a last partial page: 50 per bank gives 50 % 20 = 10.
    return int(roundHalfEven(channelsPerBank()) % 20);
}

void MainWindowModel::InitGridControls(int screenMode)
{
    if (minimized)
        return;
    // Screen mode 1 uses a 7-point font and a height of 480; every other mode uses 8 points and
    // 600.
    gridFontSize = screenMode == 1 ? 7 : 8;
    const int height = screenMode == 1 ? 480 : 600;
    // A size is requested on the first call and whenever the height changes, and each request is
    // counted.
    if (sizeRequests == 0 || windowHeight != height) {
        windowWidth = 640;
        windowHeight = height;
        ++sizeRequests;
    }
    notify();
}

void MainWindowModel::InitTabControl()
{
    // The strip's place follows the channel grid; the window lays it out.
    notify();
}

// Numbers derived from the channels per bank print in their shortest form.
static QString number(double v)
{
    // 15 significant digits, so 2.5 prints as "2.5" and 10 as "10".
    return QString::number(v, 'g', 15);
}

QString MainWindowModel::channelCaption() const
{
    const double p = channelsPerBank();
    const int t = selectedBankTab;
    const QString head = QStringLiteral("Bank ") + QString::number(t + 1) + QStringLiteral(" of ") +
                         m_stores.channelMapSource.DatabaseName() + QStringLiteral(" (Channels ");
    auto range = [&](double first, double last) {
        return head + number(first) + QStringLiteral(" - ") + number(last) + QStringLiteral(")");
    };
    // Up to 20 channels per bank fit on one page: with 10 per bank, tab 2 shows Channels 21 - 30.
    if (p <= 20)
        return range(p * t + 1, p * t + p);
    const int page = m_currentPage;
    // Pages before the last show 20 channels: with 50 per bank, tab 0, page 2 shows Channels 21 -
    // 40.
    if (page < pages())
        return range(p * t + 20 * (page - 1) + 1, p * t + 20 * page);
    // The last page counts from the recordset's position, which moveToPage set to the page's first
    // row. With 50 per bank, tab 0, page 3 starts at 40 and shows 41 - 50.
    int r = 0;
    if (m_stores.channelMapSource.hasRecordset())
        r = std::max(0, m_stores.channelMapSource.Recordset().AbsolutePosition());
    const int last = rest() > 0 ? rest() : 20;
    return range(r + 1, r + last);
}

int MainWindowModel::rowsShown() const
{
    const double p = channelsPerBank();
    if (p <= 20)
        return int(std::ceil(p)); // a bank that is not whole shows its partial last row
    // Only the last page of a bank with a remainder is shorter, for example 10 rows at 50 per
    // bank.
    if (m_currentPage >= pages() && rest() > 0)
        return rest();
    return 20;
}

void MainWindowModel::askAboutScrollError(const RunError &error)
{
    askAboutError(
        m_prompts, error,
        QStringLiteral(
            "An error occurred while trying to place the bank scroll controls. Do you want to know more about this error?"),
        initializationErrorTitle());
}

void MainWindowModel::InitPrevNextControls()
{
    if (!hasBanks()) {
        // Nothing to page through: the window shows the empty area instead.
        channelGridCaption.clear();
        channelRowsShown = 0;
    } else {
        try {
            // Both values are computed before either field is assigned, so a throw leaves the
            // caption and row count as they were and skips notify.
            const QString caption = channelCaption();
            channelRowsShown = rowsShown();
            channelGridCaption = caption;
        } catch (const RunError &e) {
            askAboutScrollError(e);
            return;
        }
    }
    notify();
    m_prompts.processEvents();
}

bool MainWindowModel::showsDefaultMap() const
{
    return m_stores.channelMapSource.DatabaseName().compare(
               m_preferences.InstallPath + QStringLiteral("default.map"), Qt::CaseInsensitive) == 0;
}

bool MainWindowModel::moveToPage(int page)
{
    try {
        // Page n of tab t starts at row p*t + 20*(n-1), rounded: 50 per bank, tab 1, page 2 gives
        // 70.
        const int position = int(roundHalfEven(channelsPerBank() * selectedBankTab + 20.0 * (page - 1)));
        m_stores.channelMapSource.Recordset().setAbsolutePosition(position);
    } catch (const RunError &e) {
        askAboutScrollError(e);
        return false;
    }
    // The page number changes only after the move succeeds, so a failed move keeps the old page.
    m_currentPage = page;
    InitGridControls(m_preferences.ScreenMode);
    InitTabControl();
    InitPrevNextControls();
    return true;
}

std::optional<int> MainWindowModel::pagesOrAsk()
{
    try {
        return pages();
    } catch (const RunError &e) {
        askAboutScrollError(e);
        return std::nullopt;
    }
}

void MainWindowModel::NextRows()
{
    // The default map is never paged: it is only a placeholder until a map is opened.
    if (showsDefaultMap())
        return;
    const std::optional<int> last = pagesOrAsk();
    if (!last)
        return;
    // A bank with a single page, or the last page, beeps instead of moving.
    if (*last == 1 || m_currentPage >= *last) {
        m_prompts.beep();
        return;
    }
    moveToPage(m_currentPage + 1);
}

void MainWindowModel::PrevRows()
{
    const std::optional<int> last = pagesOrAsk();
    if (!last)
        return;
    // A bank with a single page, or the first page, beeps instead of moving.
    if (*last == 1 || m_currentPage <= 1) {
        m_prompts.beep();
        return;
    }
    moveToPage(m_currentPage - 1);
}

bool MainWindowModel::selectBankTab(int t)
{
    // The tab is stored before the checks, so even a refused selection is kept and shown through
    // notify.
    selectedBankTab = t;
    // With no banks there is nothing to select; the window shows no tabs.
    if (!hasBanks()) {
        notify();
        return false;
    }
    // Tabs are 0-based: with 8 banks, tab 8 is refused.
    if (t > m_profile.NumberOfBanks - 1) {
        notify();
        m_prompts.show(QStringLiteral("There are not this many banks in your scanner."));
        return false;
    }
    try {
        // The first row of tab t is p*t, rounded: 50 per bank, tab 2 gives 100.
        const int position = int(roundHalfEven(channelsPerBank() * t));
        DataSource &map = m_stores.channelMapSource;
        if (map.hasRecordset()) {
            RecordSet &rs = map.Recordset();
            // A map with no record at the tab's first row was made for a different channel count;
            // the user is told and the position is left alone.
            if (position >= rs.RecordCount()) {
                notify();
                m_prompts.show(QStringLiteral(
                    "It appears that the Channel Map was not created to store the number of channels for which the SW is now configured. This is normal if you are switching the active scanner to one for which you have not created a channel map and chosen to load it as the default. After settting #channels and #banks on the setting screen, create a new channel map and try again. The new map will have an empty record for each of the channels in your scanner. Then, from the Channel Map menu, select \"Load this channel map on startup.\""));
                return false;
            }
            rs.setAbsolutePosition(position);
            channelSelectionClearedAt = position;
        }
    } catch (const RunError &e) {
        askAboutScrollError(e);
        return false;
    }
    // Every successful selection starts at page 1.
    showFirstPage();
    return true;
}

void MainWindowModel::showFirstPage()
{
    m_currentPage = 1;
    InitGridControls(m_preferences.ScreenMode);
    InitTabControl();
    InitPrevNextControls();
}
