/*
 * Saves the selected bank of the open channel map to a ".bnk" file, loads such a file back over
 * the selected bank, and copies and pastes banks within the map. bankRange() turns a bank number
 * into map positions. The import data source serves as the bank file: openBankFile() points it at
 * a file and closeBankFile() lets it go after use. Writes into the map run in one transaction
 * under a CommandLock. Save and load check RunState::EscPressed after each channel, once
 * processEvents() has run. The commands that write emit channelMapChanged when they finish,
 * whether they succeed or fail, so the views sync again.
 */
#include "store/SavedBanks.h"

#include "base/ErrorQuestion.h"
#include "base/NumberRules.h"
#include "base/RunError.h"
#include "base/RunState.h"
#include "base/UserPrompts.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreError.h"
#include "db/StoreFiles.h"
#include "profile/Preferences.h"
#include "store/ChannelMap.h"
#include "store/CommandLock.h"
#include "store/FrequencyDatabase.h"
#include "store/GetFileName.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The one table a bank file holds, both in the template and in the files saved from it.
const QString defaultTable = QStringLiteral("DefaultTable");
const QString saveTitle = QStringLiteral("Save Current Bank");
const QString loadTitle = QStringLiteral("Load a Saved Bank");
const QString loadErrorTitle = QStringLiteral("Load Bank Error");

// Fields a bank file carries: 0 to 13 and PLTone; Channel and the spares stay behind.
constexpr std::array<int, 15> bankFields{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15};
// Fields a paste carries: every one but Channel, so channel numbers stay with their positions.
constexpr std::array<int, 21> pasteFields{0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                                          11, 12, 13, 15, 16, 17, 18, 19, 20, 21};

// The channel layout up to PLTone, as the bank fields address it by ordinal.
const char *const channelFieldNames[] = {
    "Frequency",  "Callsign",   "DBA_Name", "City",    "County", "State", "Latitude", "Longitude",
    "Radio_Stat", "Class_Stat", "Priority", "Lockout", "Delay",  "Mode",  "Channel",  "PLTone"};

// Fields are copied by ordinal, so both record sets must share the channel layout;
// checkBankLayout() checks the bank file's side.
void copyFields(const RecordSet &from, RecordSet &to)
{
    for (const int field : bankFields)
        to.setField(field, from.field(field));
}

// Swaps the finished file in: the old bank stays whole until this instant.
void replaceFile(const QString &from, const QString &to)
{
    // On failure, the error is built from errno and names the target file.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw RunError::fromErrno(errno, to);
}

} // namespace

SavedBanks::SavedBanks(Stores &stores, MainWindowModel &window, const ScannerProfile &profile,
                       Preferences &preferences, Options &options, UserPrompts &prompts, RunState &run)
    : m_stores(stores), m_window(window), m_profile(profile), m_preferences(preferences), m_options(options),
      m_prompts(prompts), m_run(run)
{}

SavedBanks::Range SavedBanks::bankRange(const MainWindowModel &window, int bank)
{
    // With 12.5 channels per bank, bank 2 starts at roundHalfEven(25) = 25 and counts ceil(37.5) -
    // 25 = 13 channels, so it covers positions 25 to 37.
    const double perBank = window.channelsPerBank();
    // A bank that is not whole runs to the last position below k*P + P.
    Range r;
    r.first = int(roundHalfEven(perBank * bank));
    r.count = std::max(0, int(std::ceil(perBank * bank + perBank)) - r.first);
    return r;
}

bool SavedBanks::mapOpenOrTell(const QString &title)
{
    // When no map is open, the user is told under the command's title and the command stops.
    if (ChannelMap::isMapOpen(m_stores, m_preferences))
        return true;
    m_prompts.show(ChannelMap::noMapMessage(), title, UserPrompts::Icon::Exclamation);
    return false;
}

void SavedBanks::goToBankStart(int bank)
{
    MainWindowModel &w = m_window;
    // Makes the bank's first channel the current record. The window is laid out again only when it
    // is not already on page 1.
    m_stores.channelMapSource.Recordset().setAbsolutePosition(bankRange(m_window, bank).first);
    if (w.currentPage() != 1)
        w.showFirstPage();
}

void SavedBanks::openBankFile(const QString &path)
{
    DataSource &bank = m_stores.importSource;
    // Any bank file still open is closed first. Errors from Refresh() reach the caller as
    // RunError.
    bank.Close();
    bank.setDatabaseName(path);
    bank.setConnect(QStringLiteral("Access"));
    bank.setRecordSource(defaultTable);
    bank.Refresh();
}

