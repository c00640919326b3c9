#pragma once

#include "cli/Command.h"

// check-profile MODEL|FILE.dat: reads a scanner profile with the readers the
// start-up uses and the key setup's audit; prints what they find wrong, or a
// summary of the profile.
class CheckProfileCommand : public Command
{
public:
    CheckProfileCommand();

    int run(const CliRequest &request) const override;

protected:
    void read(const QCommandLineParser &parser, CliRequest &request) const override;
};
