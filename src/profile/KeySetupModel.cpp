/*
 * Fills the key setup editor's working copy. load takes the counts and special-key labels from the
 * program's values, then calls loadFromProfile for the key names and the three sequences from the
 * active model's profile file. unload empties everything. Fields are read in the section's fixed
 * order: 56 box names, then for each list a label, its steps and a terminator field that starts
 * with ';'.
 */
#include "profile/KeySetupModel.h"

#include "app/FieldReader.h"
#include "app/Program.h"
#include "profile/ProfileFile.h"

bool KeySetupModel::load(Program &program)
{
    // Runs first, so that a RunError from the file read leaves loaded false rather than a model
    // marked as filled.
    unload();
    numberOfBanks = QString::number(program.NumberOfBanks);
    numberOfChannels = QString::number(program.NumberOfChannels);
    modeKey = program.ModeKey;
    lockoutKey = program.LockoutKey;
    priorityKey = program.PriorityKey;
    delayKey = program.DelayKey;
    return loadFromProfile(ProfileFile(program).path());
}

bool KeySetupModel::loadFromProfile(const QString &path)
{
    loaded = false;
    keyNames.fill(QString());
    channelSequence.clear();
    scanSequence.clear();
    prioritySequence.clear();

    FieldReader reader = FieldReader::fromFile(path);
    if (!reader.findHeader(QStringLiteral("[Keyboard Map Section]"))) {
        // A file without the section still counts as loaded, with every box empty; the false
        // result tells the caller the section was missing.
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
        // The terminator field is read but not stored, so the next list's label read starts right
        // after it.
        for (QString item = reader.readField(); !item.startsWith(QLatin1Char(';')); item = reader.readField())
            list->append(item);
    }
    loaded = true;
    return true;
}

void KeySetupModel::unload()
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
