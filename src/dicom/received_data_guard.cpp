/*
 * Checks the bytes received on an association as they arrive, before DCMTK parses them.
 * ReceivedDataGuard splits the stream into PDUs: other PDUs are skipped within a size limit, while
 * P-DATA PDUs are opened into PDVs. The fragments of each PDV feed one DataSetScanner for the
 * command and one for the data set, until a fragment marked last. A scanner walks element headers
 * and skips their values. It keeps a stack of open sequences and items with their end positions,
 * bounded by a nesting limit. Total, per-message and per-PDU byte limits apply throughout. The
 * first refusal is kept and returned for all later bytes.
 */
#include "dicom/received_data_guard.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctag.h>

#include <algorithm>
#include <cstring>

namespace lumeso::dicom {

namespace {

// A length field holding this value means undefined length: a delimiter ends the element instead.
constexpr std::uint32_t kUndefined = 0xffffffffu;
// PDU type of P-DATA-TF, the only PDU whose body carries messages.
constexpr unsigned char kDataPdu = 0x04;

// Data set fields are little-endian; PDU and PDV headers use big32.
std::uint16_t little16(const unsigned char* bytes) { return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8); }
std::uint32_t little32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
           | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}
std::uint32_t big32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16
           | static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}

// Explicit VRs whose length takes four bytes after two reserved ones.
bool hasLongLength(const unsigned char* vr) {
    // In explicit VR these have a 12-byte header; every other VR has an 8-byte one.
    static const char* const kLong[] = {"OB", "OD", "OF", "OL", "OV", "OW", "SQ", "SV", "UC", "UN", "UR", "UT", "UV"};
    return std::any_of(std::begin(kLong), std::end(kLong), [vr](const char* name) {
        return vr[0] == static_cast<unsigned char>(name[0]) && vr[1] == static_cast<unsigned char>(name[1]);
    });
}

bool is(const unsigned char* vr, const char* name) {
    return vr[0] == static_cast<unsigned char>(name[0]) && vr[1] == static_cast<unsigned char>(name[1]);
}

// Takes bytes into a header buffer until it holds need bytes; returns how many it took.
template <std::size_t N>
std::size_t fill(std::array<unsigned char, N>& header, std::size_t& have, std::size_t need, const unsigned char* data,
                 std::size_t size) {
    // Only the missing bytes are copied, so a header split across calls is assembled over several
    // takes.
    const std::size_t taken = std::min(need - have, size);
    std::memcpy(header.data() + have, data, taken);
    have += taken;
    return taken;
}

}  // namespace

std::optional<LinkFailure> DataSetScanner::take(const unsigned char* data, std::size_t size) {
    while (size > 0) {
        if (skip_ > 0) {
            const std::uint64_t skipped = std::min<std::uint64_t>(skip_, size);
            skip_ -= skipped;
            position_ += skipped;
            data += skipped;
            size -= skipped;
            // Containers are checked only when the skipped value ends, not during the skip.
            if (skip_ == 0) {
                if (const auto refused = closeEnded())
                    return refused;
            }
            continue;
        }
        const std::size_t taken = fill(header_, headerHave_, headerNeed_, data, size);
        position_ += taken;
        data += taken;
        size -= taken;
        if (headerHave_ == headerNeed_) {
            if (const auto refused = headerComplete())
                return refused;
        }
    }
    return std::nullopt;
}

