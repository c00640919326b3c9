#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

// A delivered profile file read line by line in the order the profile writer
// lays it out. A test-side reader on purpose: it checks the file's layout
// strictly, where the program's readers are lenient.
struct DeliveredProfile
{
    QStringList databases; // the four values of "[Databases]"
    QString databasePath;
    QString mapPath;
    QStringList keys; // 56 key lines
    QStringList channelSequence, scanSequence, prioritySequence;
    QString banks, channels; // as written
    QString modeKey, priorityKey, lockoutKey, delayKey;
    QString dataPort, delayFactor; // numeric print form, as written
    int panelRows = 0, panelColumns = 0;
    QStringList captions;
    std::array<QStringList, 24> modeRows; // lower, upper, mode text

    // Empty when the content has the profile layout; otherwise what is wrong.
    static QString parse(const QByteArray &content, DeliveredProfile &out);
    // Path of a generated data file.
    static QString dataFile(const QString &name);
    static QByteArray read(const QString &path);
};
