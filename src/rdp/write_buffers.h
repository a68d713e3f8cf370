// The bytes of every write the client has accepted and not yet reported finished, for every
// connection of the process. The client reads a write's bytes until it reports the write complete
// or cancelled, and it may report that after the connection ended, even after a new one began: so
// the buffers belong to the process, and go when the client reports them or when the plug-in
// unloads. They never hold more than the client holds queued.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace palumo::plugin {

class WriteBuffers {
public:
    struct Buffer {
        char* bytes;
        // Names the buffer in the client's report of the write.
        void* userData;
    };

    // A copy of bytes that stays in place until it is released.
    Buffer Keep(const std::string& bytes);
    // The client let go of the write with userData; a userData that names no buffer is ignored.
    void Release(void* userData);
    // How many buffers are held.
    std::size_t Count() const;

private:
    mutable std::mutex mutex_;
    std::map<void*, std::unique_ptr<std::string>> buffers_;
};

}  // namespace palumo::plugin
