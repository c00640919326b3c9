#include "ui/ChannelMapPrintPreview.h"

#include "app/Program.h"
#include "app/UserPrompts.h"

#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

bool ChannelMapPrintPreview::printTo(Program &program, ChannelMapPrint::Scope scope, QPrinter &printer)
{
    const QString file = printer.outputFileName();
    if (printer.outputFormat() == QPrinter::PdfFormat && !file.isEmpty()) {
        // Try the file before composing, so the user hears which file and why.
        QFile probe(file);
        const bool existed = probe.exists();
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append)) {
            program.prompts().show(QStringLiteral("The PDF file %1 cannot be written: %2.")
                                       .arg(QFileInfo(file).absoluteFilePath(), probe.errorString()));
            return false;
        }
        probe.close();
        if (!existed)
            probe.remove();
    }
    return ChannelMapPrint(program).print(scope, printer, [&printer] { return printer.newPage(); });
}

void ChannelMapPrintPreview::exec(Program &program, ChannelMapPrint::Scope scope, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    // With no printer installed, printing from the preview writes a PDF file.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    preview.setWindowTitle(scope == ChannelMapPrint::Scope::AllBanks ? QStringLiteral("Print All Banks")
                                                                     : QStringLiteral("Print Current Bank"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&program, scope](QPrinter *target) { printTo(program, scope, *target); });
    preview.exec();
}
