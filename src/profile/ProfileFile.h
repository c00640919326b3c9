#pragma once

#include <QString>

class Program;

// The scanner profile file of the active model: the five section readers,
// opening the default databases, and the single writer. Each reader opens the
// file, searches its own header from the start and reports its own failures
// through the program's prompts.
class ProfileFile
{
public:
    explicit ProfileFile(Program &program);

    // The profile of ActiveScanner in InstallPath (see profilePath).
    QString path() const;
    // installPath & model & ".dat"; when no file has that exact name, the file
    // on disk whose extension differs only in case ("PRO2006.DAT").
    static QString profilePath(const QString &installPath, const QString &model);

    bool ReadKeyboardMap();
    void ReadPanelLayout();
    void LoadModeDefaultsEditor();
    void ReadModeRanges();
    void ReadDefaultPaths();
    void OpenDefaultDatabases();
    bool SaveProfile();
    // What an editor tells when SaveProfile failed.
    static QString saveFailedMessage();
    // The title of the question after a failed save.
    static QString saveErrorTitle();
    // Told when the profile of `model` has no keyboard map section.
    static QString keyboardMapMissingMessage(const QString &model);

    // True when the directory exists and lists at least one name.
    static bool DirectoryExists(const QString &path);

private:
    Program &m_program;
};
