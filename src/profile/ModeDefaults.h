#pragma once

#include <QString>
#include <array>

// The profile's 24 default mode rows as the mode-defaults editor's boxes hold
// them: lower, upper and mode as typed. The writer takes the rows from here
// once they are loaded, and otherwise keeps the file's.
struct ModeDefaults
{
    struct Row
    {
        QString lower;
        QString upper;
        QString mode; // "", "AM", "NFM" or "WFM" when valid
    };

    std::array<Row, 24> rows;
    bool loaded = false;

    // Empty boxes, as an editor that is not loaded.
    void unload();
};
