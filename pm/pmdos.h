// Kernel services of the platform used by the system: files, threads, mutex semaphores and the
// beep.
//
// Calls answer NO_ERROR (0) or one of the ERROR_* codes below. File names are the file system's
// own bytes and pass unchanged, so that a name the code page cannot write still names its file;
// only where a person reads or types a name is it converted (pm::shownFileName below).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pm/pmdef.h"

// ---- Return codes ------------------------------------------------------------------------------
constexpr APIRET NO_ERROR = 0;
constexpr APIRET ERROR_INVALID_FUNCTION = 1;
constexpr APIRET ERROR_FILE_NOT_FOUND = 2;
constexpr APIRET ERROR_PATH_NOT_FOUND = 3;
constexpr APIRET ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr APIRET ERROR_ACCESS_DENIED = 5;
constexpr APIRET ERROR_INVALID_HANDLE = 6;
constexpr APIRET ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr APIRET ERROR_INVALID_ACCESS = 12;
constexpr APIRET ERROR_WRITE_PROTECT = 19;
constexpr APIRET ERROR_GEN_FAILURE = 31;
constexpr APIRET ERROR_NOT_SUPPORTED = 50;
constexpr APIRET ERROR_INVALID_PARAMETER = 87;
constexpr APIRET ERROR_TOO_MANY_SEM_REQUESTS = 103;
constexpr APIRET ERROR_OPEN_FAILED = 110;
constexpr APIRET ERROR_BUFFER_OVERFLOW = 111;
constexpr APIRET ERROR_DISK_FULL = 112;
constexpr APIRET ERROR_INVALID_NAME = 123;
constexpr APIRET ERROR_INVALID_LEVEL = 124;
constexpr APIRET ERROR_NEGATIVE_SEEK = 131;
constexpr APIRET ERROR_TOO_MANY_THREADS = 164;
constexpr APIRET ERROR_BUSY = 170;
constexpr APIRET ERROR_FILENAME_EXCED_RANGE = 206;
constexpr APIRET ERROR_EAS_NOT_SUPPORTED = 282;
constexpr APIRET ERROR_NOT_OWNER = 288;
constexpr APIRET ERROR_THREAD_NOT_TERMINATED = 294;
constexpr APIRET ERROR_SEM_BUSY = 301;
constexpr APIRET ERROR_INVALID_THREADID = 309;
constexpr APIRET ERROR_INVALID_FREQUENCY = 395;
constexpr APIRET ERROR_TIMEOUT = 640;

// ---- Files -------------------------------------------------------------------------------------
using HFILE = LHANDLE;
using LONGLONG = std::int64_t;
using PHFILE = HFILE*;
struct EAOP2;  // extended attributes; the file system here has none
using PEAOP2 = EAOP2*;

// What DosOpen does when the file exists (low four bits) and when it does not (next four bits).
constexpr ULONG OPEN_ACTION_FAIL_IF_EXISTS = 0x0000;
constexpr ULONG OPEN_ACTION_OPEN_IF_EXISTS = 0x0001;
constexpr ULONG OPEN_ACTION_REPLACE_IF_EXISTS = 0x0002;
constexpr ULONG OPEN_ACTION_FAIL_IF_NEW = 0x0000;
constexpr ULONG OPEN_ACTION_CREATE_IF_NEW = 0x0010;

// Open mode: access, sharing and flags. Sharing modes are accepted but not enforced: the file
// systems here have no share locks that other programs respect.
constexpr ULONG OPEN_ACCESS_READONLY = 0x0000;
constexpr ULONG OPEN_ACCESS_WRITEONLY = 0x0001;
constexpr ULONG OPEN_ACCESS_READWRITE = 0x0002;
constexpr ULONG OPEN_SHARE_DENYREADWRITE = 0x0010;
constexpr ULONG OPEN_SHARE_DENYWRITE = 0x0020;
constexpr ULONG OPEN_SHARE_DENYREAD = 0x0030;
constexpr ULONG OPEN_SHARE_DENYNONE = 0x0040;
constexpr ULONG OPEN_FLAGS_NOINHERIT = 0x0080;
constexpr ULONG OPEN_FLAGS_SEQUENTIAL = 0x0100;
constexpr ULONG OPEN_FLAGS_RANDOM = 0x0200;
constexpr ULONG OPEN_FLAGS_NO_CACHE = 0x1000;
constexpr ULONG OPEN_FLAGS_FAIL_ON_ERROR = 0x2000;
constexpr ULONG OPEN_FLAGS_WRITE_THROUGH = 0x4000;

