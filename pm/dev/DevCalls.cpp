// The platform's device calls: opening and closing device contexts, their capabilities, the
// document escapes of printers, and the job properties of printer drivers.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "pm/dev/Association.h"
#include "pm/dev/DeviceContextTable.h"
#include "pm/dev/JobPropertiesDialog.h"
#include "pm/dev/PrinterDriver.h"
#include "pm/pmdev.h"

using pm::dev::DeviceContext;
using pm::dev::DeviceContextTable;
using pm::dev::JobProperties;
using pm::dev::PrinterDriver;

namespace {

// The open data is handled as an array of string pointers; the assertion below makes the build
// fail if the structure ever stops being a whole number of them.
constexpr LONG devOpenEntries = sizeof(DEVOPENSTRUC) / sizeof(PSZ);
static_assert(sizeof(DEVOPENSTRUC) == devOpenEntries * sizeof(PSZ));

std::string_view textOf(PCSZ text) {
    return text ? std::string_view(text) : std::string_view();
}

// The first lCount entries of the open data, the others none; false for a bad count.
bool openData(LONG count, PDEVOPENDATA data, DEVOPENSTRUC& entries) {
    entries = {};
    if (count < 0 || (count > 0 && !data)) return false;
    if (count == 0) return true;
    // A count beyond the structure is clipped to it, and a smaller one leaves the rest null from
    // the reset above: with a count of 2, only the first two pointers are copied.
    std::memcpy(&entries, data, std::size_t(std::min(count, devOpenEntries)) * sizeof(PSZ));
    return true;
}

// Accepts no driver name or DISPLAY. A compatible context must exist and be a memory one, but it
// is only checked: nothing is taken over from it.
std::unique_ptr<DeviceContext> openMemory(const DEVOPENSTRUC& entries, HDC compatible) {
    const std::string_view driver = textOf(entries.pszDriverName);
    if (!driver.empty() && driver != "DISPLAY") return nullptr;
    if (compatible) {
        auto other = DeviceContextTable::instance().use(compatible);
        if (!other || !other->isMemory()) return nullptr;
    }
    return DeviceContext::memory();
}

std::unique_ptr<DeviceContext> openPrinter(PCSZ token, const DEVOPENSTRUC& entries) {
    if (textOf(token) != "*") return nullptr;
    auto driver =
        PrinterDriver::named(textOf(entries.pszDriverName), textOf(entries.pszLogAddress));
    if (!driver) return nullptr;
    // Driver data that cannot be read makes the open fail; the driver's defaults stand in only
    // when no data was given at all.
    std::optional<JobProperties> properties =
        entries.pdriv ? JobProperties::read(*entries.pdriv) : driver->defaults();
    if (!properties) return nullptr;
    return DeviceContext::printer(std::move(*driver), std::move(*properties));
}

// The document name of DEVESC_STARTDOC: the bytes given, up to a NUL among them.
bool documentName(LONG count, const BYTE* bytes, std::string& name) {
    if (count < 0 || (count > 0 && !bytes)) return false;
    const auto* begin = reinterpret_cast<const char*>(bytes);
    // Five bytes "ab", NUL, "cd" give the name "ab". Without a NUL all the bytes are taken, and a
    // count of 0 gives an empty name even when the pointer is null.
    name.assign(begin, std::find(begin, begin + count, '\0'));
    return true;
}

LONG escape(DeviceContext& context, LONG code, LONG inCount, const BYTE* inData) {
    if (context.isMemory()) return DEVESC_NOTIMPLEMENTED;
    switch (code) {
        case DEVESC_STARTDOC: {
            std::string name;
            if (!documentName(inCount, inData, name)) return DEVESC_ERROR;
            return context.startDocument(std::move(name));
        }
        case DEVESC_NEWFRAME:
            return context.newFrame();
        case DEVESC_ENDDOC:
            return context.endDocument();
        case DEVESC_ABORTDOC:
            return context.abortDocument();
        default:
            return DEVESC_NOTIMPLEMENTED;
    }
}

}  // namespace

