#include "store/ChannelMap.h"

#include "base/ErrorQuestion.h"
#include "base/NumberRules.h"
#include "base/RunError.h"
#include "base/RunState.h"
#include "base/UserPrompts.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreError.h"
#include "db/StoreFiles.h"
#include "profile/Options.h"
#include "profile/Preferences.h"
#include "profile/ScannerProfile.h"
#include "store/CommandLock.h"
#include "store/FrequencyDatabase.h"
#include "store/GetFileName.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

namespace {

const QString creatingTitle = QStringLiteral("Creating New Channel Map");
const QString clearBankTitle = QStringLiteral("About to Clear Bank!!!");

} // namespace

ChannelMap::ChannelMap(Stores &stores, MainWindowModel &window, const ScannerProfile &profile,
                       Preferences &preferences, Options &options, UserPrompts &prompts, RunState &run)
    : m_stores(stores), m_window(window), m_profile(profile), m_preferences(preferences), m_options(options),
      m_prompts(prompts), m_run(run)
{}

bool ChannelMap::isMapOpen(const Stores &stores, const Preferences &preferences)
{
    const QString path = stores.channelMapSource.DatabaseName();
    return !path.isEmpty() &&
           path.compare(preferences.InstallPath + QStringLiteral("default.map"), Qt::CaseInsensitive) != 0;
}

void ChannelMap::writeBlankChannel(RecordSet &records, int code)
{
    records.setField(0, code == 1 ? QStringLiteral("Empty") : QStringLiteral("Skip"));
    for (int i = 1; i <= 9; ++i)
        records.setField(i, QStringLiteral(""));
    records.setField(10, false); // Priority
    records.setField(11, true);  // Lockout: a blank channel is locked out
    records.setField(12, false); // Delay
    records.setField(13, 0);     // Mode
    // 14, Channel, is numbered by the store.
    for (int i = 15; i <= 17; ++i)
        records.setField(i, QStringLiteral(""));
    records.setField(18, false);
    records.setField(19, false);
    records.setField(20, 0);
    records.setField(21, 0);
}

void ChannelMap::ClearChannel(Stores &stores, int code)
{
    RecordSet &records = stores.channelMapSource.Recordset();
    records.Edit();
    try {
        writeBlankChannel(records, code);
        records.Update();
    } catch (const RunError &) {
        records.cancelUpdate(); // no half-written edit is left pending
        throw;
    }
}

// --- Creating and opening ---------------------------------------------------

QString ChannelMap::askMapName()
{
    UserPrompts &prompts = m_prompts;
    const QString name = prompts.inputBox(QStringLiteral("Enter a name for the new channel map"),
                                          QStringLiteral("Create New Channel Map"), QString());
    switch (judgeNewFileName(name)) {
    case NewFileName::NotAFileName:
        prompts.show(QStringLiteral("You did not enter a valid name for the new channel map."));
        return QString();
    case NewFileName::Reserved:
        prompts.show(QStringLiteral(
            "You cannot create a Channel Map called template or Default. Try a different name."));
        return QString();
    case NewFileName::Valid: break;
    }
    return name;
}

// One transaction for all channels: a thousand single commits would each wait
// for the disk.
void ChannelMap::addBlankChannels(int count)
{
    UserPrompts &prompts = m_prompts;
    DataSource &map = m_stores.channelMapSource;
    RecordSet &records = map.Recordset();
    const QString total = QString::number(count);
    map.BeginTrans();
    try {
        for (int i = 1; i <= count; ++i) {
            records.AddNew();
            writeBlankChannel(records, 1);
            records.Update();
            prompts.progress(creatingTitle, QStringLiteral("Created ") + QString::number(i) +
                                                QStringLiteral(" Records of ") + total + u'.');
            prompts.processEvents();
            // The program is ending: the channels added so far are kept.
            if (m_run.endRequested())
                break;
        }
        map.CommitTrans();
    } catch (const RunError &) {
        map.rollbackAfterFailure();
        try {
            map.Refresh(); // the record set must forget the rows rolled back
        } catch (const RunError &) {
            // The failure being thrown is the one to report.
        }
        throw;
    }
}

void ChannelMap::rebuildWindow()
{
    MainWindowModel &w = m_window;
    // The grid takes edits exactly while a user map is open.
    w.channelGridEditable = isMapOpen();
    w.selectedBankTab = 0;
    w.showFirstPage();
}

