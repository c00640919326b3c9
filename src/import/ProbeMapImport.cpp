#include "import/ProbeMapImport.h"

#include "app/Program.h"
#include "base/NumberRules.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "import/FieldMapping.h"
#include "import/ImportSource.h"
#include "import/WriteBatch.h"
#include "store/ChannelMap.h"
#include "store/CommandLock.h"

#include <algorithm>
#include <optional>

namespace {

// Only the first ten banks take imported stations.
constexpr int importedBanks = 10;

// The BANK value of the source's current record; a blank counts as no bank.
double bankOf(const RecordSet &source)
{
    const QVariant value = source.Field(0);
    if (value.isNull())
        return 0;
    if (value.typeId() == QMetaType::QString)
        return val(value.toString());
    return value.toDouble();
}

} // namespace

ProbeMapImport::ProbeMapImport(Program &program) : m_program(program) {}

bool ProbeMapImport::ImportProbe2Map(bool sortByFrequency)
{
    Program &p = m_program;
    UserPrompts::Message question;
    question.text = QStringLiteral(
        "You have chosen to overwrite the current channel map with a Probe database. Do you want to continue?");
    question.title = QStringLiteral("Import Probe Database to Channel Map");
    question.buttons = UserPrompts::Buttons::YesNo;
    question.icon = UserPrompts::Icon::Question;
    if (p.prompts().messageBox(question) != UserPrompts::Answer::Yes)
        return false;

    const QString directory = ImportSource::chooseDirectory(p, QStringLiteral("Probe"), false);
    if (directory.isEmpty())
        return false;
    try {
        ImportSource::open(p, directory, [sortByFrequency](const QString &table) {
            return QStringLiteral("SELECT * From ") + ImportSource::tableReference(table) +
                   (sortByFrequency ? QStringLiteral(" Order by BANK ASC,FREQUENCY ASC;")
                                    : QStringLiteral(" Order by BANK ASC;"));
        });
    } catch (const RunError &e) {
        p.stores().importSource.Close();
        ImportSource::askAboutLoadError(p, e, QStringLiteral("PROBE"));
        return false;
    }
    p.stores().ImportFormat = QStringLiteral("PROBE");
    return ProbeToChannelMap();
}

bool ProbeMapImport::ProbeToChannelMap()
{
    Program &p = m_program;
    UserPrompts &prompts = p.prompts();
    std::optional<RunError> failure;
    bool complete = false;
    try {
        RecordSet &source = p.stores().importSource.Recordset();
        QString countLine;
        const int total = ImportSource::showCount(p, source, &countLine);
        if (!ChannelMap(p).isMapOpen() || !p.stores().channelMapSource.hasRecordset()) {
            prompts.show(ChannelMap::noMapMessage());
            ImportSource::finish(p);
            return false;
        }
        const CommandLock lock(p);
        prompts.processEvents();
        p.run().EscPressed = false;

        if (total > 0)
            source.MoveFirst();
        const int banks = std::min<int>(importedBanks, p.profile().NumberOfBanks);
        bool sourceRanOut = total == 0;
        complete = true;
        for (int bank = 1; bank <= banks; ++bank) {
            if (fillBank(bank, source, &sourceRanOut) == Step::Escaped) {
                complete = false;
                break;
            }
            prompts.conversionStatus(countLine,
                                     source.IsEOF() ? total : std::max(0, source.AbsolutePosition()), total);
        }
    } catch (const RunError &e) {
        failure = e;
        complete = false;
    }
    if (failure)
        ImportSource::askAboutConvertError(p, *failure);
    else if (complete)
        prompts.show(ImportSource::conversionCompleteMessage());
    ImportSource::finish(p);
    return complete;
}

bool ProbeMapImport::nextChannel(int bank, int end)
{
    Program &p = m_program;
    MainWindowModel &w = p.window;
    RecordSet &map = p.stores().channelMapSource.Recordset();
    if (map.AbsolutePosition() + 1 >= end || map.AbsolutePosition() + 1 >= map.RecordCount())
        return false;
    map.MoveNext();
    const int position = map.AbsolutePosition();
    // The grid turns to the next page when the walk reaches that page's first channel.
    if (position >= 0 && w.currentPage() < w.pages() &&
        position == roundHalfEven(w.channelsPerBank() * (bank - 1) + 20.0 * w.currentPage())) {
        w.NextRows();
        if (map.AbsolutePosition() != position)
            map.setAbsolutePosition(position);
    }
    return true;
}

ProbeMapImport::Step ProbeMapImport::fillBank(int bank, RecordSet &source, bool *sourceRanOut)
{
    Program &p = m_program;
    UserPrompts &prompts = p.prompts();
    DataSource &mapSource = p.stores().channelMapSource;
    RecordSet &map = mapSource.Recordset();
    const double perBank = p.window.channelsPerBank();
    const int first = int(roundHalfEven(perBank * (bank - 1)));
    // The next bank starts where its tab does: a bank of a fractional size
    // ends before it, so no channel belongs to two banks.
    const int end = int(roundHalfEven(perBank * bank));
    if (first >= map.RecordCount())
        throw RunError(RunError::General,
                       QStringLiteral("The channel map has %1 channels; bank %2 would start at channel %3.")
                           .arg(map.RecordCount())
                           .arg(bank)
                           .arg(first + 1));

    p.window.selectBankTab(bank - 1);
    map.setAbsolutePosition(first);
    const FieldMapping mapping = *FieldMapping::forFormat(QStringLiteral("PROBE"));
    WriteBatch batch(mapSource);
    const auto escaped = [&] {
        if (!p.run().EscPressed)
            return false;
        batch.commit();
        map.setAbsolutePosition(first);
        prompts.beep();
        return true;
    };

    // Stations without a bank, and banks before this one, are passed over.
    while (!source.IsEOF() && bankOf(source) < bank)
        source.MoveNext();

    int written = 0;
    bool atBankEnd = false;
    while (!source.IsEOF() && bankOf(source) == bank) {
        map.Edit();
        try {
            mapping.apply(source, map);
            map.Update();
        } catch (const RunError &) {
            map.CancelUpdate();
            throw;
        }
        ++written;
        source.MoveNext();
        atBankEnd = !nextChannel(bank, end);
        prompts.processEvents();
        if (source.IsEOF() && !*sourceRanOut) {
            *sourceRanOut = true;
            prompts.beep();
        }
        if (escaped())
            return Step::Escaped;
        if (atBankEnd) {
            // The bank is full: its other stations are left out.
            while (!source.IsEOF() && bankOf(source) == bank)
                source.MoveNext();
            break;
        }
    }
    if (atBankEnd) {
        batch.commit();
        return Step::Done;
    }

    // The rest of the bank becomes "Empty".
    ChannelMap channels(p);
    for (;;) {
        channels.ClearChannel(1);
        const bool more = nextChannel(bank, end);
        prompts.processEvents();
        if (escaped())
            return Step::Escaped;
        if (!more) {
            prompts.beep();
            break;
        }
    }
    batch.commit();
    return Step::Done;
}
