#include "app/Program.h"
#include "app/StartUp.h"
#include "base/RunError.h"
#include "keypad/DeviceParallelPort.h"
#include "keypad/DeviceSerialPort.h"
#include "keypad/SystemClock.h"
#include "profile/InstallDirectory.h"
#include "ui/MainWindow.h"
#include "ui/QtUserPrompts.h"
#include "ui/SettingsMenu.h"
#include "ui/SplashWindow.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dialoom"));
    // Ties the windows to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.dialoom.Dialoom"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.dialoom.Dialoom")));

    Program *programPtr = nullptr;
    QtUserPrompts prompts(
        [&programPtr] { return programPtr ? programPtr->preferences().InstallPath : QString(); });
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

    // Fills the per-user install directory when it is new and adds files a newer
    // program delivers; what the user deleted stays deleted.
    const QString install = program.options().installPath.get();
    try {
        InstallDirectory::seedOnStart(InstallDirectory::findDataDirectory(), install, program.settings());
    } catch (const RunError &e) {
        prompts.show(QStringLiteral("The delivered files could not be copied to ") + install +
                     QStringLiteral(": ") + e.description());
    }

    MainWindow window(program);
    prompts.setParentWidget(&window);

    StartUp startUp(program);
    startUp.openKeySetupEditor = [&program, &window] { SettingsMenu::openKeySetupEditor(program, &window); };
    if (!startUp.run())
        return 0;
    startUp.BuildScannerMenu();

    program.run().onEndRequested = [] {
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    };
    window.show();
    splash.finish(&window);
    return app.exec();
}