// What DosOpen did.
constexpr ULONG FILE_EXISTED = 1;
constexpr ULONG FILE_CREATED = 2;
constexpr ULONG FILE_TRUNCATED = 3;

// Attributes of a file DosOpen creates. A read-only file is made without write permission.
constexpr ULONG FILE_NORMAL = 0x0000;
constexpr ULONG FILE_READONLY = 0x0001;
constexpr ULONG FILE_HIDDEN = 0x0002;
constexpr ULONG FILE_SYSTEM = 0x0004;
constexpr ULONG FILE_ARCHIVED = 0x0020;

// Where DosSetFilePtr counts from.
constexpr ULONG FILE_BEGIN = 0;
constexpr ULONG FILE_CURRENT = 1;
constexpr ULONG FILE_END = 2;

// Opening never waits: a FIFO without a peer opens at once for reading (or answers an error for
// writing), where the C library's open would wait for the peer for good.
APIRET DosOpen(PCSZ pszFileName, PHFILE phf, PULONG pulAction, ULONG cbFile, ULONG ulAttribute,
               ULONG fsOpenFlags, ULONG fsOpenMode, PEAOP2 peaop2);
// Reads up to cbRead bytes; fewer only at the end of the file.
APIRET DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual);
// Writes all cbWrite bytes or answers why not; *pcbActual tells how many were written, also on a
// failure such as ERROR_DISK_FULL.
APIRET DosWrite(HFILE hFile, const void* pBuffer, ULONG cbWrite, PULONG pcbActual);
APIRET DosSetFilePtr(HFILE hFile, LONG ib, ULONG method, PULONG ibActual);
// Closes the file. A replacement (DosOpenReplacement) not yet put in place is abandoned with it,
// and the file it was to replace is as it was.
APIRET DosClose(HFILE hFile);
// Writes what the system still holds of the file to the disk and waits until it is there.
APIRET DosResetBuffer(HFILE hFile);

// What a handle stands for (DosQueryHType): a file, a device (character or block) or a pipe
// (a FIFO or a socket). A device or a pipe may never end or may wait for a peer: a caller that
// wants a file's contents asks first.
constexpr ULONG HANDTYPE_FILE = 0x0000;
constexpr ULONG HANDTYPE_DEVICE = 0x0001;
constexpr ULONG HANDTYPE_PIPE = 0x0002;
// *pAttr is the device's attribute word; the devices here have none, so it is 0.
APIRET DosQueryHType(HFILE hFile, PULONG pType, PULONG pAttr);

// Information levels of DosQueryFileInfo and DosQueryPathInfo. FIL_STAMP is this system's own:
// the platform's FDATE and FTIME count in steps of two seconds, too coarse to notice another
// program rewriting a file right after the editor loaded it.
constexpr ULONG FIL_STAMP = 0x0100;
struct FILESTAMP {
    LONGLONG cbFile;       // size in bytes
    LONGLONG nsLastWrite;  // last write, in nanoseconds since 1970-01-01 00:00 UTC
};
// Answers the level's record for an open file; ERROR_BUFFER_OVERFLOW when cbInfoBuf is too small
// for it, ERROR_INVALID_LEVEL for a level not listed above.
APIRET DosQueryFileInfo(HFILE hf, ULONG ulInfoLevel, PVOID pInfo, ULONG cbInfoBuf);
// The same for a file named; a symbolic link answers for the file it leads to.
APIRET DosQueryPathInfo(PCSZ pszPathName, ULONG ulInfoLevel, PVOID pInfo, ULONG cbInfoBuf);

