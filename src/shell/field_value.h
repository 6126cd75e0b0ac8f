#pragma once
// One field of a store record, and the null-safe reader over it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "seams/fault.h"
#include "seams/message_sink.h"

namespace vantor::shell {

// Field types by their engine codes.
enum class FieldType {
    Boolean = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Binary = 9,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
    Guid = 15,
};

// The type a store column declares, after SQLite's affinity rules, with BOOL and DATE
// recognised first.
FieldType fieldTypeFromDeclared(std::string_view declared);

struct NullValue {
    friend bool operator==(NullValue, NullValue) = default;
};
using Bytes = std::vector<unsigned char>;
// std::monostate is "no value" (empty), NullValue a stored null.
using FieldValue = std::variant<std::monostate, NullValue, bool, std::int64_t, double, std::string, Bytes>;

inline constexpr int kNoCurrentRecord = 3021;

struct Field {
    std::string name;
    FieldType type = FieldType::Text;
    FieldValue value;                // what the record holds
    std::optional<Failure> failure;  // set when reading the value failed
};

// The field's value, or a default by its type when the value is null. A failed read is shown
// as "number <-> description" unless it is "no current record"; the type's default follows.
FieldValue NullSafeFieldValue(const Field& field, MessageSink& messages);

// The text a value reads as; empty for no value.
std::string fieldText(const FieldValue& value);

}  // namespace vantor::shell
