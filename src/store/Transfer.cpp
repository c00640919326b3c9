#include "store/Transfer.h"

#include "app/Classic.h"
#include "app/ErrorQuestion.h"
#include "app/Program.h"
#include "app/RunError.h"
#include "db/RecordSet.h"

namespace {

enum Ordinal { Frequency = 0, Class_Stat = 9, Priority = 10, Lockout = 11, Delay = 12, Mode = 13 };

// A profile bound as typed: a number, or a text read with val; null when unused.
bool isEmptyBound(const QVariant &bound)
{
    return !bound.isValid() || bound.isNull() || bound.toString().trimmed().isEmpty();
}

double boundValue(const QVariant &bound)
{
    return bound.typeId() == QMetaType::QString ? val(bound.toString()) : bound.toDouble();
}

// The mode the scanner picks by itself for the frequency just written; the
// channel's mode is left alone when every range is filled and none holds it.
void lookUpMode(Program &program, RecordSet &channel)
{
    const double f = val(channel.Field(Frequency).toString());
    for (int i = 0; i < 24; ++i) {
        const ModeRange &range = program.ModeRanges[size_t(i)];
        if (isEmptyBound(range.lower)) {
            program.prompts().show(QStringLiteral(
                "The program could not determine what the default AM/FM/WFM mode for this frequency will be. "
                "When this channel is downloaded, the AM/FM/WFM mode will be determined by your radio. If "
                "you "
                "want to be able to set modes other than the default, you must go to the Settings Screen and "
                "set "
                "the AM/FM defaults and the AM/FM Key. If your radio does not support this function or if "
                "you do "
                "not wish to see this message, clear the Mode Key text box on the Settings Screen."));
            channel.setField(Mode, 0);
            return;
        }
        if (boundValue(range.lower) <= f && f <= boundValue(range.upper)) {
            channel.setField(Mode, range.mode);
            return;
        }
    }
}

// A yes/no field by its option: 0 off, 1 on, 2 the station's own value.
void setFlag(Program &program, RecordSet &channel, const RecordSet &station, int ordinal, int option,
             const QString &unknownMessage)
{
    switch (option) {
    case 0: channel.setField(ordinal, false); break;
    case 1: channel.setField(ordinal, true); break;
    case 2: channel.setField(ordinal, station.Field(ordinal)); break;
    default:
        program.prompts().show(unknownMessage);
        channel.setField(ordinal, false);
        break;
    }
}

void writeChannel(Program &program, RecordSet &channel, const RecordSet &station)
{
    channel.Edit();
    for (int i = Frequency; i <= Class_Stat; ++i) {
        const QVariant value = station.Field(i);
        // Exact test: the same words in other letter case are copied unchanged.
        if (value.typeId() == QMetaType::QString && value.toString() == QLatin1String("Not Available"))
            channel.setField(i, QStringLiteral("NA"));
        else
            channel.setField(i, value);
    }
    channel.setField(Priority, false);
    setFlag(
        program, channel, station, Lockout, program.LockoutDefault,
        QStringLiteral("Unknown Value For Download Lockout Option. Lockout will be set to \"Force to NO\". "
                       "Please check your download options."));
    setFlag(program, channel, station, Delay, program.DelayDefault,
            QStringLiteral("Unknown Value For Download Delay Option. Delay will be set to \"Force to OFF\". "
                           "Please check your download options."));
    if (program.ModeKey.isEmpty() || program.ModeDefault == 1) {
        channel.setField(Mode, 0);
    } else if (program.ModeDefault == 2) {
        channel.setField(Mode, station.Field(Mode));
    } else if (program.ModeDefault == 0) {
        lookUpMode(program, channel);
    } else {
        program.prompts().show(
            QStringLiteral("Unknown Value For Download Mode Option. The scanner's default mode "
                           "will be used. Please check your download options."));
        channel.setField(Mode, 0);
    }
    channel.Update();
}

void askAboutTransferError(Program &program, const RunError &error)
{
    askAboutError(program.prompts(), error,
                  QStringLiteral("An error occurred while transferring a record to the Channel Map. "
                                 "Do you want to know more about this error?"),
                  QStringLiteral("Transfer Error"), UserPrompts::Icon::Question);
}

} // namespace

bool TransferRecord(Program &program)
{
    DataSource &map = program.channelMapSource;
    bool inTransaction = false;
    try {
        RecordSet &station = program.frequencySource.Recordset();
        RecordSet &channel = map.Recordset();
        map.BeginTrans();
        inTransaction = true;
        try {
            writeChannel(program, channel, station);
        } catch (const RunError &) {
            channel.CancelUpdate();
            throw;
        }
        map.CommitTrans();
    } catch (const RunError &e) {
        if (inTransaction) {
            try {
                map.Rollback();
            } catch (const RunError &) {
                // The engine has already ended the transaction.
            }
        }
        askAboutTransferError(program, e);
        return false;
    }
    program.window.notify();
    program.prompts().processEvents();
    return true;
}

bool DropStation(Program &program, int position)
{
    if (!program.window.channelGridEditable) {
        program.prompts().show(QStringLiteral("You must first create or open a Channel Map."));
        return false;
    }
    // The header band and the space below the last shown row hold no channel.
    if (position < 0)
        return false;
    try {
        program.channelMapSource.Recordset().setAbsolutePosition(position);
    } catch (const RunError &e) {
        askAboutTransferError(program, e);
        return false;
    }
    return TransferRecord(program);
}
