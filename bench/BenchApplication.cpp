/*
 * Creates the process's Qt GUI application once, when none exists yet, on the offscreen platform
 * unless another is already set.
 */
#include "BenchApplication.h"

#include <QGuiApplication>

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "dialoom_bench";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}
