/*
 * Parses JSON text into an immutable tree and hands out light nodes that point into it. Each node
 * taken from a document carries a shared pointer to it along with the raw address of its value, so
 * the tree lives as long as any such node does. The addresses stay good because nothing changes
 * the tree after Parse. A node without a value acts as null. The two integer parsers at the end
 * work on plain text and are independent of the tree.
 */
#include "engine/JsonDocument.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

using OJson = nlohmann::ordered_json;

// The ordered variant keeps object members in the order of the text, which gives Member's index
// its meaning.
struct JsonDocument::Impl {
    OJson root;
};

namespace {

// The pointer must not be null and must come from an OJson in the tree; callers check value_
// first.
const OJson& At(const void* v) { return *static_cast<const OJson*>(v); }

// Thrown from inside the parser callback to stop it, and caught in Parse, where its message
// becomes the error text.
struct TooDeep : std::runtime_error {
    TooDeep() : std::runtime_error("nested deeper than " + std::to_string(JsonDocument::kMaxDepth) + " levels") {}
};

std::string_view Trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

JsonDocument::JsonDocument() : impl_(std::make_unique<Impl>()) {}
JsonDocument::~JsonDocument() = default;

// Returns null on failure and puts the reason in *error if given; on success *error is left
// untouched.
std::shared_ptr<const JsonDocument> JsonDocument::Parse(std::string_view text, std::string* error) {
    std::shared_ptr<JsonDocument> doc(new JsonDocument());
    try {
        // The callback sees every array and object as it opens, with the number of containers around it: a
        // document nested past the limit stops there, long before anything recursive (printing, destruction)
        // could meet it.
        OJson::parser_callback_t guard = [](int depth, OJson::parse_event_t event, OJson&) {
            const bool opens = event == OJson::parse_event_t::array_start || event == OJson::parse_event_t::object_start;
            // depth counts the containers already open, so exactly kMaxDepth levels pass. With a
            // limit of 2, "[[1]]" opens at depths 0 and 1 and is accepted, while a third bracket
            // arrives at depth 2 and throws.
            if (opens && depth >= kMaxDepth) throw TooDeep();
            // True keeps the value; false would make the parser discard it.
            return true;
        };
        doc->impl_->root = OJson::parse(text.begin(), text.end(), guard);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    return doc;
}

// shared_from_this needs a document owned by a shared_ptr, as Parse creates it.
JsonNode JsonDocument::Root() const { return JsonNode(shared_from_this(), &impl_->root); }

bool JsonNode::IsNull() const { return !value_ || At(value_).is_null(); }
bool JsonNode::IsArray() const { return value_ && At(value_).is_array(); }
bool JsonNode::IsObject() const { return value_ && At(value_).is_object(); }
bool JsonNode::IsString() const { return value_ && At(value_).is_string(); }
bool JsonNode::IsNumber() const { return value_ && At(value_).is_number(); }

std::size_t JsonNode::Count() const {
    if (!value_) return 0;
    const OJson& j = At(value_);
    // The library gives a plain number or string a size of 1, so only containers may report
    // theirs.
    return j.is_array() || j.is_object() ? j.size() : 0;
}

// Works for arrays and objects alike. For other values Count() is 0, so every index throws.
JsonNode JsonNode::Member(std::size_t index) const {
    if (index >= Count())
        throw std::out_of_range("member " + std::to_string(index) + " of a value with " + std::to_string(Count()) +
                                " members");
    const OJson& j = At(value_);
    if (j.is_array()) return JsonNode(doc_, &j[index]);
    // Objects have no access by position, so the iterator is moved forward from the first member.
    auto it = j.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(index));
    return JsonNode(doc_, &it.value());
}

// Compares names byte for byte in document order and returns the first match; a value that is not
// an object has none.
std::optional<JsonNode> JsonNode::Find(std::string_view name) const {
    if (!IsObject()) return std::nullopt;
    const OJson& j = At(value_);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() == name) return JsonNode(doc_, &it.value());
    return std::nullopt;
}

std::string JsonNode::Text() const {
    if (!value_) return "null";
    // Invalid UTF-8 inside strings is replaced rather than thrown: the text goes to logs and screens.
    return At(value_).dump(-1, ' ', false, OJson::error_handler_t::replace);
}

// A string comes back without quotes or escapes, where Text() would keep them; other values are
// printed as JSON.
std::string JsonNode::TextValue() const {
    if (!value_) return "null";
    const OJson& j = At(value_);
    if (j.is_string()) return j.get<std::string>();
    return Text();
}

std::optional<std::int64_t> JsonNode::AsInt64() const {
    if (!value_) return std::nullopt;
    const OJson& j = At(value_);
    // The parser stores non-negative integers as unsigned and negative ones as signed, and
    // is_number_integer is true for both. So -5 leaves here and 5 goes through the range check
    // below. 9223372036854775808 is one too large and gives nothing, as does 1.0, which is a
    // floating-point value.
    if (j.is_number_integer() && !j.is_number_unsigned()) return j.get<std::int64_t>();
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return static_cast<std::int64_t>(u);
    }
    return std::nullopt;
}

// Accepts integers too; those beyond 2^53 may be rounded.
std::optional<double> JsonNode::AsDouble() const {
    if (!IsNumber()) return std::nullopt;
    return At(value_).get<double>();
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars takes a minus but no plus, so the plus is removed by hand. Without this test
        // "+-5" would then be read as -5.
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used: "12a" stops at the letter and fails, as does a number too large
    // for 64 bits.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// Parses at full width first, so 2147483648 is read correctly and then refused, not wrapped to a
// negative number.
std::optional<std::int32_t> ParseInt32(std::string_view text) {
    auto v = ParseInt64(text);
    if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

}  // namespace engine
