#include "app/Program.h"
#include "app/RunError.h"
#include "keypad/DeviceParallelPort.h"
#include "keypad/DeviceSerialPort.h"
#include "keypad/SystemClock.h"
#include "profile/InstallDirectory.h"
#include "profile/StartUp.h"
#include "ui/MainWindow.h"
#include "ui/QtUserPrompts.h"
#include "ui/SplashWindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dialoom"));

    Program *programPtr = nullptr;
    QtUserPrompts prompts([&programPtr] { return programPtr ? programPtr->InstallPath : QString(); });
    // The devices behind COM1-COM4 and the parallel ports come from the "Ports" settings.
    DeviceSerialPort serial{SettingsStore()};
    DeviceParallelPort parallel(prompts, SettingsStore());
    SystemClock clock;
    Program program(prompts, serial, parallel, clock);
    programPtr = &program;

    SplashWindow splash;
    splash.show();
    splash.repaint();
    QCoreApplication::processEvents();

    // The per-user install directory gets back any delivered file it lacks on every start.
    const QString install =
        program.startupSetting(QStringLiteral("InstallPath"), StartUp::defaultInstallPath());
    try {
        InstallDirectory::seed(InstallDirectory::findDataDirectory(), install);
    } catch (const RunError &e) {
        prompts.show(QStringLiteral("The delivered files could not be copied to ") + install +
                     QStringLiteral(": ") + e.description());
    }

    MainWindow window(program);
    prompts.setParentWidget(&window);

    StartUp startUp(program);
    if (!startUp.run())
        return 0;
    startUp.BuildScannerMenu();

    program.onEndRequested = [] {
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    };
    window.show();
    splash.finish(&window);
    return app.exec();
}
