// A printer's job properties, and the DRIVDATA block that carries them between the job
// properties dialog, the program and DevOpenDC. The block is read only as far as the size it
// states, and only when that size is the whole block of this system's drivers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pm/dev/PaperSize.h"
#include "pm/pmdev.h"

namespace pm::dev {

struct JobProperties {
    LONG paper = PaperSize::defaultIndex;  // index into PaperSize::all()
    bool landscape = false;
    std::string outputFolder;  // code page 850; empty: the PDF printer's default folder

    // The page's width and height in 0.1 mm, the sheet turned as the orientation says.
    SIZEL pageSize() const;

    // The size of the whole block: header and this system's bytes.
    static LONG blockSize();
    // The version the blocks of this system's drivers carry.
    static constexpr LONG version = 0x51500001;

    // The properties a block holds; none for a block smaller than blockSize, of another version,
    // or with a field out of range or unterminated.
    static std::optional<JobProperties> read(const DRIVDATA& block);
    // Whether a block of the whole size has not yet been filled by a driver of this system.
    static bool isUnfilled(const DRIVDATA& block);
    // Fills a block of at least blockSize bytes, with the device name cut to 31 characters.
    void write(DRIVDATA& block, std::string_view deviceName) const;
};

}  // namespace pm::dev
