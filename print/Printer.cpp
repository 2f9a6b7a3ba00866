#include "print/Printer.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "app/Application.h"
#include "app/ThreadAnchor.h"
#include "framework/BoundedText.h"
#include "framework/Making.h"
#include "framework/StringTableMessage.h"
#include "framework/WindowUtilities.h"
#include "pm/pmprf.h"
#include "print/PrintDialog.h"
#include "print/PrintJob.h"
#include "print/PrintProgressDialog.h"
#include "print/SelectPrinterDialog.h"

namespace {

constexpr PCSZ spoolerApp = "PM_SPOOLER";
constexpr PCSZ defaultPrinterKey = "PRINTER";
constexpr PCSZ printersApp = "PM_SPOOLER_PRINTER";
constexpr ULONG defaultNameCapacity = 32;
constexpr ULONG descriptionCapacity = 256;

constexpr ULONG printErrorCaption = 1050;
constexpr ULONG printCanceledText = 1051;
constexpr ULONG printFailedText = 1052;
constexpr ULONG printerNotFoundText = 1053;
constexpr LONG printErrorCapacity = 101;
// Room for the message and a printer name as long as any the profile holds.
constexpr LONG printerNotFoundCapacity = printErrorCapacity + descriptionCapacity;

constexpr LONG tenthsOfMillimetrePerMetre = 10000;

// The default printer's name as the profile gives it, "name;", without the separator; empty
// when the profile names none.
std::string defaultPrinterName() {
    char buffer[defaultNameCapacity] = {};
    if (PrfQueryProfileString(HINI_PROFILE, spoolerApp, defaultPrinterKey, nullptr, buffer,
                              defaultNameCapacity) == 0)
        return {};
    std::string name = buffer;
    return name.substr(0, name.find(';'));
}

// The text from `start` up to the separator, moving `start` behind it; none when the separator
// does not come before `end`.
std::optional<std::string> takeField(const std::string& text, std::size_t& start, char separator,
                                     std::size_t end) {
    const std::size_t found = text.find(separator, start);
    if (found == std::string::npos || found >= end) return std::nullopt;
    std::string field = text.substr(start, found - start);
    start = found + 1;
    return field;
}

// Pels at the device's resolution (pels per metre) in 0.1 mm, rounded.
LONG tenthsOfMillimetre(LONG pels, LONG pelsPerMetre) {
    const std::int64_t scaled = std::int64_t(pels) * tenthsOfMillimetrePerMetre;
    return LONG((scaled + pelsPerMetre / 2) / pelsPerMetre);
}

// The page of the device context in 0.1 mm; none when the device does not say its size and
// resolution.
std::optional<SIZEL> pageSizeOf(HDC deviceContext) {
    LONG pels[2] = {};
    LONG resolution[2] = {};
    if (!DevQueryCaps(deviceContext, CAPS_WIDTH, 2, pels) ||
        !DevQueryCaps(deviceContext, CAPS_HORIZONTAL_RESOLUTION, 2, resolution))
        return std::nullopt;
    if (pels[0] <= 0 || pels[1] <= 0 || resolution[0] <= 0 || resolution[1] <= 0)
        return std::nullopt;
    return SIZEL{tenthsOfMillimetre(pels[0], resolution[0]),
                 tenthsOfMillimetre(pels[1], resolution[1])};
}

PSZ entry(PCSZ text) {
    return const_cast<PSZ>(text);
}

void showPrintMessage(WindowObject* parent, const StringTableMessage& message) {
    messageBox(parent != nullptr ? parent->handle() : 0, message.text(), message.caption());
}

}  // namespace

Printer::Printer() {
    setPrinter(nullptr);
}

Printer::~Printer() {
    clear();
}

// ---- Choosing the printer --------------------------------------------------------------------

// The name is copied before anything is released: a caller may pass this printer's own name.
void Printer::setPrinter(PCSZ name) {
    const std::string chosen = name != nullptr ? std::string(name) : defaultPrinterName();
    clear();
    if (chosen.empty()) return;
    const std::unique_ptr<Description> description = readDescription(chosen.c_str());
    if (!description) {
        status_ = missingEntry;
        missingName_.assign(chosen.c_str());
        return;
    }
    name_.assign(chosen.c_str());
    port_.assign(description->port.c_str());
    driver_.assign(description->driver.c_str());
    device_.assign(description->device.c_str());
    status_ = usable;
}

void Printer::clear() {
    name_.clear();
    driver_.clear();
    device_.clear();
    port_.clear();
    jobData_.clear();
    missingName_.clear();
    status_ = noPrinter;
}

// "port;driver.device;..." The driver ends at its "." within the field before the next ";": a
// "." further on belongs to the fields the system does not read.
std::unique_ptr<Printer::Description> Printer::readDescription(PCSZ name) {
    if (name == nullptr) return nullptr;
    char buffer[descriptionCapacity] = {};
    if (PrfQueryProfileString(HINI_PROFILE, printersApp, name, nullptr, buffer,
                              descriptionCapacity) == 0)
        return nullptr;
    const std::string text = buffer;
    std::size_t start = 0;
    std::optional<std::string> port = takeField(text, start, ';', text.size());
    if (!port) return nullptr;
    const std::size_t driverFieldEnd = std::min(text.find(';', start), text.size());
    std::optional<std::string> driver = takeField(text, start, '.', driverFieldEnd);
    if (!driver) return nullptr;
    std::optional<std::string> device = takeField(text, start, ';', text.size());
    if (!device) return nullptr;
    auto description = std::make_unique<Description>();
    description->port = std::move(*port);
    description->driver = std::move(*driver);
    description->device = std::move(*device);
    return description;
}

