/*
 * Writes the rows of a CSV station file over channels of the open channel map. importEntry
 * confirms the overwrite and picks the file. importFile first reads every record into memory, so a
 * reader error ends the import before the map is touched. It then gives each record a map
 * position: the one holding its channel number, or else the next one counting from the selected
 * record. The placed channels are written in one WriteBatch under a CommandLock, with events run
 * after each channel so Esc can stop the walk. The selection is then restored, and rows skipped by
 * the reader or by placement are reported together, sorted by line.
 */
#include "import/ChannelMapCsvImport.h"

#include "base/ErrorQuestion.h"
#include "base/RunError.h"
#include "base/RunState.h"
#include "base/UserPrompts.h"
#include "csv/CsvStationReader.h"
#include "csv/StationFields.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "import/ChannelMapCsvExport.h"
#include "import/CsvCommands.h"
#include "import/WriteBatch.h"
#include "profile/Options.h"
#include "profile/Preferences.h"
#include "profile/ScannerProfile.h"
#include "store/ChannelMap.h"
#include "store/CommandLock.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <algorithm>
#include <optional>

namespace {

const QString title = QStringLiteral("Import from CSV");

enum class Outcome { Complete, Escaped, Failed };

// A map position paired with the field values, by field name, to write there.
struct Placed
{
    int position = 0;
    QVariantMap fields;
};

// The value a channel gets for a field the file has no column for: the blank channel's.
QVariant blankValue(const FieldDef &field)
{
    // The field's default value when it has one; otherwise an empty string.
    return field.defaultValue.isValid() ? field.defaultValue : QVariant(QString());
}

} // namespace

ChannelMapCsvImport::ChannelMapCsvImport(Stores &stores, MainWindowModel &window,
                                         const ScannerProfile &profile, Preferences &preferences,
                                         Options &options, UserPrompts &prompts, RunState &run)
    : m_stores(stores), m_window(window), m_profile(profile), m_preferences(preferences), m_options(options),
      m_prompts(prompts), m_run(run)
{}

bool ChannelMapCsvImport::importEntry()
{
    if (!m_window.requireBanks())
        return false;
    if (!ChannelMap::isMapOpen(m_stores, m_preferences)) {
        m_prompts.show(ChannelMap::noMapMessage(), title, UserPrompts::Icon::Exclamation);
        return false;
    }
    if (m_prompts.ask(
            QStringLiteral(
                "You have chosen to overwrite channels of the current channel map with a CSV file. Do you want to continue?"),
            title, UserPrompts::Buttons::YesNo, UserPrompts::Icon::Question) != UserPrompts::Answer::Yes)
        return false;
    const QString file = CsvCommands::chooseFileToRead(m_profile, m_preferences, m_options, m_prompts);
    return !file.isEmpty() && importFile(file);
}

