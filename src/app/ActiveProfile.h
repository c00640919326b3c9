#pragma once

#include "profile/ProfileFile.h"

#include <QString>

class Program;

// The active model's profile file as the running program uses it: the readers
// fill the program-wide profile, the editors' copies and the window, the
// writer takes the editors' copies, and the default databases open in the
// stores.
class ActiveProfile
{
public:
    explicit ActiveProfile(Program &program);

    // The reader and writer on the program's profile.
    ProfileFile file();
    QString path() const;

    // On success the window's caption names the model.
    bool ReadKeyboardMap();
    // Fills the control panel anew from the keypad section.
    void ReadPanelLayout();
    // Fills the mode-defaults editor from the default modes section.
    void LoadModeDefaultsEditor();
    void ReadModeRanges();
    void ReadDefaultPaths();
    void OpenDefaultDatabases();
    // Writes the profile with the editors' copies.
    bool SaveProfile();
    // Reads the keyboard map and mode ranges again and writes the profile.
    void RereadAndSave();

private:
    Program &m_program;
};