// ---- Job properties --------------------------------------------------------------------------

// The driver works on a copy, which is kept only when the user confirmed: a declined dialog
// leaves the job properties as they were, and a block the driver never filled is never handed
// to DevOpenDC, which would refuse it.
void Printer::setupJob() {
    if (status_ != usable) return;
    const HAB hab = ThreadAnchor::anchorBlock();
    const LONG size =
        DevPostDeviceModes(hab, nullptr, driver(), device(), name(), DPDM_POSTJOBPROP);
    if (size == DPDM_NONE || size == DPDM_ERROR) {
        jobData_.clear();
        return;
    }
    std::vector<BYTE> block = jobData_;
    block.resize(std::size_t(size));
    auto* properties = reinterpret_cast<PDRIVDATA>(block.data());
    properties->cb = size;
    if (DevPostDeviceModes(hab, properties, driver(), device(), name(), DPDM_POSTJOBPROP) != DEV_OK)
        return;
    // The record's device name fills its field without a terminator when it is that long.
    char deviceName[sizeof properties->szDeviceName + 1];
    copyBounded(deviceName, properties->szDeviceName);
    if (!device_.empty() && deviceName[0] != '\0') device_.assign(deviceName);
    jobData_ = std::move(block);
}

// ---- Device contexts -------------------------------------------------------------------------

// A device context whose page or presentation space cannot be had is closed again here: the
// caller gets nothing to close.
HPS Printer::openDC(HDC& deviceContext, SIZEL& pageSize) {
    deviceContext = 0;
    if (status_ != usable) return 0;
    const HAB hab = ThreadAnchor::anchorBlock();
    DEVOPENSTRUC open{};
    open.pszLogAddress = entry(port());
    open.pszDriverName = entry(driver());
    open.pdriv = jobData_.empty() ? nullptr : reinterpret_cast<PDRIVDATA>(jobData_.data());
    const HDC opened = DevOpenDC(hab, OD_QUEUED, "*", 4, reinterpret_cast<PDEVOPENDATA>(&open), 0);
    if (opened == 0) return 0;
    const std::optional<SIZEL> page = pageSizeOf(opened);
    HPS space = page ? GpiCreatePS(hab, opened, &*page, PU_LOMETRIC | GPIA_ASSOC) : 0;
    if (space == 0) {
        DevCloseDC(opened);
        return 0;
    }
    deviceContext = opened;
    pageSize = *page;
    return space;
}

void Printer::closeDC(HDC deviceContext, HPS presentationSpace) {
    GpiAssociate(presentationSpace, 0);
    DevCloseDC(deviceContext);
    GpiDestroyPS(presentationSpace);
}

// ---- Dialogs ---------------------------------------------------------------------------------

// A printer whose profile entry is missing or unreadable is not passed over in silence: the user
// is told and offered the printers there are.
void Printer::setup(WindowObject* parent) {
    if (theApplication == nullptr) return;
    if (status_ == missingEntry) reportMissingPrinter(parent);
    execDialogOrFree(makeSetupDialog(parent));
}

Dialog* Printer::makeSetupDialog(WindowObject* parent) {
    return makeObject<SelectPrinterDialog>(parent, SelectPrinterDialog::templateId, this);
}

Dialog* Printer::makePrintDialog(WindowObject* parent, LONG pageCount, bool hasSelection,
                                 PrintOptions* options) {
    return makeObject<PrintDialog>(parent, PrintDialog::templateId, pageCount, this, hasSelection,
                                   options);
}

Dialog* Printer::makeAbortDialog(WindowObject* parent, PCSZ title) {
    return makeObject<PrintProgressDialog>(parent, title, device(), port());
}

// ---- Printing --------------------------------------------------------------------------------

// Without a printer of its entry the job could only fail: the user may choose another first.
bool Printer::print(WindowObject* parent, Printout* printout) {
    if (parent != nullptr && printout != nullptr && status_ == missingEntry) setup(parent);
    return PrintJob::run(*this, parent, printout);
}

void Printer::reportPrintError(WindowObject* parent, Printout* /*printout*/) {
    showPrintMessage(
        parent,
        StringTableMessage({.textId = PrintJob::userAborted() ? printCanceledText : printFailedText,
                            .textCapacity = printErrorCapacity,
                            .captionId = printErrorCaption,
                            .captionCapacity = printErrorCapacity}));
}

void Printer::reportMissingPrinter(WindowObject* parent) {
    showPrintMessage(parent, StringTableMessage({.textId = printerNotFoundText,
                                                 .formatCapacity = printErrorCapacity,
                                                 .textCapacity = printerNotFoundCapacity,
                                                 .captionId = printErrorCaption,
                                                 .captionCapacity = printErrorCapacity},
                                                {missingName_.textOrEmpty()}));
}
