#include "pm/core/Delivery.h"

#include "pm/core/MessageQueue.h"
#include "pm/core/ThreadContext.h"
#include "pm/core/WindowStates.h"
#include "pm/core/WindowTable.h"

namespace pm::core {

namespace {

// Deep enough for any honest chain of sends, shallow enough to stop a runaway recursion before
// the stack does.
constexpr int kMaxSendDepth = 400;

class SendDepthGuard {
  public:
    SendDepthGuard() { ++currentThread().sendDepth; }
    ~SendDepthGuard() { --currentThread().sendDepth; }
    bool tooDeep() const { return currentThread().sendDepth > kMaxSendDepth; }
};

// One window procedure running on this thread: it is one level deeper, and its own code is not
// default processing until it calls it.
class ProcedureFrame {
  public:
    ProcedureFrame() : outerInDefault_(currentThread().inDefaultProcedure) {
        ++currentThread().deliveryDepth;
        currentThread().inDefaultProcedure = false;
    }
    ~ProcedureFrame() {
        --currentThread().deliveryDepth;
        currentThread().inDefaultProcedure = outerInDefault_;
    }

  private:
    bool outerInDefault_;
};

MRESULT waitFor(const std::shared_ptr<CrossThreadCall>& call, MessageQueue& target) {
    // The waiter holds its own share of the queue: the sender may see the call done, return and
    // destroy its queue while the other thread is still waking it.
    std::shared_ptr<MessageQueue> own = currentThread().queue;
    if (own) {
        call->setWaiter([own] { own->wake(); });
        target.send(call);
        while (!call->isDone()) {
            own->serveSent();
            if (!call->isDone()) own->wait(std::nullopt);
        }
        return call->result();
    }
    // A thread without a queue cannot be sent to, so it only has to wait.
    std::mutex m;
    std::condition_variable cv;
    bool woken = false;
    call->setWaiter([&] {
        std::lock_guard lock(m);
        woken = true;
        cv.notify_all();
    });
    target.send(call);
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return woken; });
    return call->result();
}

}  // namespace

MRESULT callWindowProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, Delivery how,
                            bool sentByDefaultProcedure) {
    WindowRecord* record = WindowTable::instance().find(hwnd);
    if (!record || !record->procedure) return nullptr;
    PFNWP procedure = record->procedure;
    WindowStates::Pin pin(*record);
    ProcedureFrame frame;
    DeliveredMessage message{
        hwnd, msg, mp1, mp2, how, currentThread().deliveryDepth, sentByDefaultProcedure};
    notifyObservers([&](Observer& o) { o.delivering(message); });
    MRESULT result = procedure(hwnd, msg, mp1, mp2);
    notifyObservers([&](Observer& o) { o.delivered(message, result); });
    return result;
}

bool runOnOwner(HWND hwnd, const std::function<MRESULT()>& work, MRESULT& result) {
    std::shared_ptr<MessageQueue> owner;
    if (!WindowTable::instance().ownerOf(hwnd, owner)) return false;
    if (!owner || owner->thread() == std::this_thread::get_id()) {
        result = work();
        return true;
    }
    auto call = std::make_shared<CrossThreadCall>(work);
    result = waitFor(call, *owner);
    return true;
}

MRESULT sendMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    SendDepthGuard depth;
    if (depth.tooDeep()) return fail<MRESULT>(PMERR_PARAMETER_OUT_OF_RANGE);
    MRESULT result = nullptr;
    bool byDefault = currentThread().inDefaultProcedure;
    bool alive = runOnOwner(
        hwnd, [=] { return callWindowProcedure(hwnd, msg, mp1, mp2, Delivery::Sent, byDefault); },
        result);
    if (!alive) return fail<MRESULT>(PMERR_INVALID_HWND);
    return result;
}

}  // namespace pm::core
