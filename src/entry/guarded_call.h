// What a client's callback into the plug-in runs: its work, from which no exception may reach the
// client, which is not C++. Only lack of memory can end up there; the client is then told failed.
#pragma once

namespace palumo::plugin {

template <typename Result, typename Work>
Result Guarded(Result failed, Work work) {
    try {
        return work();
    } catch (...) {
        return failed;
    }
}

}  // namespace palumo::plugin
