#pragma once

#include <QString>
#include <functional>

class Program;

// Brings the program from launch to a working main window: install directory
// and active model from the settings, the profile read section by section, the
// serial port opened, the default databases opened, the window laid out.
class StartUp
{
public:
    explicit StartUp(Program &program);

    // Runs the start-up steps; false when the program must end (an end has
    // then been requested on the program).
    bool run();
    // Lists the installed models for "Select Active Scanner".
    void BuildScannerMenu();

    // Opens the key setup editor modally; start-up offers it when the keyboard
    // map cannot be read. Without one, a Yes simply reads the map again.
    std::function<void()> openKeySetupEditor;
    // The model this run uses; empty: the last active one from the settings.
    QString model;
    // False leaves the serial port closed, for a run that sends nothing.
    bool openPort = true;

    // The install directory used when the settings name none.
    static QString defaultInstallPath();

private:
    bool readInstallPath();
    bool checkProfileFile();
    bool readKeyboardMapOrEnd();
    void openSerialPort();
    bool finishWindow();
    bool end(const QString &message);

    Program &m_program;
};