// Saving without ever losing what is on the disk. DosOpenReplacement opens the named file for
// writing as the kernel follows the name (symbolic links, and the kernel's rules on following
// them), and answers a handle to write the new content to. Where a new file in the file's folder
// can carry all the old one carries (owner, group, access control list, extended attributes),
// the content goes to that new file, which has no name until DosCommitReplacement flushes it,
// gives it the old file's permissions and puts it in the old file's place in one step. A file
// with more than one name, one whose attributes a new file cannot carry, one in a folder that
// takes no new file, and a character device are written in place instead: a regular file's old
// content is first copied to the user's cache folder, DosCommitReplacement cuts the file to the
// new content and flushes it, and the copy goes. DosOpenReplacement answers ERROR_ACCESS_DENIED
// for a file the caller may not write (never replacing it through the folder's permission), and
// refuses a folder and what is neither a regular file nor a character device.
APIRET DosOpenReplacement(PCSZ pszFileName, PHFILE phf);
APIRET DosCommitReplacement(HFILE hFile);
// After a failed write, before DosClose: gives the old content back. When that fails too, the
// error is answered and pszKeptIn receives the name of the copy that still holds the old content
// (empty when there is none, or when the name does not fit cbKeptIn bytes). DosClose of a
// replacement neither committed nor abandoned abandons it.
APIRET DosAbandonReplacement(HFILE hFile, PSZ pszKeptIn, ULONG cbKeptIn);

// ---- Threads -----------------------------------------------------------------------------------
using TID = ULONG;
using PTID = TID*;
// A thread's argument is pointer-sized, like a message parameter, so that a thread can be given
// the address of the object it works on.
using PFNTHREAD = void (*)(std::uintptr_t ulThreadArg);

constexpr ULONG CREATE_READY = 0;
constexpr ULONG STACK_SPARSE = 0;
constexpr ULONG STACK_COMMITTED = 2;

constexpr ULONG DCWW_WAIT = 0;
constexpr ULONG DCWW_NOWAIT = 1;

// Starts pfn(param) on a new thread. The stack size is a floor: code of this system runs on the
// thread (drawing, fonts, sanitizers) and needs more than the platform's programs asked for.
APIRET DosCreateThread(PTID ptid, PFNTHREAD pfn, std::uintptr_t param, ULONG flag, ULONG cbStack);
// Waits for the thread *ptid to end, or for any thread made by DosCreateThread when *ptid is 0
// (then *ptid names the one that ended), and releases what it leaves behind. With DCWW_NOWAIT a
// thread still running answers ERROR_THREAD_NOT_TERMINATED.
APIRET DosWaitThread(PTID ptid, ULONG option);
// Ends what is left of a thread. Threads here are never stopped from outside, which would leave
// locks held and objects half changed: a thread that has ended is released (NO_ERROR); one still
// running is left to run to its end, is released by itself then, and the call answers
// ERROR_BUSY. Either way the thread's identifier is no longer valid.
APIRET DosKillThread(TID tid);

// ---- Mutex semaphores --------------------------------------------------------------------------
using HMTX = LHANDLE;
using PHMTX = HMTX*;

constexpr ULONG DC_SEM_SHARED = 0x01;
constexpr ULONG SEM_INDEFINITE_WAIT = 0xFFFFFFFF;
constexpr ULONG SEM_IMMEDIATE_RETURN = 0;

// Only unnamed semaphores of this process: a name answers ERROR_INVALID_NAME, DC_SEM_SHARED
// ERROR_NOT_SUPPORTED.
APIRET DosCreateMutexSem(PCSZ pszName, PHMTX phmtx, ULONG flAttr, BOOL fState);
// Owns the semaphore, waiting at most ulTimeout milliseconds (ERROR_TIMEOUT). The owner may
// request it again; it is free once each request has been released.
APIRET DosRequestMutexSem(HMTX hmtx, ULONG ulTimeout);
// Only the owner may release (ERROR_NOT_OWNER otherwise).
APIRET DosReleaseMutexSem(HMTX hmtx);
// ERROR_SEM_BUSY while another thread owns it or waits for it. Its owner may close it.
APIRET DosCloseMutexSem(HMTX hmtx);

// ---- Sound -------------------------------------------------------------------------------------
// Plays a tone without waiting for it to end; silent where there is no sound device.
APIRET DosBeep(ULONG frequency, ULONG duration);

// ---- File names as a person reads them
// -----------------------------------------------------------
namespace pm {
// A file system name in the system's code page: a character the code page lacks, and each byte
// that is not UTF-8, shows as '?'. Only for reading, never for opening.
std::string shownFileName(std::string_view fileSystemName);
}  // namespace pm
