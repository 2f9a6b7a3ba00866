// The printer drivers of this system: "PDF", the built-in printer that saves each document as a
// PDF file, and "CUPS", which prints on a CUPS destination. A driver knows a printer's default
// job properties, whether its job properties dialog offers an output folder, and where a finished
// document goes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "pm/dev/JobProperties.h"

namespace pm::dev {

class PrinterDriver {
  public:
    enum class Kind { PdfFile, Cups };

    // The driver of a name (the driver part of a printer's profile description) for a printer
    // whose logical address (port) is given; none for a driver this system does not have.
    static std::optional<PrinterDriver> named(std::string_view driverName,
                                              std::string_view logicalAddress);

    Kind kind() const { return kind_; }
    bool hasOutputFolder() const { return kind_ == Kind::PdfFile; }

    // A4 portrait, on a CUPS destination its default sheet when CUPS names one this system has.
    JobProperties defaults() const;

    // The part of the sheet the printer prints on, in 0.1 mm from the sheet's lower left
    // corner: what is left inside its hard margins.
    RECTL printableArea(const JobProperties& properties) const;

    // The folder the PDF printer saves into: the one the job properties name, else
    // $QUORVANE_PDF_DIR, else $HOME.
    static std::filesystem::path outputFolder(const JobProperties& properties);

    // Sends a finished document to the printer; false when it did not get there.
    bool deliver(std::string_view documentName, const std::string& pdf,
                 const JobProperties& properties) const;

  private:
    // The PDF printer keeps the hard margins of a real printer, so that what is printed on it
    // looks as it would on paper. A CUPS destination's own filters place the page on its sheet.
    static constexpr LONG pdfHardMargin = 100;

    PrinterDriver(Kind kind, std::string destination)
        : kind_(kind), destination_(std::move(destination)) {}

    Kind kind_;
    std::string destination_;  // the CUPS destination
};

}  // namespace pm::dev
