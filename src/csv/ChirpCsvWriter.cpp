/*
 * Turns stored station maps into rows of a 21-column CSV layout, writing through
 * CsvValues::writeLine to the device given at construction. The header and each channel row go
 * through writeLine, which records any failure in m_error. writeChannel fills the columns a
 * station carries and fixed values for the rest.
 */
#include "csv/ChirpCsvWriter.h"

#include "csv/CsvValues.h"

#include <QIODevice>

ChirpCsvWriter::ChirpCsvWriter(QIODevice &device) : m_device(device) {}

QStringList ChirpCsvWriter::header()
{
    // The column order here is the order in which writeChannel lists its fields; the two must
    // change together.
    return {QStringLiteral("Location"),     QStringLiteral("Name"),       QStringLiteral("Frequency"),
            QStringLiteral("Duplex"),       QStringLiteral("Offset"),     QStringLiteral("Tone"),
            QStringLiteral("rToneFreq"),    QStringLiteral("cToneFreq"),  QStringLiteral("DtcsCode"),
            QStringLiteral("DtcsPolarity"), QStringLiteral("RxDtcsCode"), QStringLiteral("CrossMode"),
            QStringLiteral("Mode"),         QStringLiteral("TStep"),      QStringLiteral("Skip"),
            QStringLiteral("Power"),        QStringLiteral("Comment"),    QStringLiteral("URCALL"),
            QStringLiteral("RPT1CALL"),     QStringLiteral("RPT2CALL"),   QStringLiteral("DVCODE")};
}

bool ChirpCsvWriter::writeHeader()
{
    return writeLine(header());
}

bool ChirpCsvWriter::writeLine(const QStringList &fields)
{
    return CsvValues::writeLine(m_device, fields, m_error);
}

bool ChirpCsvWriter::writeChannel(int location, const QVariantMap &station)
{
    const QString frequency = station.value(QStringLiteral("Frequency")).toString().trimmed();
    const auto mhz = CsvValues::frequencyMhz(frequency);
    // A bad frequency stops before anything is written, so the file gets no partial row for that
    // channel.
    if (!mhz) {
        m_error = QStringLiteral("Channel %1 has the frequency \"%2\", which is not a number.")
                      .arg(location)
                      .arg(frequency);
        return false;
    }
    // CHIRP's idea of an untoned memory: its default tones with no tone mode.
    QString toneMode;
    QString rTone = QStringLiteral("88.5");
    QString dtcs = QStringLiteral("023");
    // A plTone result starting with "DCS " gives mode DTCS with the code after the prefix, e.g.
    // "DCS 023" sets dtcs to "023"; any other non-empty result, such as "100.0", gives mode Tone
    // with rTone set to it.
    const QString tone = CsvValues::plTone(station.value(QStringLiteral("PLTone")).toString());
    if (tone.startsWith(QStringLiteral("DCS "))) {
        toneMode = QStringLiteral("DTCS");
        dtcs = tone.mid(4);
    } else if (!tone.isEmpty()) {
        toneMode = QStringLiteral("Tone");
        rTone = tone;
    }
    // Indexed by the stored Mode number; a number outside 0 to 3 falls back to Auto.
    static const QString modes[] = {QStringLiteral("Auto"), QStringLiteral("AM"), QStringLiteral("NFM"),
                                    QStringLiteral("WFM")};
    const int mode = station.value(QStringLiteral("Mode")).toInt();
    // Lockout takes precedence over Priority when both are set, since the column holds a single
    // letter.
    QString skip;
    if (station.value(QStringLiteral("Lockout")).toBool())
        skip = QStringLiteral("S");
    else if (station.value(QStringLiteral("Priority")).toBool())
        skip = QStringLiteral("P");

    // Every row gets an empty Duplex and a zero Offset, and the station's City goes into the
    // Comment column.
    return writeLine({QString::number(location),
                      station.value(QStringLiteral("DBA_Name")).toString(),
                      CsvValues::frequencyText(*mhz, 6),
                      QString(),
                      QStringLiteral("0.000000"),
                      toneMode,
                      rTone,
                      QStringLiteral("88.5"),
                      dtcs,
                      QStringLiteral("NN"),
                      QStringLiteral("023"),
                      QStringLiteral("Tone->Tone"),
                      mode >= 0 && mode <= 3 ? modes[mode] : modes[0],
                      QStringLiteral("5.00"),
                      skip,
                      QStringLiteral("50W"),
                      station.value(QStringLiteral("City")).toString(),
                      QString(),
                      QString(),
                      QString(),
                      QString()});
}
