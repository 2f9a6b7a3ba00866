// The run-time support's record of a fatal error: its number, the code address where it
// happened and the thread. The exit hook shows it in a message box before the process ends.
#pragma once

#include <span>

#include "pm/pmdef.h"

class RunTimeError {
  public:
    static constexpr int heapOverflow = 203;
    static constexpr int abstractCall = 211;
    static constexpr int unhandledException = 217;

    // Records the error and ends the program through std::terminate, whose handler is the exit
    // hook. Only the first error of the process is kept.
    [[noreturn]] static void raise(int number, const void* address, PCSZ detail);
    // Records an error the C++ run-time itself stopped the program for: the exception being
    // handled, if any, names it.
    static void recordTermination(const void* address);

    static bool pending();
    static int number();
    // The error text, cut to fit and always terminated; answers its length.
    static LONG describe(std::span<char> buffer);
    static void clear();

  private:
    static void record(int number, const void* address, PCSZ detail);
};
