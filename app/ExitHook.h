// The hook through which a fatal run-time error ends the program: it shows the error in one
// message box titled with the program name, then ends the process with the error number.
#pragma once

#include "pm/pmdef.h"

class ExitHook {
  public:
    // Remembers the termination handler in place and installs the hook instead. The title
    // must stay valid for the life of the process.
    static void install(PCSZ programTitle);
    // Ends the process at once with the code as exit code. No static object is destroyed: the
    // caller may be deep inside a window procedure.
    [[noreturn]] static void endProcess(int code);
    // The exit status a code ends the process with: its low 8 bits, and 255 for a nonzero code
    // whose low 8 bits are 0.
    static int exitStatus(int code);

  private:
    [[noreturn]] static void onTerminate();
    static void showRunTimeError();
};
