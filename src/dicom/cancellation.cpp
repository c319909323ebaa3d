#include "dicom/cancellation.h"

#include <sys/socket.h>

namespace lumeso::dicom {

void Cancellation::cancel() {
    const std::lock_guard lock(mutex_);
    cancelled_ = true;
    // The socket stays open until its owner detaches it, so the number cannot have been
    // reused for another file meanwhile.
    for (const int socket : sockets_)
        ::shutdown(socket, SHUT_RDWR);
}

bool Cancellation::cancelled() const {
    const std::lock_guard lock(mutex_);
    return cancelled_;
}

bool Cancellation::attach(int socket) {
    const std::lock_guard lock(mutex_);
    if (cancelled_)
        return false;
    sockets_.insert(socket);
    return true;
}

void Cancellation::detach(int socket) {
    const std::lock_guard lock(mutex_);
    sockets_.erase(socket);
}

}  // namespace lumeso::dicom