std::optional<LinkFailure> DataSetScanner::headerComplete() {
    const std::uint16_t group = little16(header_.data());
    const std::uint16_t element = little16(header_.data() + 2);
    std::uint32_t length = 0;
    if (group == 0xfffe) {
        length = little32(header_.data() + 4);
    } else if (explicitVr()) {
        // The first 8 bytes show a long VR, so the scanner waits for 4 more and reads the length
        // at offset 8.
        if (headerNeed_ == 8 && hasLongLength(header_.data() + 4)) {
            headerNeed_ = 12;
            return std::nullopt;
        }
        length = headerNeed_ == 12 ? little32(header_.data() + 8) : little16(header_.data() + 6);
    } else {
        length = little32(header_.data() + 4);
    }
    // The VR is copied before header_ is reused; it has meaning only in explicit VR.
    const unsigned char vr[2] = {header_[4], header_[5]};
    const bool explicitHere = explicitVr();
    headerHave_ = 0;
    headerNeed_ = 8;

    // An element of defined length must fit in its container. If the container ends at 100, a
    // header ending at 92 with length 10 would reach 102, so it is refused.
    if (!open_.empty() && open_.back().end != kUndefined && length != kUndefined
        && position_ + length > open_.back().end)
        return LinkFailure::AnswerMalformed;
    if (group == 0xfffe) {
        if (element == 0xe000) {
            // Inside encapsulated pixel data, items are opaque fragments: their bytes are skipped,
            // so each needs a defined length.
            if (!open_.empty() && open_.back().rawItems) {
                if (length == kUndefined)
                    return LinkFailure::AnswerMalformed;
                skip_ = length;
                return skip_ == 0 ? closeEnded() : std::nullopt;
            }
            return push(length, explicitHere, false);
        }
        // Item and sequence delimiters each close the innermost container of undefined length, and
        // they must carry length 0.
        if (element == 0xe00d || element == 0xe0dd) {
            if (open_.empty() || open_.back().end != kUndefined || length != 0)
                return LinkFailure::AnswerMalformed;
            open_.pop_back();
            return closeEnded();
        }
        return LinkFailure::AnswerMalformed;
    }
    if (explicitHere) {
        if (is(vr, "SQ"))
            return push(length, true, false);
        // Undefined length: an unknown sequence, encoded implicitly inside, or pixel data
        // fragments.
        if (length == kUndefined && is(vr, "UN"))
            return push(length, false, false);
        if (length == kUndefined && (is(vr, "OB") || is(vr, "OW")))
            return push(length, true, true);
    } else if (length == kUndefined || DcmTag(group, element).getEVR() == EVR_SQ) {
        return push(length, false, false);
    }
    // Any other undefined length cannot be skipped.
    if (length == kUndefined)
        return LinkFailure::AnswerMalformed;
    skip_ = length;
    return skip_ == 0 ? closeEnded() : std::nullopt;
}

std::optional<LinkFailure> DataSetScanner::push(std::uint64_t length, bool explicitVr, bool rawItems) {
    // The nesting limit bounds the stack, so deeply nested answers are refused.
    if (open_.size() >= nestingLimit_)
        return LinkFailure::AnswerMalformed;
    // end is an absolute stream position: a 20-byte sequence whose header ends at 100 ends at 120.
    open_.push_back({length == kUndefined ? kUndefined : position_ + length, explicitVr, rawItems});
    return closeEnded();
}

std::optional<LinkFailure> DataSetScanner::closeEnded() {
    // One value can end several containers at once, such as the last element of the last item of a
    // sequence; all of them are popped. Passing an end is refused.
    while (!open_.empty() && open_.back().end != kUndefined && position_ >= open_.back().end) {
        if (position_ > open_.back().end)
            return LinkFailure::AnswerMalformed;
        open_.pop_back();
    }
    return std::nullopt;
}

std::optional<LinkFailure> DataSetScanner::finish() {
    // A message must end with nothing open, no partial header and no value left to skip.
    if (!open_.empty() || headerHave_ != 0 || skip_ != 0)
        return LinkFailure::AnswerMalformed;
    position_ = 0;
    return std::nullopt;
}

std::optional<LinkFailure> ReceivedDataGuard::take(const unsigned char* data, std::size_t size) {
    // Once refused, no more bytes are examined and the same failure is returned.
    if (!refused_)
        refused_ = takeChecked(data, size);
    return refused_;
}

