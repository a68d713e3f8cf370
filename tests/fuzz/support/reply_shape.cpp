/*
 * Tells whether a reply is a bare status, or a status followed by '|' and a value.
 */
#include "reply_shape.h"

namespace {

bool IsStatus(const std::string& reply, const std::string& status) {
    // Example: "OKAY" starts with "OK", but its third byte 'A' is not '|', so it fails.
    return reply.compare(0, status.size(), status) == 0 &&
           (reply.size() == status.size() || reply[status.size()] == '|');
}

}  // namespace

bool IsReplyText(const std::string& reply) {
    return IsStatus(reply, "OK") || IsStatus(reply, "ERROR");
}
