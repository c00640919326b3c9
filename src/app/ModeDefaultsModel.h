#pragma once

#include <QString>
#include <QStringList>
#include <array>

class Program;

// The mode-defaults editor's 24 rows, each as its lower, upper and mode boxes
// hold it. The profile writer takes the rows from here.
class ModeDefaultsModel
{
public:
    struct Row
    {
        QString lower;
        QString upper;
        QString mode; // "", "AM", "NFM" or "WFM" when valid
    };

    QString caption; // "<model> AM/NFM/WFM Default Ranges"
    std::array<Row, 24> rows;
    bool loaded = false;

    // What the mode boxes offer; the empty entry is "no mode".
    static QStringList modes();

    // Empty boxes, as an editor that is not loaded.
    void unload();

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
