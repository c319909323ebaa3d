#pragma once

#include <mutex>
#include <set>

// Stops DICOM calls from another thread: cancel() shuts every connection that uses this
// cancellation at once, so the calls return within moments, and later calls given it fail
// before they connect. A window cancels its calls when it closes.
namespace lumeso::dicom {

class Cancellation {
public:
    void cancel();
    bool cancelled() const;

    // A connection's socket while it is open; false when cancelled already.
    bool attach(int socket);
    void detach(int socket);

private:
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    std::set<int> sockets_;
};

}  // namespace lumeso::dicom
