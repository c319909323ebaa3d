#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace lumeso::dicom {

// What a step that talks to another system produced, or why it produced nothing, in words
// the user reads.
template <typename T>
class [[nodiscard]] Outcome {
public:
    Outcome(T value) : value_(std::move(value)) {}
    static Outcome failure(QString message) { return Outcome(std::move(message), 0); }

    explicit operator bool() const { return value_.has_value(); }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }
    const QString& error() const { return error_; }

private:
    Outcome(QString message, int) : error_(std::move(message)) {}
    std::optional<T> value_;
    QString error_;
};

struct Done {};

}  // namespace lumeso::dicom
