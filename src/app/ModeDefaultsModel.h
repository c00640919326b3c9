#pragma once

#include "profile/ModeDefaults.h"

#include <QString>
#include <QStringList>

class Program;

// The mode-defaults editor: its 24 rows (ModeDefaults), each as its lower,
// upper and mode boxes hold it, and its caption. The profile writer takes the
// rows from here.
class ModeDefaultsModel : public ModeDefaults
{
public:
    QString caption; // "<model> AM/NFM/WFM Default Ranges"

    // What the mode boxes offer; the empty entry is "no mode".
    static QStringList modes();

    // Every activation refills the rows from the profile file, dropping edits
    // that were not saved.
    void activate(Program &program);
    // "Save": writes the profile and re-reads the mode ranges; the dialog
    // hides afterwards. False, with nothing written and the dialog left open,
    // when a row cannot be used.
    bool Save(Program &program);

    // Why row `row` (0-based) cannot be stored; empty when it can.
    QString rowFault(int row) const;
};
