// The kernel's thread and mutex semaphore calls.
#include <memory>

#include "pm/dos/KernelObjectTable.h"
#include "pm/dos/KernelThreads.h"
#include "pm/dos/MutexSemaphore.h"
#include "pm/pmdos.h"

using pm::dos::KernelObjectTable;
using pm::dos::KernelThreads;
using pm::dos::MutexSemaphore;

namespace {

// The table is made on the first call, and the language lets only one thread run that
// initialisation.
KernelObjectTable<MutexSemaphore>& mutexSemaphores() {
    // Never destroyed: threads nobody waits for may still use it while the process exits.
    static auto* table =
        new KernelObjectTable<MutexSemaphore>(pm::base::HandleKind::MutexSemaphore);
    return *table;
}

}  // namespace

APIRET DosCreateThread(PTID ptid, PFNTHREAD pfn, std::uintptr_t param, ULONG flag, ULONG cbStack) {
    // Any flag bit besides STACK_COMMITTED refuses the call before a thread is made.
    if (!ptid || !pfn || (flag & ~STACK_COMMITTED) != 0) return ERROR_INVALID_PARAMETER;
    return KernelThreads::instance().create(*ptid, pfn, param, cbStack);
}

APIRET DosWaitThread(PTID ptid, ULONG option) {
    if (!ptid || (option != DCWW_WAIT && option != DCWW_NOWAIT)) return ERROR_INVALID_PARAMETER;
    return KernelThreads::instance().wait(*ptid, option == DCWW_WAIT);
}

APIRET DosKillThread(TID tid) {
    return KernelThreads::instance().kill(tid);
}

APIRET DosCreateMutexSem(PCSZ pszName, PHMTX phmtx, ULONG flAttr, BOOL fState) {
    if (!phmtx) return ERROR_INVALID_PARAMETER;
    if (pszName) return ERROR_INVALID_NAME;
    if (flAttr == DC_SEM_SHARED) return ERROR_NOT_SUPPORTED;
    if (flAttr != 0) return ERROR_INVALID_PARAMETER;
    // Only unnamed, unshared semaphores get this far. Any nonzero fState counts as true.
    const HMTX handle = mutexSemaphores().add(std::make_shared<MutexSemaphore>(fState != FALSE));
    // A zero handle means the table did not take the semaphore, and the caller's variable is then
    // left as it was.
    if (!handle) return ERROR_NOT_ENOUGH_MEMORY;
    *phmtx = handle;
    return NO_ERROR;
}

APIRET DosRequestMutexSem(HMTX hmtx, ULONG ulTimeout) {
    // The shared pointer keeps the semaphore alive for the whole request, even if another thread
    // closes the handle and the table drops its own reference meanwhile.
    const std::shared_ptr<MutexSemaphore> semaphore = mutexSemaphores().find(hmtx);
    return semaphore ? semaphore->request(ulTimeout) : ERROR_INVALID_HANDLE;
}

APIRET DosReleaseMutexSem(HMTX hmtx) {
    const std::shared_ptr<MutexSemaphore> semaphore = mutexSemaphores().find(hmtx);
    return semaphore ? semaphore->release() : ERROR_INVALID_HANDLE;
}

APIRET DosCloseMutexSem(HMTX hmtx) {
    const std::shared_ptr<MutexSemaphore> semaphore = mutexSemaphores().find(hmtx);
    if (!semaphore) return ERROR_INVALID_HANDLE;
    // The semaphore decides first whether it may close. The handle leaves the table only on
    // NO_ERROR, so after a refused close it can still be requested, released or closed again.
    const APIRET closed = semaphore->close();
    if (closed == NO_ERROR) mutexSemaphores().take(hmtx);
    return closed;
}
