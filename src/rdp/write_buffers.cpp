/*
 * Each kept copy is a heap string whose address also serves as the userData key, so changes to the
 * map never move the bytes; one mutex guards the map for every connection's thread.
 */
#include "rdp/write_buffers.h"

namespace palumo::plugin {

WriteBuffers::Buffer WriteBuffers::Keep(const std::string& bytes) {
    auto buffer = std::make_unique<std::string>(bytes);
    const Buffer kept{&(*buffer)[0], buffer.get()};
    const std::lock_guard<std::mutex> lock(mutex_);
    buffers_.emplace(kept.userData, std::move(buffer));
    return kept;
}

void WriteBuffers::Release(void* userData) {
    const std::lock_guard<std::mutex> lock(mutex_);
    buffers_.erase(userData);
}

std::size_t WriteBuffers::Count() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return buffers_.size();
}

}  // namespace palumo::plugin