void SavedBanks::checkBankLayout()
{
    RecordSet &records = m_stores.importSource.Recordset();
    // The first sixteen field names must match channelFieldNames in order, ignoring case, so
    // "frequency" matches "Frequency". Fields after them are allowed.
    bool fits = records.fieldCount() >= int(std::size(channelFieldNames));
    for (int i = 0; fits && i < int(std::size(channelFieldNames)); ++i)
        fits = records.fieldName(i).compare(QLatin1String(channelFieldNames[i]), Qt::CaseInsensitive) == 0;
    if (!fits)
        throw RunError(StoreError::UnrecognizedFormat,
                       QStringLiteral("The table DefaultTable of %1 does not have the channel layout.")
                           .arg(m_stores.importSource.DatabaseName()));
}

void SavedBanks::closeBankFile()
{
    DataSource &bank = m_stores.importSource;
    bank.Close();
    // An empty database name marks that no bank file is open; LoadBankToCurrent() tests for it.
    bank.setDatabaseName(QString());
}

// --- Save -------------------------------------------------------------------

QString SavedBanks::askBankName()
{
    UserPrompts &prompts = m_prompts;
    const QString name =
        prompts.inputBox(QStringLiteral("Enter a name for the bank to save"), saveTitle, QString());
    // The bank goes into the install directory: a name cannot lead out of it.
    const NewFileName judged = judgeNewFileName(name);
    // An empty return tells saveBank() to stop without saving.
    if (judged == NewFileName::NotAFileName) {
        prompts.show(QStringLiteral("You did not enter a valid name for the bank."));
        return QString();
    }
    // A name holding a reserved word could never be loaded again.
    if (judged == NewFileName::Reserved || FrequencyDatabase::isReservedPath(name)) {
        prompts.show(
            QStringLiteral("You cannot save a banks called template or Default. Try a different name."));
        return QString();
    }
    return name;
}

bool SavedBanks::saveBank()
{
    UserPrompts &prompts = m_prompts;
    if (!m_window.requireBanks())
        return false;
    if (!mapOpenOrTell(saveTitle))
        return false;
    const QString name = askBankName();
    if (name.isEmpty())
        return false;
    // The name "Fire" gives InstallPath + "Fire.bnk".
    const QString target = m_preferences.InstallPath + name + QStringLiteral(".bnk");
    // The user is asked only when the file exists, and any answer other than Yes cancels.
    if (QFileInfo::exists(target) &&
        prompts.ask(QStringLiteral("The bank file ") + name +
                        QStringLiteral(".bnk already exists. Do you want to replace it?"),
                    saveTitle, UserPrompts::Buttons::YesNo,
                    UserPrompts::Icon::Question) != UserPrompts::Answer::Yes)
        return false;

    // The bank is written aside and swapped in only when it is whole.
    const QString part = target + QStringLiteral(".part");
    bool saved = false;
    try {
        // The lock lives inside the try block, so it is released before the error prompt in the
        // catch runs.
        const CommandLock lock(m_window, m_prompts);
        // Copying the template gives a file with the channel layout and one record to fill.
        copyStoreFile(m_preferences.InstallPath + QStringLiteral("template.map"), part);
        openBankFile(part);
        saved = SaveCurrentBank();
        closeBankFile();
        // The target is replaced only after a complete save. After Esc, the partial file is
        // removed below.
        if (saved)
            replaceFile(part, target);
    } catch (const RunError &e) {
        closeBankFile();
        QFile::remove(part);
        // The map's current record may have moved during the copy, so the views are told even
        // after a failure.
        Q_EMIT m_stores.channelMapChanged();
        askAboutError(prompts, e,
                      QStringLiteral("Could not save bank. Do you want to know more about this error?"),
                      QStringLiteral("Save Bank Error"), UserPrompts::Icon::Critical);
        return false;
    }
    if (!saved)
        QFile::remove(part);
    Q_EMIT m_stores.channelMapChanged();
    return saved;
}