std::optional<LinkFailure> ReceivedDataGuard::takeChecked(const unsigned char* data, std::size_t size) {
    // Bytes are counted before they are parsed, so an oversized stream is refused even in the
    // middle of a PDU.
    total_ += size;
    if (total_ > limits_.totalBytes)
        return LinkFailure::AnswerTooLarge;
    while (size > 0) {
        switch (stage_) {
        case Stage::PduHeader: {
            const std::size_t taken = fill(header_, headerHave_, header_.size(), data, size);
            data += taken;
            size -= taken;
            if (headerHave_ == header_.size()) {
                if (const auto refused = pduHeaderComplete())
                    return refused;
            }
            break;
        }
        case Stage::OtherPduBody: {
            const std::uint64_t skipped = std::min<std::uint64_t>(pduLeft_, size);
            pduLeft_ -= skipped;
            data += skipped;
            size -= skipped;
            if (pduLeft_ == 0)
                stage_ = Stage::PduHeader;
            break;
        }
        case Stage::PdvHeader: {
            const std::size_t taken = fill(header_, headerHave_, header_.size(), data, size);
            data += taken;
            size -= taken;
            // PDV header bytes count against the PDU body.
            pduLeft_ -= taken;
            if (headerHave_ == header_.size()) {
                if (const auto refused = pdvHeaderComplete())
                    return refused;
            } else if (pduLeft_ == 0) {
                return LinkFailure::AnswerMalformed;
            }
            break;
        }
        case Stage::PdvData: {
            const std::size_t taken = static_cast<std::size_t>(std::min<std::uint64_t>(pdvLeft_, size));
            // A command and its data set are scanned separately, each with its own byte count and
            // limit.
            std::optional<DataSetScanner>& scanner = pdvCommand_ ? command_ : dataSet_;
            std::uint64_t& bytes = pdvCommand_ ? commandBytes_ : dataSetBytes_;
            bytes += taken;
            if (bytes > limits_.messageBytes)
                return LinkFailure::AnswerTooLarge;
            if (const auto refused = scanner->take(data, taken))
                return refused;
            data += taken;
            size -= taken;
            pdvLeft_ -= taken;
            // The scanner sees only value bytes; the PDU and PDV headers between fragments are
            // kept from it.
            pduLeft_ -= taken;
            if (pdvLeft_ == 0) {
                if (pdvLast_) {
                    if (const auto refused = scanner->finish())
                        return refused;
                    scanner.reset();
                    bytes = 0;
                }
                stage_ = pduLeft_ > 0 ? Stage::PdvHeader : Stage::PduHeader;
            }
            break;
        }
        }
    }
    return std::nullopt;
}

std::optional<LinkFailure> ReceivedDataGuard::pduHeaderComplete() {
    headerHave_ = 0;
    const unsigned char type = header_[0];
    pduLeft_ = big32(header_.data() + 2);
    if (type == kDataPdu) {
        if (pduLeft_ > limits_.dataPduBytes)
            return LinkFailure::AnswerTooLarge;
        if (pduLeft_ < 6)
            return LinkFailure::AnswerMalformed;
        stage_ = Stage::PdvHeader;
        return std::nullopt;
    }
    if (pduLeft_ > limits_.otherPduBytes)
        return LinkFailure::AnswerTooLarge;
    // A PDU with an empty body goes straight back to reading the next header.
    stage_ = pduLeft_ > 0 ? Stage::OtherPduBody : Stage::PduHeader;
    return std::nullopt;
}

std::optional<LinkFailure> ReceivedDataGuard::pdvHeaderComplete() {
    headerHave_ = 0;
    const std::uint32_t length = big32(header_.data());
    // The PDV length includes the context and control bytes. In a PDU with 94 bytes left, a length
    // of 94 leaves 92 value bytes and 2 spare, and 2 bytes are too few for another PDV header.
    if (length < 2 || length - 2 > pduLeft_)
        return LinkFailure::AnswerMalformed;
    const unsigned char context = header_[4];
    const unsigned char control = header_[5];
    pdvLeft_ = length - 2;
    // Bit 0 marks a command fragment and bit 1 the last fragment of its message.
    pdvCommand_ = (control & 0x01) != 0;
    pdvLast_ = (control & 0x02) != 0;
    std::optional<DataSetScanner>& scanner = pdvCommand_ ? command_ : dataSet_;
    // A scanner is made at the first fragment of a message. Commands are always scanned as
    // implicit VR; data sets follow the context's syntax, and an unknown context is scanned as
    // implicit.
    if (!scanner) {
        // Commands are always implicit VR.
        const auto syntax = explicitVr_.find(context);
        const bool explicitVr = !pdvCommand_ && syntax != explicitVr_.end() && syntax->second;
        scanner.emplace(explicitVr, limits_.nesting);
    }
    // A fragment with no value bytes can still end its message.
    if (pdvLeft_ == 0) {
        if (pdvLast_) {
            if (const auto refused = scanner->finish())
                return refused;
            scanner.reset();
        }
        stage_ = pduLeft_ > 0 ? Stage::PdvHeader : Stage::PduHeader;
        return std::nullopt;
    }
    stage_ = Stage::PdvData;
    return std::nullopt;
}

}  // namespace lumeso::dicom
