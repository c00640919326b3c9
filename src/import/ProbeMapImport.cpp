/*
 * Overwrites the first banks of the channel map with stations from a Probe dBase table.
 * ImportProbe2Map asks for confirmation, opens the chosen table sorted by BANK (and also by
 * FREQUENCY when asked) and calls ProbeToChannelMap. ProbeToChannelMap holds a CommandLock and
 * fills banks 1 up to the smaller of ten and the profile's bank count through fillBank. fillBank
 * writes the bank's stations over its channels with the PROBE FieldMapping inside a WriteBatch,
 * then clears the channels left over. nextChannel moves the grid's page along with the walk, and
 * fillBank selects the bank tab. The source is read forward once across all banks, so each bank
 * resumes where the previous one stopped.
 */
#include "import/ProbeMapImport.h"

#include "base/NumberRules.h"
#include "base/RunError.h"
#include "base/RunState.h"
#include "base/UserPrompts.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "import/FieldMapping.h"
#include "import/ImportSource.h"
#include "import/WriteBatch.h"
#include "profile/ScannerProfile.h"
#include "store/ChannelMap.h"
#include "store/CommandLock.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"

#include <algorithm>
#include <optional>

namespace {

// Only the first ten banks take imported stations.
constexpr int importedBanks = 10;

// The BANK value of the source's current record; a blank counts as no bank.
double bankOf(const RecordSet &source)
{
    // BANK is read from the first source field.
    const QVariant value = source.field(0);
    if (value.isNull())
        return 0;
    if (value.typeId() == QMetaType::QString)
        return val(value.toString());
    return value.toDouble();
}

} // namespace

ProbeMapImport::ProbeMapImport(Stores &stores, MainWindowModel &window, const ScannerProfile &profile,
                               Preferences &preferences, Options &options, UserPrompts &prompts,
                               RunState &run)
    : m_stores(stores), m_window(window), m_profile(profile), m_preferences(preferences), m_options(options),
      m_prompts(prompts), m_run(run)
{}

bool ProbeMapImport::ImportProbe2Map(bool sortByFrequency)
{
    UserPrompts::Message question;
    question.text = QStringLiteral(
        "You have chosen to overwrite the current channel map with a Probe database. Do you want to continue?");
    question.title = QStringLiteral("Import Probe Database to Channel Map");
    question.buttons = UserPrompts::Buttons::YesNo;
    question.icon = UserPrompts::Icon::Question;
    // Any answer other than Yes stops before a file is chosen.
    if (m_prompts.messageBox(question) != UserPrompts::Answer::Yes)
        return false;

    const QString directory = ImportSource::chooseDirectory(m_profile, m_preferences, m_options, m_prompts,
                                                            QStringLiteral("Probe"), false);
    if (directory.isEmpty())
        return false;
    try {
        ImportSource::open(m_stores, m_prompts, directory, [sortByFrequency](const QString &table) {
            // Sorting by BANK lets fillBank read each bank's stations as one unbroken run. For a
            // table named stations without frequency sorting, the text is "SELECT * From stations
            // Order by BANK ASC;".
            return QStringLiteral("SELECT * From ") + ImportSource::tableReference(table) +
                   (sortByFrequency ? QStringLiteral(" Order by BANK ASC,FREQUENCY ASC;")
                                    : QStringLiteral(" Order by BANK ASC;"));
        });
    } catch (const RunError &e) {
        m_stores.importSource.Close();
        ImportSource::askAboutLoadError(m_prompts, e, QStringLiteral("PROBE"));
        return false;
    }
    m_stores.ImportFormat = QStringLiteral("PROBE");
    return ProbeToChannelMap();
}

bool ProbeMapImport::ProbeToChannelMap()
{
    UserPrompts &prompts = m_prompts;
    std::optional<RunError> failure;
    bool complete = false;
    try {
        RecordSet &source = m_stores.importSource.Recordset();
        QString countLine;
        const int total = ImportSource::showCount(m_prompts, source, &countLine);
        // The map check comes after showCount, so finish closes the status window that showCount
        // opened.
        if (!ChannelMap::isMapOpen(m_stores, m_preferences) || !m_stores.channelMapSource.hasRecordset()) {
            prompts.show(ChannelMap::noMapMessage());
            ImportSource::finish(m_stores, m_prompts);
            return false;
        }
        const CommandLock lock(m_window, m_prompts);
        prompts.processEvents();
        m_run.EscPressed = false;

        if (total > 0)
            source.MoveFirst();
        // A profile with 6 banks fills banks 1 to 6; one with 20 banks fills only banks 1 to 10.
        const int banks = std::min<int>(importedBanks, m_profile.NumberOfBanks);
        // sourceRanOut records that the beep for the end of the source has sounded. An empty
        // source starts with it set, so that beep never sounds.
        bool sourceRanOut = total == 0;
        complete = true;
        for (int bank = 1; bank <= banks; ++bank) {
            if (fillBank(bank, source, &sourceRanOut) == Step::Escaped) {
                complete = false;
                break;
            }
            // After each bank the status shows the source position, or total once the source is
            // used up; a negative position shows as 0.
            prompts.conversionStatus(countLine,
                                     source.isEOF() ? total : std::max(0, source.AbsolutePosition()), total);
        }
    } catch (const RunError &e) {
        failure = e;
        complete = false;
    }
    // After Esc, complete is false and there is no failure, so nothing is shown before finish.
    if (failure)
        ImportSource::askAboutConvertError(m_prompts, *failure, m_stores.ImportFormat);
    else if (complete)
        prompts.show(ImportSource::conversionCompleteMessage());
    ImportSource::finish(m_stores, m_prompts);
    return complete;
}

