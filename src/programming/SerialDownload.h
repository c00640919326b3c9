#pragma once

#include <QVariant>
#include <cstdint>
#include <functional>

class Devices;
class RunError;
class UserPrompts;
class MainWindowModel;
class RunState;
class Stores;
struct Preferences;
struct ScannerProfile;

// What one serial download sends; the numbers are the ones downloads have always used.
enum class DownloadKind : std::int16_t { Bank = 2, Channel = 3 };

// The Channel field as the number of a PRO64 line.
std::int64_t serialChannelNumber(const QVariant &channelField);

// The "Communication Error" question after a PRO64 line failed.
void tellSerialDownloadFailed(UserPrompts &prompts, const RunError &error);

// The PRO64's downloads: the channel map's current record, or the bank shown
// on the bank tabs, as command lines between the start and end commands.
// SerialDelay (x DelayFactor) paces the channels of a bank.
class SerialDownload
{
public:
    SerialDownload(const ScannerProfile &profile, Devices &devices, RunState &run, Stores &stores,
                   const MainWindowModel &window, const Preferences &preferences);

    // Sends the start command, then the record or the bank, then the end
    // command. Esc in a bank run sends the end command at once and leaves the
    // record where the walk stopped. A failed write ends the run with the
    // "Communication Error" question and no end command after it, and false.
    // Every line sent is written to the model's SentRecord: `record` when
    // given (a run of banks keeps it open), else one opened for this call.
    bool SendSerialDownload(DownloadKind kind, class SentRecord *record = nullptr);

    // Run before each channel of a bank, with its map position.
    std::function<void(int position)> beforeChannel;

private:
    // False when Esc ended the run (the end command is then already sent).
    bool sendBank(class SerialCommandProtocol &lines, class SentRecord &sent);

    const ScannerProfile &m_profile;
    Devices &m_devices;
    RunState &m_run;
    Stores &m_stores;
    const MainWindowModel &m_window;
    const Preferences &m_preferences;
};
