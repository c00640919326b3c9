#include "linediag/LineDiagnostics.h"

#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "keypad/ParallelPort.h"
#include "keypad/SerialPort.h"

#include <QByteArray>

LineDiagnostics::LineDiagnostics(SerialPort &serial, ParallelPort &parallel, UserPrompts &prompts)
    : m_serial(serial), m_parallel(parallel), m_prompts(prompts)
{}

void LineDiagnostics::start()
{
    m_portValue = 888;
    m_serialCaptions = true;
    chooseOption(startOption);
}

QString LineDiagnostics::caption(int i) const
{
    if (!m_serialCaptions)
        return QStringLiteral("D%1 - DB25 Pin %2").arg(i).arg(i + 2);
    // The serial byte is reversed, so box i drives data line 7 - i of the interface.
    return QStringLiteral("D%1 - U2 Pin %2").arg(7 - i).arg(13 - i);
}

void LineDiagnostics::chooseOption(int i)
{
    const int value = options.at(std::size_t(i)).portValue;
    m_portValue = value;
    m_toldClosed = false;
    if (value > 4) {
        // The serial port, if open, stays open.
        m_serialCaptions = false;
        return;
    }
    // The boxes describe the serial lines even when the port fails to open:
    // the next click is sent (or refused) on the serial path.
    m_serialCaptions = true;
    m_openFailure.clear();
    try {
        if (m_serial.isOpen())
            m_serial.close();
        m_serial.setCommPort(value);
        m_serial.setSettings(QStringLiteral("9600,N,8,1"));
        m_serial.open();
    } catch (const RunError &e) {
        m_openFailure = e.description();
        tellSerialError(e.description());
    }
}

std::uint8_t LineDiagnostics::dataByte() const
{
    std::uint8_t value = 0;
    for (std::size_t i = 0; i < m_bits.size(); ++i)
        if (m_bits[i])
            value = std::uint8_t(value | (1u << i));
    return value;
}

std::uint8_t LineDiagnostics::reversed(std::uint8_t value)
{
    std::uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (value & (1u << i))
            r = std::uint8_t(r | (1u << (7 - i)));
    return r;
}

void LineDiagnostics::tellSerialError(const QString &reason)
{
    m_prompts.show(QStringLiteral("COM Port Error ") + reason);
}

void LineDiagnostics::setBit(int bit, bool on)
{
    m_bits.at(std::size_t(bit)) = on;
    if (!isSerial()) {
        // The port tells the user itself when it cannot be written.
        m_parallel.write(std::uint16_t(m_portValue), dataByte());
        return;
    }
    const std::uint8_t value = reversed(dataByte());
    if (!m_serial.isOpen()) {
        if (!m_toldClosed)
            tellSerialError(m_openFailure.isEmpty() ? QStringLiteral("COM%1 is not open.").arg(m_portValue)
                                                    : m_openFailure);
        m_toldClosed = true;
        return;
    }
    try {
        m_serial.output(QByteArray(1, char(value)));
    } catch (const RunError &e) {
        tellSerialError(e.description());
    }
}
