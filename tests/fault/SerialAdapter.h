#pragma once

#include "keypad/DeviceSerialPort.h"
#include "keypad/VirtualClock.h"
#include "programming/BankDownload.h"
#include "programming/ChannelMapFile.h"
#include "programming/KeypadDownloadFixture.h"
#include "programming/SentRecord.h"
#include "support/ScriptedPrompts.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>
#include <utility>

// A USB serial adapter as the system shows it: a stable name (a link, as udev
// makes one) to whichever terminal the adapter currently is. Unplugging it
// closes the terminal's far end; plugging it back makes a new terminal behind
// the same name.
class SerialAdapter
{
public:
    explicit SerialAdapter(QString link) : m_link(std::move(link)) { plugIn(); }
    ~SerialAdapter() { unplug(); }
    SerialAdapter(const SerialAdapter &) = delete;
    SerialAdapter &operator=(const SerialAdapter &) = delete;

    void plugIn()
    {
        int slave = -1;
        char name[128] = {};
        if (::openpty(&m_master, &slave, name, nullptr, nullptr) != 0)
            return;
        ::close(slave); // the program opens it by name
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        QFile::remove(m_link);
        QFile::link(QString::fromLocal8Bit(name), m_link);
    }
    void unplug()
    {
        received += take();
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }
    bool pluggedIn() const { return m_master >= 0; }
    // Everything that reached the adapter so far.
    QByteArray drain()
    {
        received += take();
        return std::exchange(received, QByteArray());
    }

private:
    QByteArray take()
    {
        QByteArray out;
        char buffer[4096];
        ssize_t n = 0;
        while (m_master >= 0 && ((n = ::read(m_master, buffer, sizeof buffer)) > 0 || errno == EINTR))
            if (n > 0)
                out.append(buffer, n);
        return out;
    }

    QString m_link;
    int m_master = -1;
    QByteArray received;
};

// A PRO-2032 like scanner on COM1, which is the adapter; two banks of three
// channels in a real map.
struct SerialFixture
{
    QTemporaryDir dir;
    PortLog log;
    ScriptedPrompts prompts;
    SettingsStore settings{dir.filePath(QStringLiteral("config"))};
    DeviceSerialPort serial{settings};
    SerialAdapter adapter{dir.filePath(QStringLiteral("ttyUSB0"))};
    RecordingParallelPort parallel{log};
    VirtualClock clock{log};
    Program program{prompts, serial, parallel, clock, dir.filePath(QStringLiteral("config"))};
    BankDownload download = commandOf<BankDownload>(program);

    SerialFixture()
    {
        settings.SaveSetting(QStringLiteral("Dialoom"), QStringLiteral("Ports"), QStringLiteral("COM1"),
                             dir.filePath(QStringLiteral("ttyUSB0")));
        KeypadDownloadFixture keypad({}, 6, 2); // borrows its scanner
        program.profile() = keypad.program.profile();
        program.profile().DataPort = 1;
        program.preferences().InstallPath = dir.filePath(QStringLiteral("install/"));
        const QString map = dir.filePath(QStringLiteral("Scanner.map"));
        writeChannelMap(map,
                        {{"162.4000"}, {"162.4250"}, {"162.4500"}, {"162.4750"}, {"162.5000"}, {"162.5250"}});
        openChannelMap(program, map);
        serial.open();
    }
    QList<int> sentPositions()
    {
        SentRecord sent(program.preferences().InstallPath, program.profile().ActiveScanner, prompts);
        QList<int> out = sent.channels().keys();
        std::sort(out.begin(), out.end());
        return out;
    }
};
