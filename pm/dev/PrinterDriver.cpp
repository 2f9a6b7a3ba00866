/*
 * Chooses between the two kinds of printer wherever they differ: named fixes the kind and any
 * destination, and the other methods branch on it for default paper, margins and delivery. A PDF
 * goes to PdfFileWriter, a CUPS job to CupsQueue.
 */
#include "pm/dev/PrinterDriver.h"

#include <cstdlib>

#include "pm/base/CodePage850.h"
#include "pm/dev/CupsQueue.h"
#include "pm/dev/PdfFileWriter.h"

namespace pm::dev {

std::optional<PrinterDriver> PrinterDriver::named(std::string_view driverName,
                                                  std::string_view logicalAddress) {
    // Names match exactly, case included. The PDF printer ignores the address, while CUPS is
    // refused without one.
    if (driverName == "PDF") return PrinterDriver(Kind::PdfFile, {});
    if (driverName == "CUPS" && !logicalAddress.empty()) {
        return PrinterDriver(Kind::Cups, base::CodePage850::toUtf8(logicalAddress));
    }
    return std::nullopt;
}

JobProperties PrinterDriver::defaults() const {
    JobProperties properties;
    if (kind_ == Kind::Cups) {
        if (const auto media = CupsQueue(destination_).defaultMedia()) {
            // A sheet missing from the list falls back to the default index, so paper stays a
            // valid index for deliver.
            properties.paper = PaperSize::indexOfMedia(*media).value_or(PaperSize::defaultIndex);
        }
    }
    return properties;
}

RECTL PrinterDriver::printableArea(const JobProperties& properties) const {
    const SIZEL sheet = properties.pageSize();
    // On a PDF sheet of 2100 by 2970 the area is 100, 100 to 2000, 2870.
    const LONG margin = kind_ == Kind::PdfFile ? pdfHardMargin : 0;
    return RECTL{margin, margin, sheet.cx - margin, sheet.cy - margin};
}

std::filesystem::path PrinterDriver::outputFolder(const JobProperties& properties) {
    if (!properties.outputFolder.empty()) {
        return base::CodePage850::toUtf8(properties.outputFolder);
    }
    for (const char* variable : {"QUORVANE_PDF_DIR", "HOME"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty string counts as unset. With neither usable, the current
        // directory is taken.
        if (value && *value) return value;
    }
    return ".";
}

bool PrinterDriver::deliver(std::string_view documentName, const std::string& pdf,
                            const JobProperties& properties) const {
    if (kind_ == Kind::PdfFile) {
        return PdfFileWriter::write(outputFolder(properties), documentName, pdf).has_value();
    }
    // The index is not checked here, so paper must lie within PaperSize::all().
    const PaperSize& sheet = PaperSize::all()[std::size_t(properties.paper)];
    return CupsQueue(destination_).print(documentName, pdf, sheet.mediaName);
}

}  // namespace pm::dev
