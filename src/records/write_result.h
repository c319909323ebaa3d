#pragma once

#include "records/texts.h"

#include <QString>

#include <optional>
#include <utility>

namespace lumeso::records {

enum class WriteError {
    None,
    ReadOnly,    // the store was opened read-only: nothing was tried
    Failed,      // a statement failed or the row is missing; the file is unchanged
    NotAllowed,  // a delete the server's rights do not grant this user: nothing was tried
    // The connection to the server was lost (or ran out of its bound) before the write was
    // committed: the archive is as before, and only a new connection goes on.
    ConnectionLost,
};

// The words a window shows for a write that did not happen (empty for None).
inline QString writeErrorMessage(WriteError error) {
    switch (error) {
    case WriteError::None:
        break;
    case WriteError::ReadOnly:
        return texts::kReadOnly;
    case WriteError::Failed:
        return texts::kWriteFailed;
    case WriteError::NotAllowed:
        return texts::kNoDeleteRights;
    case WriteError::ConnectionLost:
        return texts::kWriteCutOff;
    }
    return {};
}

// A write that failed, with the engine's own words for a statement it refused (empty when
// there are none, or the failure says enough: read-only, not allowed, connection lost).
struct WriteFailure {
    WriteError error = WriteError::Failed;
    QString engineReason;
};

// The words for the failure, the engine's own after the program's.
inline QString writeFailureMessage(const WriteFailure& failure) {
    const QString words = writeErrorMessage(failure.error);
    return failure.engineReason.isEmpty() ? words : words + texts::engineReason(failure.engineReason);
}

// The value a write of the exam store produced, or why it produced none. Reads like the
// std::optional it replaces, so `if (const auto index = store.archive(exam))` keeps working.
template <typename T>
class [[nodiscard]] WriteResult {
public:
    WriteResult(T value) : value_(std::move(value)) {}
    WriteResult(WriteError error) : error_(error) {}
    WriteResult(WriteFailure failure) : error_(failure.error), engineReason_(std::move(failure.engineReason)) {}

    explicit operator bool() const { return value_.has_value(); }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }
    operator std::optional<T>() const { return value_; }
    const std::optional<T>& value() const { return value_; }
    WriteError error() const { return error_; }
    WriteFailure failure() const { return {error_, engineReason_}; }

    friend bool operator==(const WriteResult& result, const T& value) { return result.value_ == value; }

private:
    std::optional<T> value_;
    WriteError error_ = WriteError::None;
    QString engineReason_;
};

}  // namespace lumeso::records
