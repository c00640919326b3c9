#pragma once

#include "app/StartUp.h"
#include "support/InstallFixture.h"

#include <gtest/gtest.h>

// A completed start-up on the delivered files, with the scanner menu the main
// window shows.
struct StartedInstall : InstallFixture
{
    StartedInstall()
    {
        EXPECT_TRUE(StartUp(program).run()) << prompts.messages().join(QLatin1Char('\n')).toStdString();
        StartUp(program).BuildScannerMenu();
        prompts.clear();
    }
};
