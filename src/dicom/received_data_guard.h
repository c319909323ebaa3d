#pragma once

#include "dicom/link_failure.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// Checks what a DICOM server sends before the toolkit parses it: a peer can send data sets
// nested so deeply that parsing them exhausts the stack, or PDUs and messages so large that
// keeping them exhausts memory. The guard reads the PDU stream as it arrives (any split into
// chunks), follows every data set's sequences and items, and refuses the stream once a
// limit is passed or the encoding cannot be followed.
namespace lumeso::dicom {

struct ReceiveLimits {
    std::uint64_t totalBytes = 16u << 20;     // everything one association receives
    std::uint64_t messageBytes = 1u << 20;    // one command or data set
    std::uint32_t dataPduBytes = 1u << 20;    // one P-DATA-TF PDU
    std::uint32_t otherPduBytes = 64u << 10;  // association, release and abort PDUs
    std::size_t nesting = 32;                 // sequences and items open at once
};

// Follows one little endian data set (explicit or implicit VR) through its elements.
class DataSetScanner {
public:
    explicit DataSetScanner(bool explicitVr, std::size_t nestingLimit)
        : explicitVr_(explicitVr), nestingLimit_(nestingLimit) {}

    std::optional<LinkFailure> take(const unsigned char* data, std::size_t size);
    // The data set ends here: refused when an element or container is still open.
    std::optional<LinkFailure> finish();

private:
    // An open sequence or item.
    struct Container {
        std::uint64_t end;  // offset after its last byte, or kUndefined
        bool explicitVr;    // how its content is encoded
        bool rawItems;      // a pixel data sequence: its items hold bytes, not elements
    };
    bool explicitVr() const { return open_.empty() ? explicitVr_ : open_.back().explicitVr; }
    std::optional<LinkFailure> headerComplete();
    std::optional<LinkFailure> push(std::uint64_t length, bool explicitVr, bool rawItems);
    std::optional<LinkFailure> closeEnded();

    bool explicitVr_;
    std::size_t nestingLimit_;
    std::uint64_t position_ = 0;
    std::vector<Container> open_;
    std::array<unsigned char, 12> header_{};
    std::size_t headerHave_ = 0;
    std::size_t headerNeed_ = 8;
    std::uint64_t skip_ = 0;
};

class ReceivedDataGuard {
public:
    explicit ReceivedDataGuard(ReceiveLimits limits = {}) : limits_(limits) {}

    // The transfer syntax accepted for a presentation context: data sets on it are read
    // with explicit VR when true. Contexts not named are read as implicit VR.
    void setExplicitVr(unsigned char contextId, bool explicitVr) { explicitVr_[contextId] = explicitVr; }

    // Nothing when the bytes may be passed on, else why the stream is refused; once
    // refused, it stays refused.
    std::optional<LinkFailure> take(const unsigned char* data, std::size_t size);

private:
    enum class Stage { PduHeader, OtherPduBody, PdvHeader, PdvData };
    std::optional<LinkFailure> takeChecked(const unsigned char* data, std::size_t size);
    std::optional<LinkFailure> pduHeaderComplete();
    std::optional<LinkFailure> pdvHeaderComplete();

    ReceiveLimits limits_;
    std::map<unsigned char, bool> explicitVr_;
    std::optional<LinkFailure> refused_;
    std::uint64_t total_ = 0;
    Stage stage_ = Stage::PduHeader;
    std::array<unsigned char, 6> header_{};
    std::size_t headerHave_ = 0;
    std::uint64_t pduLeft_ = 0;
    std::uint64_t pdvLeft_ = 0;
    bool pdvCommand_ = false;
    bool pdvLast_ = false;
    std::optional<DataSetScanner> command_;
    std::optional<DataSetScanner> dataSet_;
    std::uint64_t commandBytes_ = 0;
    std::uint64_t dataSetBytes_ = 0;
};

}  // namespace lumeso::dicom