bool SavedBanks::SaveCurrentBank()
{
    UserPrompts &prompts = m_prompts;
    DataSource &bankFile = m_stores.importSource;
    RecordSet &bank = bankFile.Recordset();
    RecordSet &map = m_stores.channelMapSource.Recordset();
    const int selected = m_window.selectedBankTab;
    const Range range = bankRange(m_window, selected);
    // Remembered so that after a complete save the user is back on the record they had.
    const int kept = map.AbsolutePosition();
    // Clears any earlier press, so only an Esc during this save stops it.
    m_run.EscPressed = false;

    bank.MoveFirst(); // the template's one record takes the first channel
    // One transaction: a hundred single commits would each wait for the disk.
    bankFile.BeginTrans();
    for (int i = 0; i < range.count; ++i) {
        map.setAbsolutePosition(range.first + i);
        // The first channel overwrites the template's record, and each later channel is appended.
        if (i == 0)
            bank.Edit();
        else
            bank.AddNew();
        try {
            copyFields(map, bank);
            bank.Update();
        } catch (const RunError &) {
            // The pending edit is cancelled before the error is rethrown, so the bank's record set
            // is not left in edit mode.
            bank.cancelUpdate();
            throw;
        }
        prompts.processEvents();
        // On Esc, the map goes back to the bank's first channel and false is returned. saveBank()
        // then closes the file and deletes the partial copy.
        if (m_run.EscPressed) {
            goToBankStart(selected);
            prompts.beep();
            return false;
        }
    }
    bankFile.CommitTrans();
    // A negative position means no record was current, and the map is then left on the bank's last
    // channel.
    if (kept >= 0)
        map.setAbsolutePosition(kept);
    prompts.beep();
    return true;
}

// --- Load -------------------------------------------------------------------

bool SavedBanks::loadBank()
{
    UserPrompts &prompts = m_prompts;
    if (!m_window.requireBanks())
        return false;
    // The user confirms the overwrite before a file is chosen.
    if (prompts.ask(QStringLiteral("You have chosen to overwrite the current bank. Do you want to continue?"),
                    loadTitle, UserPrompts::Buttons::YesNo,
                    UserPrompts::Icon::Question) != UserPrompts::Answer::Yes)
        return false;
    const QString file = GetFileName(m_profile, m_preferences, m_options, m_prompts, QStringLiteral("bnk"));
    if (file.isEmpty())
        return false;
    if (FrequencyDatabase::isReservedPath(file)) {
        prompts.show(QStringLiteral("You cannot load this file as a bank."));
        return false;
    }
    // The suffix test ignores case, so "Fire.BNK" passes.
    if (!file.endsWith(QLatin1String("bnk"), Qt::CaseInsensitive)) {
        prompts.show(QStringLiteral(
            "This is not a valid bank database. Bank databases will have \".bnk\" extensions."));
        return false;
    }
    try {
        openBankFile(file);
        // The layout is checked before anything is written to the map.
        checkBankLayout();
    } catch (const RunError &e) {
        closeBankFile();
        askAboutError(
            prompts, e,
            QStringLiteral(
                "Could not load bank. It may not be a valid bank database. Do you want to know more about this error?"),
            loadErrorTitle, UserPrompts::Icon::Critical);
        return false;
    }
    // The bank file stays open for LoadBankToCurrent(), which closes it.
    return LoadBankToCurrent();
}

bool SavedBanks::LoadBankToCurrent()
{
    UserPrompts &prompts = m_prompts;
    // The bank file that loadBank() opened is closed again when there is no map to load it into.
    if (!mapOpenOrTell(QStringLiteral("Load Channel Bank"))) {
        closeBankFile();
        return false;
    }
    DataSource &bankFile = m_stores.importSource;
    // Refuses when no bank file has been opened.
    if (bankFile.DatabaseName().isEmpty() || !bankFile.hasRecordset()) {
        prompts.show(QStringLiteral("This is not a valid saved bank file. "), loadTitle,
                     UserPrompts::Icon::Exclamation);
        return false;
    }
    DataSource &mapSource = m_stores.channelMapSource;
    const int selected = m_window.selectedBankTab;
    // The lock is held until the return, including while the error prompt shows.
    const CommandLock lock(m_window, m_prompts);
    m_run.EscPressed = false;
    bool inTransaction = false;
    try {
        RecordSet &bank = bankFile.Recordset();
        RecordSet &map = mapSource.Recordset();
        const Range range = bankRange(m_window, selected);
        bank.MoveFirst();
        goToBankStart(selected);
        // One transaction for the bank; what was written before a failure is kept.
        mapSource.BeginTrans();
        inTransaction = true;
        // Copies range.count channels in order. Both cursors move only between copies, so the last
        // copy does not step past the bank.
        for (int i = 1; i <= range.count; ++i) {
            map.Edit();
            try {
                copyFields(bank, map);
                map.Update();
            } catch (const RunError &) {
                map.cancelUpdate();
                throw;
            }
            if (i < range.count) {
                bank.MoveNext();
                map.MoveNext();
            }
            prompts.processEvents();
            // Esc ends the loop, but the channels already written are still committed below.
            if (m_run.EscPressed)
                break;
        }
        inTransaction = false;
        mapSource.CommitTrans();
        // The bank's first channel becomes the current record.
        map.setAbsolutePosition(range.first);
        prompts.beep();
        closeBankFile();
    } catch (const RunError &e) {
        if (inTransaction) {
            try {
                // A failing commit is ignored here, so the user is told about the error that
                // stopped the load.
                mapSource.CommitTrans();
            } catch (const RunError &) {
            }
        }
        closeBankFile();
        try {
            // Returning to the bank's start is best effort; a failure there leaves the map where
            // it stopped.
            mapSource.Recordset().setAbsolutePosition(bankRange(m_window, selected).first);
        } catch (const RunError &) {
        }
        Q_EMIT m_stores.channelMapChanged();
        askAboutError(prompts, e,
                      QStringLiteral("Could not load bank. Do you want to know more about this error?"),
                      loadErrorTitle, UserPrompts::Icon::Critical);
        return false;
    }
    Q_EMIT m_stores.channelMapChanged();
    return true;
}

