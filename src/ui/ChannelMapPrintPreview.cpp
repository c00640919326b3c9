/*
 * Shows a modal print preview for the channel map. Each paintRequested signal, whether for the
 * preview or for the real print, calls printTo. printTo first checks that a PDF target can be
 * written, then has ChannelMapPrint compose the pages, using printer.newPage as the page break.
 * While pages are being composed, the dialog's actions and toolbars are disabled and a flag drops
 * any nested request.
 */
#include "ui/ChannelMapPrintPreview.h"

#include "app/Program.h"
#include "base/UserPrompts.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>

bool ChannelMapPrintPreview::printTo(Program &program, ChannelMapPrint::Scope scope, QPrinter &printer)
{
    const QString file = printer.outputFileName();
    if (printer.outputFormat() == QPrinter::PdfFormat && !file.isEmpty()) {
        // Try the file before composing, so the user hears which file and why.
        QFile probe(file);
        const bool existed = probe.exists();
        // Append opens the file without truncating an existing one. A file created only by this
        // test is removed again below.
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append)) {
            program.prompts().show(QStringLiteral("The PDF file %1 cannot be written: %2.")
                                       .arg(QFileInfo(file).absoluteFilePath(), probe.errorString()));
            return false;
        }
        probe.close();
        if (!existed)
            probe.remove();
    }
    return ChannelMapPrint(program.stores(), program.window, program.profile(), program.prompts(),
                           program.run())
        .print(scope, printer, [&printer] { return printer.newPage(); });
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
    // Composing lets events run: a zoom, page or orientation click meanwhile
    // would start a second layout on the printer the first is still painting.
    bool composing = false;
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&program, scope, &preview, &composing](QPrinter *target) {
                         if (composing)
                             return;
                         composing = true;
                         // Each action's earlier enabled state is saved, so actions that were
                         // already off stay off. Toolbars are re-enabled only if this code
                         // disabled them.
                         QList<QPair<QAction *, bool>> actions;
                         for (QAction *action : preview.findChildren<QAction *>()) {
                             actions.append({action, action->isEnabled()});
                             action->setEnabled(false);
                         }
                         QList<QWidget *> bars;
                         for (QToolBar *bar : preview.findChildren<QToolBar *>()) {
                             if (bar->isEnabled()) {
                                 bar->setEnabled(false);
                                 bars.append(bar);
                             }
                         }
                         // The result is not used here; printTo has already told the user about an
                         // unwritable PDF.
                         printTo(program, scope, *target);
                         for (QWidget *bar : bars)
                             bar->setEnabled(true);
                         for (const auto &[action, enabled] : actions)
                             action->setEnabled(enabled);
                         composing = false;
                     });
    preview.exec();
}
