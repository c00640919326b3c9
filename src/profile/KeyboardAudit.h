#pragma once

class Program;

// Checks the key setup editor's three sequence lists against its key-name
// boxes before a profile is saved, loading the editor's state from the profile
// file when it was never loaded. At the first step that names no box it tells
// the user which sequence to record again and returns false.
bool AuditKeyboardMap(Program &program);