// --- Clipboard --------------------------------------------------------------

bool SavedBanks::copyBank()
{
    if (!m_window.requireBanks())
        return false;
    // Only the bank number is kept. Paste reads the channels from the map when it runs, so edits
    // made in between are pasted too.
    m_stores.CopiedBank = std::int16_t(m_window.selectedBankTab);
    return true;
}

bool SavedBanks::pasteBank()
{
    UserPrompts &prompts = m_prompts;
    if (!m_window.requireBanks())
        return false;
    if (!mapOpenOrTell(QStringLiteral("Paste Channel Bank")))
        return false;
    // -1 means no bank has been copied.
    if (m_stores.CopiedBank == -1) {
        prompts.show(QStringLiteral("You must first copy a bank to the clipboard."),
                     QStringLiteral("Paste Bank"));
        return false;
    }
    DataSource &mapSource = m_stores.channelMapSource;
    const int selected = m_window.selectedBankTab;
    const CommandLock lock(m_window, m_prompts);
    bool inTransaction = false;
    try {
        RecordSet &map = mapSource.Recordset();
        // The buffer holds the copied bank whatever the number of channels per bank.
        const Range from = bankRange(m_window, m_stores.CopiedBank);
        // The whole source bank is read into the buffer before anything is written, so pasting a
        // bank onto itself or onto an overlapping range copies the original values.
        std::vector<std::array<QVariant, pasteFields.size()>> buffer(size_t(from.count));
        map.setAbsolutePosition(from.first);
        m_run.EscPressed = false;
        for (auto &entry : buffer) {
            for (size_t f = 0; f < pasteFields.size(); ++f)
                entry[f] = map.field(pasteFields[f]);
            map.MoveNext();
        }

        const Range to = bankRange(m_window, selected);
        // Only the channels both banks hold are pasted: a 13-channel bank pasted into a 12-channel
        // one writes 12.
        const int count = std::min(from.count, to.count);
        goToBankStart(selected);
        mapSource.BeginTrans();
        inTransaction = true;
        for (int i = 0; i < count; ++i) {
            map.Edit();
            try {
                for (size_t f = 0; f < pasteFields.size(); ++f)
                    map.setField(pasteFields[f], buffer[size_t(i)][f]);
                map.Update();
            } catch (const RunError &) {
                map.cancelUpdate();
                throw;
            }
            map.MoveNext();
        }
        inTransaction = false;
        mapSource.CommitTrans();
        // The target bank's first channel becomes the current record.
        map.setAbsolutePosition(to.first);
        prompts.beep();
    } catch (const RunError &e) {
        if (inTransaction) {
            try {
                // The channels written before the failure are committed. A failing commit is
                // ignored, so the original error is the one reported.
                mapSource.CommitTrans();
            } catch (const RunError &) {
            }
        }
        Q_EMIT m_stores.channelMapChanged();
        askAboutError(prompts, e,
                      QStringLiteral("Could not paste bank. Do you want to know more about this error?"),
                      QStringLiteral("Paste Bank Error"), UserPrompts::Icon::Critical);
        return false;
    }
    Q_EMIT m_stores.channelMapChanged();
    return true;
}