bool ChannelMapCsvImport::importFile(const QString &path)
{
    if (!m_window.requireBanks())
        return false;
    DataSource &mapSource = m_stores.channelMapSource;
    // Besides being open, the map must have a recordset to write into.
    if (!ChannelMap::isMapOpen(m_stores, m_preferences) || !mapSource.hasRecordset()) {
        m_prompts.show(ChannelMap::noMapMessage(), title, UserPrompts::Icon::Exclamation);
        return false;
    }
    QFile file(path);
    if (!CsvCommands::openToRead(file, m_prompts, title))
        return false;
    // The whole file is read before a channel is written: a file that fails
    // half-way changes nothing.
    CsvStationReader reader(file);
    QList<CsvRecord> records;
    if (reader.open()) {
        CsvRecord record;
        while (reader.next(record))
            records.append(std::move(record));
    }
    // A reader error raised at open or part-way through ends the import here, before anything is
    // placed.
    if (!reader.errorString().isEmpty()) {
        m_prompts.show(reader.errorString(), title, UserPrompts::Icon::Critical);
        return false;
    }
    file.close();

    Outcome outcome = Outcome::Failed;
    std::optional<RunError> failure;
    // The reader's skipped rows are copied so that placement can add its own to them.
    QList<CsvSkippedRow> skipped = reader.skippedRows();
    qint64 skippedCount = reader.skippedCount();
    int done = 0;
    try {
        RecordSet &map = mapSource.Recordset();
        // Only positions inside the banks can be written. Three banks of 12.5 over 40 records give
        // end = 38, so records 38 and 39 are never targets.
        const int end =
            ChannelMapCsvExport::bankPositions(m_window, m_profile.NumberOfBanks - 1, map.RecordCount())
                .second;
        const int channelOrdinal = map.fieldOrdinal(QStringLiteral("Channel"));
        QHash<qint64, int> positionOf;
        for (int position = 0; position < end; ++position)
            positionOf.insert(map.valueAt(position, channelOrdinal).toLongLong(), position);
        // The position may be negative when there is no current record; it is then taken as 0.
        const int selected = std::max(0, map.AbsolutePosition());

        // Where each row goes: its own channel, or the next one from the selected channel.
        QList<Placed> placed;
        int next = selected;
        for (CsvRecord &record : records) {
            // The channel numbers stay with the map's places.
            record.fields.remove(QStringLiteral("Channel"));
            if (record.channel) {
                const auto found = positionOf.constFind(*record.channel);
                if (found == positionOf.cend()) {
                    skipped.append(
                        {record.line, QStringLiteral("The map has no channel %1.").arg(*record.channel)});
                    ++skippedCount;
                } else
                    placed.append({*found, std::move(record.fields)});
            } else if (next < end) {
                // Only unnumbered rows move `next` forward. Two rows naming the same channel both
                // target that position, and the later row's values are what remain.
                placed.append({next++, std::move(record.fields)});
            } else {
                skipped.append({record.line, QStringLiteral("The map has no channel left for this row.")});
                ++skippedCount;
            }
        }
        // The sort is stable, so the reader's skips and the placement skips interleave by line,
        // and skips on the same line keep their order.
        std::stable_sort(skipped.begin(), skipped.end(),
                         [](const CsvSkippedRow &a, const CsvSkippedRow &b) { return a.line < b.line; });

        const int total = int(placed.size());
        const QString countLine = QString::number(total) + QStringLiteral(" Channels to import.");
        m_prompts.conversionStatus(countLine, 0, total);
        // The walk lets events run: nothing else may start meanwhile.
        const CommandLock lock(m_window, m_prompts);
        m_prompts.processEvents();
        m_run.EscPressed = false;
        {
            // One transaction, committed however the walk ends and before anything is told.
            WriteBatch batch(mapSource);
            try {
                // The outcome is set to Complete before the loop, so an empty placement also
                // counts as complete.
                outcome = Outcome::Complete;
                for (const Placed &channel : std::as_const(placed)) {
                    map.setAbsolutePosition(channel.position);
                    map.Edit();
                    try {
                        for (const FieldDef &field : stationFields()) {
                            // Channel is never written, and fields the map has no column for are
                            // passed over.
                            if (field.name == QLatin1String("Channel") || map.fieldOrdinal(field.name) < 0)
                                continue;
                            // A field the row does not name gets its blank value, so the channel's
                            // earlier value for that field is replaced.
                            map.setField(field.name, channel.fields.value(field.name, blankValue(field)));
                        }
                        map.Update();
                    } catch (const RunError &) {
                        // The pending edit is cancelled before the error is passed on to the catch
                        // below. That skips the commit and records the failure.
                        map.cancelUpdate();
                        throw;
                    }
                    ++done;
                    m_prompts.conversionStatus(countLine, done, total);
                    m_prompts.processEvents();
                    // Esc counts only while channels remain; an Esc pressed during the last
                    // channel still ends as Complete.
                    if (m_run.EscPressed && done < total) {
                        outcome = Outcome::Escaped;
                        m_prompts.beep();
                        break;
                    }
                }
                batch.commit();
            } catch (const RunError &e) {
                failure = e;
                outcome = Outcome::Failed;
            }
        }
        // The record selected before the import is selected again.
        map.setAbsolutePosition(selected);
        // The grid shows the written channels.
        Q_EMIT m_stores.channelMapChanged();
    } catch (const RunError &e) {
        failure = e;
        outcome = Outcome::Failed;
    }
    // The pointer is normal again before the outcome is told.
    if (failure) {
        // `done` counts the channels written before the one that failed.
        askAboutError(
            m_prompts, *failure,
            QStringLiteral(
                "The import stopped at a channel the map could not take; the %1 channels before it were kept. Do you want to know more about this error?")
                .arg(done),
            title, UserPrompts::Icon::Critical);
    } else if (outcome == Outcome::Complete) {
        // An escaped import shows no closing message.
        m_prompts.beep();
        m_prompts.show(CsvCommands::report(QStringLiteral("%1 Channels Imported"),
                                           QStringLiteral("%1 Channels Imported, %2 Rows Skipped"), done,
                                           skippedCount, CsvCommands::lineReasons(skipped)),
                       title);
    }
    m_prompts.closeConversionStatus();
    // True only when every placed channel was written.
    return outcome == Outcome::Complete;
}
