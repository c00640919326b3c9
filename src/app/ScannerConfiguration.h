#pragma once

#include <QString>
#include <functional>

class Program;

// Making another model's profile the active one, and creating a new profile
// from the template. Both end with a complete start-up for the model.
class ScannerConfiguration
{
public:
    explicit ScannerConfiguration(Program &program);

    // Opens the key setup editor modally; start-up offers it when the new
    // profile's keyboard map cannot be read.
    std::function<void()> openKeySetupEditor;

    // An entry of "Select Active Scanner". False when start-up did not
    // complete (an end of the program may then have been requested) or the
    // switch could not begin.
    bool SwitchConfiguration(const QString &name);
    // "Create New Scanner": asks for a name, copies the template and switches
    // to the new model; the model list is rebuilt so that it shows at once.
    bool CreateConfiguration();

    // Why a new configuration cannot have this name; empty when it can.
    static QString nameRefusal(const QString &name);
    // The message for a failure numbered `number` while copying the template.
    static QString copyFailureMessage(int number, const QString &installPath, const QString &name);
    // Copies `from` to `to`, never replacing an existing file; a partial copy
    // is removed. Throws RunError with the classic file numbers.
    static void copyTemplate(const QString &from, const QString &to);

private:
    // Drops what the old profile left in the editors and the program-wide
    // values, so that start-up fills everything from the new profile.
    void unloadProfile();

    Program &m_program;
};
