// A read-only JSON document for answers from outside (the score server): members by position, whether the
// value is an array or an object, because the object's members keep the order they arrived in.
//
// Parsing is bounded (nesting depth, and the caller's size limit on the text), so hostile input is an error
// and never a crash. Member access past the end throws std::out_of_range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class JsonDocument;

// A view of one value inside a document; it keeps the document alive.
class JsonNode {
public:
    JsonNode() = default;

    bool IsNull() const;
    bool IsArray() const;
    bool IsObject() const;
    bool IsString() const;
    bool IsNumber() const;

    // The members of an array or an object; 0 for anything else.
    std::size_t Count() const;
    // The member at `index`, by position. Throws std::out_of_range past the end or on a plain value.
    JsonNode Member(std::size_t index) const;

    // An object's member by name (the first of that name); none when absent or not an object.
    std::optional<JsonNode> Find(std::string_view name) const;

    // The value's compact JSON text: a string with its quotes, an object with its braces.
    std::string Text() const;
    // The value as text: a string's content, a number's or a boolean's JSON text, "null" for null, the JSON
    // text of an array or an object.
    std::string TextValue() const;
    // A whole number that fits, else none (a fraction, a text, a number out of range).
    std::optional<std::int64_t> AsInt64() const;
    // Any number; none for anything else.
    std::optional<double> AsDouble() const;

private:
    friend class JsonDocument;
    JsonNode(std::shared_ptr<const JsonDocument> doc, const void* value) : doc_(std::move(doc)), value_(value) {}
    std::shared_ptr<const JsonDocument> doc_;
    const void* value_ = nullptr;  // a const nlohmann::ordered_json*
};

class JsonDocument : public std::enable_shared_from_this<JsonDocument> {
public:
    // Arrays and objects nested deeper than this are refused.
    static constexpr int kMaxDepth = 64;

    // Parses `text`; on failure returns null and, when `error` is given, says why.
    static std::shared_ptr<const JsonDocument> Parse(std::string_view text, std::string* error = nullptr);

    JsonNode Root() const;
    ~JsonDocument();

private:
    JsonDocument();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Whole decimal text (optional leading '-') that fits the type; none otherwise.
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<std::int32_t> ParseInt32(std::string_view text);

}  // namespace engine
