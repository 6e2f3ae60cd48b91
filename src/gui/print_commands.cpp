/*
 * Prints, previews and sets up the single page drawn by the injected PagePainter. A shared printer
 * is made on first use through the factory, or as a plain high-resolution printer when the factory
 * gives none. It carries the settings between the print dialog, the preview and setup. PrintDirect
 * instead takes a fresh printer by name each time. Painting failures are shown through the
 * prompts, except when the painter left no message.
 */
#include "print_commands.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>

namespace kelno {

PrintCommands::PrintCommands(Prompts& prompts, PagePainter painter)
    : prompts_(&prompts), painter_(std::move(painter)), factory_(SystemPrinter) {}

PrintCommands::~PrintCommands() = default;

std::unique_ptr<QPrinter> PrintCommands::SystemPrinter(const QString& name) {
    // An empty name means the default printer. isNull covers both an unknown name and a system
    // with no printers.
    const QPrinterInfo info =
        name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
    if (info.isNull()) {
        return nullptr;
    }
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

QPrinter& PrintCommands::SharedPrinter() {
    // Made once and kept, so the choices made in any dialog stay for the next one.
    if (!printer_) {
        printer_ = factory_({});
    }
    if (!printer_) {
        // No printer installed: Qt's dialogs then offer a PDF file.
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *printer_;
}

bool PrintCommands::PrintOn(QPrinter& printer) {
    // One page, whatever range was asked for.
    printer.setFromTo(0, 0);
    std::string error;
    if (!painter_(printer, error)) {
        if (!error.empty()) {  // nothing to say when the user stopped it
            prompts_->ShowError(QString::fromStdString(error));
        }
        return false;
    }
    return true;
}

bool PrintCommands::Print(QWidget* parent) {
    QPrinter& printer = SharedPrinter();
    QPrintDialog dialog(&printer, parent);
    // Page numbers are limited to 1, and the range, current-page and selection choices are turned
    // off, since there is only one page.
    dialog.setMinMax(1, 1);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    return PrintOn(printer);
}

bool PrintCommands::PrintDirect(const QString& printerName) {
    // A new printer each time, not the shared one, so settings made in the dialogs do not apply
    // here.
    std::unique_ptr<QPrinter> printer = factory_(printerName);
    if (!printer) {
        // An empty name gives the no-printer text; otherwise the name fills the %1 of the
        // not-found text.
        prompts_->ShowError(printerName.isEmpty()
                                ? QString::fromUtf8(kNoPrinter)
                                : QString::fromUtf8(kPrinterNotFound).arg(printerName));
        return false;
    }
    return PrintOn(*printer);
}

void PrintCommands::Preview(QWidget* parent, int& previewPages) {
    QPrinter& printer = SharedPrinter();
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [this](QPrinter* target) {
                         std::string error;
                         // Painting errors are dropped here; the preview reports nothing.
                         painter_(*target, error);
                     });
    // The dialog does not expose its page widget, so it is looked up among the children. If it is
    // not found, the view mode is neither set nor read back.
    auto* pages = dialog.findChild<QPrintPreviewWidget*>();
    // 0 or 1 shows single pages; 2 or more shows facing pages.
    if (pages != nullptr && previewPages >= 2) {
        pages->setViewMode(QPrintPreviewWidget::FacingPagesView);
    }
    dialog.exec();
    if (pages != nullptr) {
        // Any mode other than a single page is stored as 2.
        previewPages = pages->viewMode() == QPrintPreviewWidget::SinglePageView ? 1 : 2;
    }
}

void PrintCommands::Setup(QWidget* parent) {
    // Edits the shared printer, so the next Print or Preview uses the page chosen here.
    QPageSetupDialog dialog(&SharedPrinter(), parent);
    dialog.exec();
}

}  // namespace kelno
