/*
 * Fills the keyboard map. loadFrom copies the counts and special-key labels from the scanner
 * profile in memory, then loadFromProfile reads the names and sequences from the file and, when
 * asked, overwrites the counts and labels with the fields that follow them. clear resets
 * everything without reading the file.
 */
#include "profile/KeyboardMap.h"

#include "base/FieldReader.h"
#include "base/RunError.h"
#include "profile/ScannerProfile.h"

bool KeyboardMap::loadFrom(const ScannerProfile &profile, const QString &path)
{
    numberOfBanks = QString::number(profile.NumberOfBanks);
    numberOfChannels = QString::number(profile.NumberOfChannels);
    modeKey = profile.ModeKey;
    lockoutKey = profile.LockoutKey;
    priorityKey = profile.PriorityKey;
    delayKey = profile.DelayKey;
    // The counts come from the file only while the profile's keyboard map was not read into
    // memory; otherwise memory's values stand.
    return loadFromProfile(path, !profile.profileRead.keyboard);
}

bool KeyboardMap::loadFromProfile(const QString &path, bool counts)
{
    loaded = false;
    keyNames.fill(QString());
    channelSequence.clear();
    scanSequence.clear();
    prioritySequence.clear();

    FieldReader reader = FieldReader::fromFile(path);
    if (!reader.findHeader(QStringLiteral("[Keyboard Map Section]"))) {
        loaded = true;
        return false;
    }
    for (QString &box : keyNames) {
        const QString name = reader.readField();
        box = name == QLatin1String("/") ? QString() : name;
    }
    // Unlike the reader of the program-wide sequences, the lists have no
    // fixed length: the terminator alone ends them.
    for (QStringList *list : {&channelSequence, &scanSequence, &prioritySequence}) {
        reader.readField(); // label
        // Each list stops at its first field starting with ';', which is consumed, so the reader
        // is left on the next label.
        for (QString item = reader.readField(); !item.startsWith(QLatin1Char(';')); item = reader.readField())
            list->append(item);
    }
    if (counts) {
        // Each value is read as a label field and then a value field. A RunError partway stops the
        // loop: earlier values hold the file's text, and later ones keep what they held before.
        try {
            for (QString *value :
                 {&numberOfBanks, &numberOfChannels, &modeKey, &priorityKey, &lockoutKey, &delayKey}) {
                reader.readField(); // label
                *value = reader.readField();
            }
        } catch (const RunError &) {
            // A section cut short: the rest keep what memory gave them.
        }
    }
    // Set only after every required read succeeded; any RunError before this point leaves loaded
    // false.
    loaded = true;
    return true;
}

void KeyboardMap::clear()
{
    keyNames.fill(QString());
    channelSequence.clear();
    scanSequence.clear();
    prioritySequence.clear();
    numberOfBanks.clear();
    numberOfChannels.clear();
    modeKey.clear();
    priorityKey.clear();
    lockoutKey.clear();
    delayKey.clear();
    loaded = false;
}