bool ProbeMapImport::nextChannel(int bank, int end)
{
    MainWindowModel &w = m_window;
    RecordSet &map = m_stores.channelMapSource.Recordset();
    // Returns false without moving when the next channel would be past the bank's end or past the
    // map's last record.
    if (map.AbsolutePosition() + 1 >= end || map.AbsolutePosition() + 1 >= map.RecordCount())
        return false;
    map.MoveNext();
    const int position = map.AbsolutePosition();
    // The grid turns to the next page when the walk reaches that page's first channel.
    if (position >= 0 && w.currentPage() < w.pages() &&
        position == roundHalfEven(w.channelsPerBank() * (bank - 1) + 20.0 * w.currentPage())) {
        w.NextRows();
        // NextRows may move the map's current record, so the walk's position is put back.
        if (map.AbsolutePosition() != position)
            map.setAbsolutePosition(position);
    }
    return true;
}

ProbeMapImport::Step ProbeMapImport::fillBank(int bank, RecordSet &source, bool *sourceRanOut)
{
    UserPrompts &prompts = m_prompts;
    DataSource &mapSource = m_stores.channelMapSource;
    RecordSet &map = mapSource.Recordset();
    const double perBank = m_window.channelsPerBank();
    // With 12.5 channels per bank, roundHalfEven gives bank 1 positions 0 to 11, bank 2 positions
    // 12 to 24 and bank 3 positions 25 to 37.
    const int first = int(roundHalfEven(perBank * (bank - 1)));
    // The next bank starts where its tab does: a bank of a fractional size
    // ends before it, so no channel belongs to two banks.
    const int end = int(roundHalfEven(perBank * bank));
    // A bank that would start past the map's last record raises a RunError, which
    // ProbeToChannelMap reports as a convert error.
    if (first >= map.RecordCount())
        throw RunError(RunError::General,
                       QStringLiteral("The channel map has %1 channels; bank %2 would start at channel %3.")
                           .arg(map.RecordCount())
                           .arg(bank)
                           .arg(first + 1));

    m_window.selectBankTab(bank - 1);
    map.setAbsolutePosition(first);
    // The dereference needs no check because "PROBE" is in the layout table.
    const FieldMapping mapping = *FieldMapping::forFormat(QStringLiteral("PROBE"));
    // Writes go through a WriteBatch that commits at the end of the bank or on Esc.
    WriteBatch batch(mapSource);
    // On Esc, what was written so far is committed and the map returns to the bank's first
    // channel.
    const auto escaped = [&] {
        if (!m_run.EscPressed)
            return false;
        batch.commit();
        map.setAbsolutePosition(first);
        prompts.beep();
        return true;
    };

    // Stations without a bank, and banks before this one, are passed over.
    while (!source.isEOF() && bankOf(source) < bank)
        source.MoveNext();

    int written = 0;
    bool atBankEnd = false;
    while (!source.isEOF() && bankOf(source) == bank) {
        // If apply or Update fails, the edit is cancelled before the error is rethrown, so the map
        // record is not left in edit mode.
        map.Edit();
        try {
            mapping.apply(source, map);
            map.Update();
        } catch (const RunError &) {
            map.cancelUpdate();
            throw;
        }
        ++written;
        source.MoveNext();
        // The station went to the current channel, then the map advances. A false result means the
        // bank or the map has ended.
        atBankEnd = !nextChannel(bank, end);
        prompts.processEvents();
        // The beep for the end of the source sounds only once over the whole import.
        if (source.isEOF() && !*sourceRanOut) {
            *sourceRanOut = true;
            prompts.beep();
        }
        if (escaped())
            return Step::Escaped;
        if (atBankEnd) {
            // The bank is full: its other stations are left out.
            while (!source.isEOF() && bankOf(source) == bank)
                source.MoveNext();
            break;
        }
    }
    // A full bank needs no clearing.
    if (atBankEnd) {
        batch.commit();
        return Step::Done;
    }

    // The rest of the bank becomes "Empty".
    for (;;) {
        // Clears the current channel: the first channel not written, or the bank's first channel
        // when the bank had no stations.
        ChannelMap::ClearChannel(m_stores, 1);
        const bool more = nextChannel(bank, end);
        prompts.processEvents();
        if (escaped())
            return Step::Escaped;
        // The last channel was cleared before nextChannel returned false, and the beep marks the
        // end of the bank.
        if (!more) {
            prompts.beep();
            break;
        }
    }
    batch.commit();
    return Step::Done;
}
