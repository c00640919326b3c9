#pragma once

#include "print/ChannelMapPrint.h"

class Program;
class QPrinter;
class QWidget;

// Channel Map > Print > "Current Bank" and "All Banks": a print preview from
// which the user prints the composed pages to a printer or to a PDF file.
class ChannelMapPrintPreview
{
public:
    // Opens the preview modally. Without any printer the preview prints to PDF.
    static void exec(Program &program, ChannelMapPrint::Scope scope, QWidget *parent);

    // One rendering of the pages on a printer (the preview's or the chosen one).
    // A PDF file that cannot be written is told by name and nothing is composed.
    static bool printTo(Program &program, ChannelMapPrint::Scope scope, QPrinter &printer);
};
