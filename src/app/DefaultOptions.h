#pragma once

class Program;

// "Screen Size" > "640 X 480" (mode 1) or "800 X 600" (mode 3): the window
// is laid out again for the mode.
void SetScreenSize(Program &program, int screenMode);

// "Save As Default Options": the transfer options and the screen mode become
// the settings the next start reads. False, after telling the user, when the
// settings could not be written.
bool SaveAsDefaultOptions(Program &program);
