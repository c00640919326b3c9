#pragma once

class Program;

// Sets the frequency-database grid's caption from the frequency data
// source's database file.
void ShowDatabaseCaption(Program &program);