void ChannelMap::tellCreationError(const RunError &error, const QString &target)
{
    QString text;
    switch (error.number()) {
    case RunError::DiskFull:
    case StoreError::DiskFull: // the engine's, while the channels are added
        text = RunError::diskFullText();
        break;
    case RunError::PermissionDenied: text = RunError::permissionDeniedText(); break;
    case RunError::FileNotFound:
        text = QStringLiteral("The file \"template.map\" could not be found in the ") +
               m_preferences.InstallPath + QStringLiteral(" directory.");
        break;
    case RunError::FileAlreadyExists:
        text = QStringLiteral("The file ") + target + QStringLiteral(" already exists.");
        break;
    default:
        text =
            QStringLiteral("An error occurred while trying to create a Channel Map. ") + error.description();
        break;
    }
    m_prompts.show(text);
}

bool ChannelMap::createMap()
{
    UserPrompts &prompts = m_prompts;
    const QString name = askMapName();
    if (name.isEmpty())
        return false;

    const QString created = m_preferences.InstallPath + name + QStringLiteral(".map");
    // Made aside and renamed over a map of the same name only when whole: a
    // full disk midway leaves that map as it was.
    const QString part = created + QStringLiteral(".part");
    const QString shown = m_stores.channelMapSource.DatabaseName();
    QString target = created;
    // The channels are added with events running in between.
    const CommandLock lock(m_window, m_prompts);
    bool progressShown = false;
    bool mapChanged = false; // the data source left the map it showed
    try {
        copyStoreFile(m_preferences.InstallPath + QStringLiteral("template.map"), part);
        // The window keeps the map it shows until the new one is whole.
        m_stores.showChannelMap(part, false);
        mapChanged = true;
        progressShown = true;
        addBlankChannels(m_profile.NumberOfChannels);
        prompts.progress(QString(), QString());
        progressShown = false;
        m_stores.channelMapSource.Close();
        if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(created).constData()) != 0)
            throw RunError::fromErrno(errno, created);
        m_stores.showChannelMap(created, false);

        while (
            prompts.ask(
                QStringLiteral(
                    "An empty channel map has been created. Do you want to quickly create additional empty channel maps at this time?"),
                QStringLiteral("Dialoom"), UserPrompts::Buttons::YesNo,
                UserPrompts::Icon::Question) == UserPrompts::Answer::Yes) {
            // Closes the new file before it is copied.
            m_stores.showChannelMap(m_preferences.InstallPath + QStringLiteral("default.map"), false);
            const QString another = askMapName();
            if (another.isEmpty()) {
                rebuildWindow();
                return true;
            }
            target = m_preferences.InstallPath + another + QStringLiteral(".map");
            copyStoreFile(created, target);
        }
        m_stores.showChannelMap(created);
    } catch (const RunError &e) {
        if (progressShown)
            prompts.progress(QString(), QString());
        if (QFileInfo::exists(part)) {
            // Back to the map shown before; the part made is no map of the user's.
            try {
                m_stores.showChannelMap(shown, false);
            } catch (const RunError &) {
                m_stores.channelMapSource.Close();
            }
            QFile::remove(part);
            QFile::remove(part + QStringLiteral("-journal"));
        }
        tellCreationError(e, target);
        if (mapChanged)
            rebuildWindow();
        return false;
    }
    rebuildWindow();
    return true;
}

bool ChannelMap::openMap()
{
    UserPrompts &prompts = m_prompts;
    const QString file = GetFileName(m_profile, m_preferences, m_options, m_prompts, QStringLiteral("map"));
    if (file.isEmpty())
        return false;
    if (FrequencyDatabase::isReservedPath(file)) {
        prompts.show(QStringLiteral(
            "You cannot open the template or Default Channel Maps. These are reserved for internal use."));
        return false;
    }
    if (!file.endsWith(QLatin1String("map"), Qt::CaseInsensitive)) {
        prompts.show(QStringLiteral(
            "This is not a Channel Map file. Channel Map files will have \".map\" extensions."));
        return false;
    }
    try {
        m_stores.showChannelMap(file);
    } catch (const RunError &e) {
        askAboutError(prompts, e, FrequencyDatabase::openErrorQuestion(), initializationErrorTitle(),
                      UserPrompts::Icon::Critical);
        return false;
    }
    rebuildWindow();
    return true;
}

bool ChannelMap::setDefaultMap(const std::function<bool()> &saveProfile)
{
    return saveStartupDefault(m_prompts, m_options.defaultChannelMap, m_options.defaultChannelMapTableName,
                              m_stores.channelMapSource.DatabaseName(),
                              m_stores.channelMapSource.RecordSource(), saveProfile);
}

// --- Clearing ---------------------------------------------------------------

QString ChannelMap::noMapMessage()
{
    return QStringLiteral("You must first create or open a Channel Map");
}

bool ChannelMap::mapOpenOrTell(const QString &title)
{
    if (isMapOpen())
        return true;
    m_prompts.show(noMapMessage(), title, UserPrompts::Icon::Exclamation);
    return false;
}

