// The job properties dialog of this system's printer drivers: the sheet of paper, the
// orientation and, for the PDF printer, the folder its files go to. It is a modal dialog of the
// platform's own controls, run on the calling thread and owned by its active window.
#pragma once

#include <optional>
#include <string_view>

#include "pm/dev/JobProperties.h"
#include "pm/dev/PrinterDriver.h"
#include "pm/pmwin.h"

namespace pm::dev {

class JobPropertiesDialog {
  public:
    // True when the user confirmed (the properties then hold the choices), false when cancelled
    // (they are unchanged), none when the dialog cannot be shown (the thread has no message
    // queue).
    static std::optional<bool> run(JobProperties& properties, const PrinterDriver& driver,
                                   std::string_view deviceName);

    static constexpr USHORT kPrinterText = 100;
    static constexpr USHORT kPaperList = 101;
    static constexpr USHORT kPortrait = 102;
    static constexpr USHORT kLandscape = 103;
    static constexpr USHORT kFolderField = 104;

    // The longest output folder the properties can hold.
    static constexpr LONG kFolderLimit = 259;

  private:
    struct Session;
    static MRESULT procedure(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
    static void fill(HWND dialog, const Session& session);
    static bool take(HWND dialog, Session& session);
};

}  // namespace pm::dev