HDC DevOpenDC(HAB /*hab*/, LONG lType, PCSZ pszToken, LONG lCount, PDEVOPENDATA pdopData,
              HDC hdcComp) {
    DEVOPENSTRUC entries;
    if (!openData(lCount, pdopData, entries)) return DEV_ERROR;
    // Stays null for a type other than the two below, which then ends in the same error as a
    // failed open.
    std::unique_ptr<DeviceContext> context;
    if (lType == OD_MEMORY) context = openMemory(entries, hdcComp);
    if (lType == OD_QUEUED) context = openPrinter(pszToken, entries);
    if (!context) return DEV_ERROR;
    return DeviceContextTable::instance().add(std::move(context));
}

// Closing drops an unfinished document instead of printing it. The context is let go at the end of
// the block because releaseContext and remove look it up by handle again; if another thread closes
// it in between, remove finds nothing and the result is DEV_ERROR.
LONG DevCloseDC(HDC hdc) {
    {
        auto context = DeviceContextTable::instance().use(hdc);
        if (!context) return DEV_ERROR;
        context->abortDocument();
    }
    pm::dev::Association::releaseContext(hdc);
    return DeviceContextTable::instance().remove(hdc) ? DEV_OK : DEV_ERROR;
}

BOOL DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, PLONG alArray) {
    if (lStart < 0 || lCount < 0 || (lCount > 0 && !alArray)) return FALSE;
    // Written as a subtraction so that a huge lCount cannot overflow a sum with lStart. Starting
    // at CAPS_VERTICAL_FONT_RES, the last index, leaves room for exactly one value.
    if (lCount > CAPS_VERTICAL_FONT_RES + 1 - lStart) return FALSE;
    auto context = DeviceContextTable::instance().use(hdc);
    if (!context) return FALSE;
    for (LONG i = 0; i < lCount; ++i) alArray[i] = context->capability(lStart + i);
    return TRUE;
}

LONG DevEscape(HDC hdc, LONG lCode, LONG lInCount, PBYTE pbInData, PLONG /*plOutCount*/,
               PBYTE /*pbOutData*/) {
    // The context stays in use until the escape returns, so ending a document holds it through the
    // whole delivery to the driver.
    auto context = DeviceContextTable::instance().use(hdc);
    if (!context) return DEVESC_ERROR;
    return escape(*context, lCode, lInCount, pbInData);
}

LONG DevPostDeviceModes(HAB /*hab*/, PDRIVDATA pdrivBuf, PCSZ pszDriverName, PCSZ pszDeviceName,
                        PCSZ pszName, ULONG flOptions) {
    const auto driver = PrinterDriver::named(textOf(pszDriverName), textOf(pszName));
    if (!driver) return DPDM_ERROR;
    if (flOptions != DPDM_POSTJOBPROP && flOptions != DPDM_QUERYJOBPROP) return DPDM_ERROR;
    // A null buffer asks for the size to allocate; the driver and the options have been checked by
    // then, so a bad call gets an error and not a size.
    if (!pdrivBuf) return JobProperties::blockSize();
    std::optional<JobProperties> properties;
    // A block not yet filled in starts from the driver's defaults, while a filled one must be
    // readable or the call fails.
    if (JobProperties::isUnfilled(*pdrivBuf)) {
        properties = driver->defaults();
    } else {
        properties = JobProperties::read(*pdrivBuf);
    }
    if (!properties) return DPDM_ERROR;
    const std::string_view device = textOf(pszDeviceName);
    if (flOptions == DPDM_POSTJOBPROP) {
        // Three results are told apart: none is an error, false a cancel, and true goes on to the
        // write. The first two return before the caller's block is written.
        const auto confirmed = pm::dev::JobPropertiesDialog::run(*properties, *driver, device);
        if (!confirmed) return DPDM_ERROR;
        if (!*confirmed) return DPDM_CANCEL;
    }
    properties->write(*pdrivBuf, device);
    return DEV_OK;
}
