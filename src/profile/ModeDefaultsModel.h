#pragma once

#include <QString>
#include <array>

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

    // Empty boxes, as an editor that is not loaded.
    void unload();
};
