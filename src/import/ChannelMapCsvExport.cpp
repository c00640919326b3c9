/*
 * Writes the open channel map's channels out as a CHIRP CSV file. exportEntry checks that banks
 * and a map are there, asks for a save path beside the map file, and asks whether to write all
 * banks or only the selected one, then hands over to exportFile. exportFile turns the bank range
 * into map positions through bankPositions and reads the carried fields by ordinal. It skips blank
 * channels, lists channels whose frequency cannot be read, and writes through a QSaveFile that is
 * committed only when every line went out. Each step tells the user its result through
 * UserPrompts.
 */
#include "import/ChannelMapCsvExport.h"

#include "base/NumberRules.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "csv/ChirpCsvWriter.h"
#include "csv/CsvValues.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "import/CsvCommands.h"
#include "profile/ScannerProfile.h"
#include "store/ChannelMap.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QVariantMap>
#include <algorithm>

namespace {

const QString title = QStringLiteral("Export to CSV");

// What a CHIRP memory carries of a channel.
const char *const carriedFields[] = {"Frequency", "DBA_Name", "City",  "Mode",
                                     "Lockout",   "Priority", "PLTone"};

// Channels without a station, as the downloads tell them.
bool isBlankChannel(const QString &frequency)
{
    // The caller trims the frequency first, so " Skip " counts as blank; the comparison is
    // case-sensitive.
    return frequency.isEmpty() || frequency == QLatin1String("Empty") || frequency == QLatin1String("Skip");
}

} // namespace

ChannelMapCsvExport::ChannelMapCsvExport(Stores &stores, MainWindowModel &window,
                                         const ScannerProfile &profile, UserPrompts &prompts)
    : m_stores(stores), m_window(window), m_profile(profile), m_prompts(prompts)
{}

// Bank edges are rounded half-even, so neighbouring banks share an edge. With 12.5 channels per
// bank, bank 0 is [0, 12), bank 1 is [12, 25) and bank 2 is [25, 38). Both ends are clipped to
// `channels`, and the max keeps `end` from falling before `first`.
std::pair<int, int> ChannelMapCsvExport::bankPositions(const MainWindowModel &window, int bank, int channels)
{
    const double perBank = window.channelsPerBank();
    const int first = std::min(channels, int(roundHalfEven(perBank * bank)));
    const int end = std::min(channels, int(roundHalfEven(perBank * (bank + 1))));
    return {first, std::max(first, end)};
}

bool ChannelMapCsvExport::exportEntry()
{
    if (!m_window.requireBanks())
        return false;
    DataSource &map = m_stores.channelMapSource;
    // A map with no file name or no open recordset gets the same "no map" message as a closed one.
    if (map.DatabaseName().isEmpty() || !map.hasRecordset()) {
        m_prompts.show(ChannelMap::noMapMessage(), title, UserPrompts::Icon::Exclamation);
        return false;
    }
    const QFileInfo mapFile(map.DatabaseName());
    // The suggested name is the map file's directory and base name with .csv, e.g.
    // "/maps/home.map" gives "/maps/home.csv".
    const QString path = m_prompts.chooseSaveFile(QStringLiteral("CSV Files (*.csv)|*.csv"),
                                                  mapFile.absolutePath() + u'/' + mapFile.completeBaseName() +
                                                      QStringLiteral(".csv"));
    if (path.isEmpty())
        return false;
    // Yes gives banks 0 to NumberOfBanks - 1, No gives only the selected bank tab, and Cancel or a
    // closed box exports nothing.
    switch (m_prompts.ask(QStringLiteral("Export all banks? No exports the current bank only."), title,
                          UserPrompts::Buttons::YesNoCancel, UserPrompts::Icon::Question)) {
    case UserPrompts::Answer::Yes: return exportFile(path, 0, m_profile.NumberOfBanks - 1);
    case UserPrompts::Answer::No: return exportFile(path, m_window.selectedBankTab, m_window.selectedBankTab);
    default: return false;
    }
}

bool ChannelMapCsvExport::exportFile(const QString &path, int firstBank, int lastBank)
{
    // Both checks run again here because exportFile can also be called without exportEntry.
    if (!m_window.requireBanks() || !CsvCommands::mayWrite(m_prompts, path, title))
        return false;
    QSaveFile file(path);
    QStringList leftOut;
    int written = 0;
    try {
        RecordSet &map = m_stores.channelMapSource.Recordset();
        // The ordinals run parallel to carriedFields. A negative ordinal marks a field the map
        // lacks, and that field is left out of every channel.
        int ordinals[std::size(carriedFields)];
        for (size_t i = 0; i < std::size(carriedFields); ++i)
            ordinals[i] = map.fieldOrdinal(QLatin1String(carriedFields[i]));
        const int channelOrdinal = map.fieldOrdinal(QStringLiteral("Channel"));
        // The range runs from the start of the first bank to the end of the last one, both clipped
        // to the map's record count.
        const int first = bankPositions(m_window, firstBank, map.RecordCount()).first;
        const int end = bankPositions(m_window, lastBank, map.RecordCount()).second;

        // Unbuffered: each line's write is checked; buffered, a short write at
        // the final flush went unnoticed and a cut file was committed.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            CsvCommands::tellWriteFailure(m_prompts, file, title);
            return false;
        }
        ChirpCsvWriter writer(file);
        bool ok = writer.writeHeader();
        // The loop stops at the first failed write, because `ok` turns false.
        for (int position = first; ok && position < end; ++position) {
            QVariantMap channel;
            for (size_t i = 0; i < std::size(carriedFields); ++i)
                if (ordinals[i] >= 0)
                    channel.insert(QLatin1String(carriedFields[i]), map.valueAt(position, ordinals[i]));
            const QString frequency = channel.value(QStringLiteral("Frequency")).toString().trimmed();
            if (isBlankChannel(frequency))
                continue;
            // The CHIRP location is the record's Channel value, not its position in the map.
            const int location = map.valueAt(position, channelOrdinal).toInt();
            // A frequency that CsvValues cannot read is listed as left out rather than written;
            // blank channels are not counted as left out.
            if (!CsvValues::frequencyMhz(frequency)) {
                leftOut
                    << QStringLiteral("Channel %1: \"%2\" is not a frequency.").arg(location).arg(frequency);
                continue;
            }
            ok = writer.writeChannel(location, channel);
            // Only lines that were written successfully are counted.
            written += ok ? 1 : 0;
        }
        // The file is committed only when the header and every line were written. Otherwise the
        // QSaveFile is dropped uncommitted and any earlier file keeps its contents.
        if (!ok || !file.commit()) {
            CsvCommands::tellWriteFailure(m_prompts, file, title);
            return false;
        }
    } catch (const RunError &e) {
        // A map read error also leaves the save file uncommitted.
        m_prompts.show(QStringLiteral("The channel map could not be read: %1").arg(e.description()), title,
                       UserPrompts::Icon::Critical);
        return false;
    }
    // The left-out count and the reasons both come from leftOut, so every channel left out is
    // named, up to ListedRows of them.
    m_prompts.show(CsvCommands::report(QStringLiteral("%1 Channels Exported"),
                                       QStringLiteral("%1 Channels Exported, %2 Channels Left Out"), written,
                                       leftOut.size(), leftOut),
                   title);
    return true;
}