bool ChannelMap::confirm(const QString &question, const QString &title)
{
    UserPrompts::Message m;
    m.text = question;
    m.title = title;
    m.buttons = UserPrompts::Buttons::YesNo;
    m.icon = UserPrompts::Icon::Question;
    m.defaultButton = 1; // No
    m.systemModal = true;
    return m_prompts.messageBox(m) == UserPrompts::Answer::Yes;
}

void ChannelMap::askAboutClearError(const RunError &error)
{
    askAboutError(
        m_prompts, error,
        QStringLiteral(
            "An error occurred while trying to clear the map. Do you want to know more about this error?"),
        QStringLiteral("Clear Error"), UserPrompts::Icon::Critical);
}

// The bank's first channel, with the grid on the bank's first page.
void ChannelMap::goToBankStart(int bank)
{
    MainWindowModel &w = m_window;
    m_stores.channelMapSource.Recordset().setAbsolutePosition(int(roundHalfEven(w.channelsPerBank() * bank)));
    if (w.currentPage() != 1)
        w.showFirstPage();
}

// A bank is cleared in one transaction, so that its records are not each
// waited for on the disk; what was cleared before a failure is kept.
void ChannelMap::clearToBankEnd(int code, int bank)
{
    DataSource &map = m_stores.channelMapSource;
    map.BeginTrans();
    try {
        walkToBankEnd(code, bank);
    } catch (const RunError &) {
        try {
            map.CommitTrans();
        } catch (const RunError &) {
        }
        throw;
    }
    map.CommitTrans();
}

// Clears from the current record to the bank's last channel: the last position
// below k*P + P, which for a bank that is not whole is not k*P + P - 1. The grid
// turns to the next page when the walk reaches that page's first channel, so a
// bank that does not start on a multiple of 20 is paged in step with the walk.
void ChannelMap::walkToBankEnd(int code, int bank)
{
    MainWindowModel &w = m_window;
    RecordSet &records = m_stores.channelMapSource.Recordset();
    const double perBank = w.channelsPerBank();
    const double end = perBank * bank + perBank;
    const int pages = w.pages();
    for (;;) {
        ClearChannel(code);
        if (records.AbsolutePosition() + 1 >= end) {
            m_prompts.beep();
            return;
        }
        records.MoveNext();
        m_prompts.processEvents();
        if (m_run.endRequested())
            return;
        const int position = records.AbsolutePosition();
        if (position >= 0 && w.currentPage() < pages &&
            position == roundHalfEven(perBank * bank + 20.0 * w.currentPage())) {
            w.NextRows();
            // Paging places the cursor on the page's first row; the walk goes on from its own.
            if (records.AbsolutePosition() != position)
                records.setAbsolutePosition(position);
        }
    }
}

bool ChannelMap::runClear(const QString &title, const QString &question, const QString &caption,
                          const std::function<void()> &clear)
{
    if (!m_window.requireBanks())
        return false;
    if (!mapOpenOrTell(title))
        return false;
    if (!confirm(question, caption))
        return false;
    try {
        const CommandLock lock(m_window, m_prompts);
        clear();
    } catch (const RunError &e) {
        askAboutClearError(e);
        return false;
    }
    return true;
}

bool ChannelMap::ClearBank(int code)
{
    return runClear(
        QStringLiteral("Clear Channel Bank"),
        QStringLiteral(
            "This operation will clear all of the records in the currently selected bank. Do you really want to do this?"),
        clearBankTitle, [&] {
            const int bank = m_window.selectedBankTab;
            goToBankStart(bank);
            clearToBankEnd(code, bank);
        });
}

bool ChannelMap::ClearMap2End(int code)
{
    return runClear(
        QStringLiteral("Clear To End Of Map"),
        QStringLiteral(
            "This operation will clear all of the records in the currently selected bank beginning with the selected record. Do you really want to do this?"),
        clearBankTitle, [&] { clearToBankEnd(code, m_window.selectedBankTab); });
}

bool ChannelMap::ClearEntireMap(int code)
{
    return runClear(
        QStringLiteral("Clear Entire Map"),
        QStringLiteral("This operation will clear the entire Channel Map. Do you really want to do this?"),
        QStringLiteral("About to Clear Channel Map!!!"), [&] {
            for (int bank = 0; bank < m_profile.NumberOfBanks && !m_run.endRequested(); ++bank) {
                m_window.selectBankTab(bank);
                m_prompts.processEvents();
                if (m_run.endRequested())
                    break;
                goToBankStart(bank);
                clearToBankEnd(code, bank);
            }
        });
}
