/*
 * Measures a download's length by running the real SequencePlayer or SerialCommandProtocol against
 * a Devices built from prompts that answer nothing, ports that accept and drop every write, and a
 * clock whose sleeps only add to a counter. Each measurement zeroes the counter, plays with a
 * fresh RunState and returns the summed waits in milliseconds. One Meter serves every call of a
 * timer. The serial port reports the real port's number and settings, so the PRO64 line times
 * follow them.
 */
#include "programming/DownloadTimer.h"

#include "base/Clock.h"
#include "base/RunState.h"
#include "base/UserPrompts.h"
#include "keypad/Devices.h"
#include "keypad/ParallelPort.h"
#include "keypad/SerialCommandProtocol.h"
#include "keypad/SerialPort.h"
#include "programming/ChannelRecord.h"
#include "programming/SearchRange.h"
#include "programming/SequencePlayer.h"

#include <algorithm>

namespace {

// The timing run tells the user nothing: the real run will.
class SilentPrompts : public UserPrompts
{
public:
    // Every question a played sequence asks is answered No, and every input or file choice comes
    // back empty.
    Answer messageBox(const Message &) override { return Answer::No; }
    QString inputBox(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFile(const QString &, const QString &) override { return {}; }
    QString chooseTable(const QStringList &) override { return {}; }
    void explainError(int) override {}
    void beep() override {}
    void setBusy(bool) override {}
    void processEvents() override {}
    void progress(const QString &, const QString &) override {}
};

class CountingParallelPort : public ParallelPort
{
public:
    // Every parallel port write reports success.
    bool write(std::uint16_t, std::uint8_t) override { return true; }
};

// Always open, with the line settings of the port the real download uses.
class CountingSerialPort : public SerialPort
{
public:
    explicit CountingSerialPort(const SerialPort &real) : m_real(real) {}
    void setCommPort(int) override {}
    // Both read through to the real port on each call rather than copying its values.
    int commPort() const override { return m_real.commPort(); }
    void open() override {}
    void close() override {}
    bool isOpen() const override { return true; }
    void setSettings(const QString &) override {}
    QString settings() const override { return m_real.settings(); }
    void output(const QByteArray &) override {}
    void drain() override {}

private:
    const SerialPort &m_real;
};

class AddingClock : public Clock
{
public:
    // Zero and negative waits add nothing.
    void sleep(std::int64_t milliseconds) override
    {
        if (milliseconds > 0)
            elapsed += double(milliseconds);
    }
    // To the deadline exactly, as the virtual clock moves: a line's time has fractions.
    void sleepFrom(double start, double milliseconds) override
    {
        // Moves to the deadline but never back: with elapsed 120, sleepFrom(100, 10) stays at 120
        // and sleepFrom(100, 50) gives 150.
        elapsed = std::max(elapsed, start + milliseconds);
    }
    double now() const override { return elapsed; }
    double elapsed = 0;
};

} // namespace

struct DownloadTimer::Meter
{
    explicit Meter(const SerialPort &real) : serial(real) {}

    SilentPrompts prompts;
    CountingSerialPort serial;
    CountingParallelPort parallel;
    AddingClock clock;
    // Declared after the members it refers to, so they are constructed before it.
    Devices devices{prompts, serial, parallel, clock};

    // Runs `play` on a fresh run state (a bad key name ends only that run) and
    // returns the waits it made.
    template <class Play> double measure(Play play)
    {
        RunState run;
        // Zeroed for each measurement, so results from earlier calls do not add up.
        clock.elapsed = 0;
        play(run);
        return clock.elapsed;
    }
};

// The counting serial port keeps a reference to devices.serial(), so that port must outlive this
// timer.
DownloadTimer::DownloadTimer(const ScannerProfile &profile, const Devices &devices, Stores &stores,
                             const MainWindowModel &window)
    : m_meter(std::make_unique<Meter>(devices.serial())), m_profile(profile), m_stores(stores),
      m_window(window)
{}

// Defined here, where Meter is complete, as unique_ptr needs to destroy it.
DownloadTimer::~DownloadTimer() = default;

double DownloadTimer::bankChannel(const ChannelRecord &record, int bankTab)
{
    return m_meter->measure([&](RunState &run) {
        SequencePlayer player(m_profile, m_meter->devices, run, m_stores, m_window);
        // The bank tab is set before playing, as the real bank download does.
        player.setBankTab(bankTab);
        player.playBankChannel(record);
    });
}

double DownloadTimer::selectedChannel(const ChannelRecord &record, int bankTab)
{
    return m_meter->measure([&](RunState &run) {
        SequencePlayer player(m_profile, m_meter->devices, run, m_stores, m_window);
        player.setBankTab(bankTab);
        player.playSelectedChannel(record);
    });
}

double DownloadTimer::serialChannel(std::int64_t n, const QString &storedFrequency)
{
    // The serial measurements never touch the RunState they are given.
    return m_meter->measure(
        [&](RunState &) { SerialCommandProtocol(m_meter->devices).SendChannel(n, storedFrequency); });
}

double DownloadTimer::serialStart()
{
    return m_meter->measure([&](RunState &) { SerialCommandProtocol(m_meter->devices).sendStart(); });
}

double DownloadTimer::serialEnd()
{
    return m_meter->measure([&](RunState &) { SerialCommandProtocol(m_meter->devices).sendEnd(); });
}

double DownloadTimer::searchRange(const SearchRange &range)
{
    return m_meter->measure([&](RunState &run) {
        SequencePlayer(m_profile, m_meter->devices, run, m_stores, m_window).playSearchRange(range);
    });
}
