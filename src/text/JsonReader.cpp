#include "text/JsonReader.h"

#include "text/Text.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace orvane {

namespace {

using Json = nlohmann::json;

// A number is kept as the text it was written with, stored as a binary value (which parsing
// never makes otherwise): nlohmann would turn a long integer into a double and lose digits.
Json numberValue(std::string text)
{
    return Json::binary(std::vector<std::uint8_t>(text.begin(), text.end()));
}

class Builder final : public nlohmann::json_sax<Json> {
public:
    Json root;

    bool null() override { return put(Json(nullptr)); }
    bool boolean(bool value) override { return put(Json(value)); }
    bool number_integer(number_integer_t value) override { return put(numberValue(std::to_string(value))); }
    bool number_unsigned(number_unsigned_t value) override { return put(numberValue(std::to_string(value))); }
    // Also reached by integers too long for 64 bits: raw is the text as written.
    bool number_float(number_float_t, const string_t& raw) override { return put(numberValue(raw)); }
    bool string(string_t& value) override { return put(Json(value)); }
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override { return open(Json::object()); }
    bool key(string_t& name) override
    {
        key_ = name;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        return false;
    }

private:
    // Places the value in the innermost open container, or as the root; returns where it went.
    Json* place(Json value)
    {
        if (stack_.empty()) {
            root = std::move(value);
            return &root;
        }
        Json& container = *stack_.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        Json& member = container[key_];
        member = std::move(value);
        return &member;
    }
    bool put(Json value)
    {
        place(std::move(value));
        return true;
    }
    bool open(Json container)
    {
        stack_.push_back(place(std::move(container)));
        return true;
    }
    bool close()
    {
        stack_.pop_back();
        return true;
    }

    std::vector<Json*> stack_;
    std::string key_;
};

} // namespace

struct JsonReader::Document {
    Json root;
};

JsonReader::JsonReader() = default;
JsonReader::~JsonReader() = default;
JsonReader::JsonReader(const JsonReader&) = default;
JsonReader& JsonReader::operator=(const JsonReader&) = default;

bool JsonReader::parse(std::string_view textGbk)
{
    document_.reset();
    Builder builder;
    // The answers arrive converted to GBK; the parser reads UTF-8.
    const std::string utf8 = gbkToUtf8(textGbk);
    if (!Json::sax_parse(utf8, &builder) || builder.root.is_null()) {
        return false;
    }
    auto document = std::make_shared<Document>();
    document->root = std::move(builder.root);
    document_ = std::move(document);
    return true;
}

bool JsonReader::parsed() const
{
    return document_ != nullptr;
}

namespace {

const Json* find(const Json& root, std::string_view path)
{
    const Json* value = &root;
    for (const std::string& name : splitText(path, ".")) {
        if (value->is_object()) {
            const auto member = value->find(name);
            if (member == value->end()) {
                return nullptr;
            }
            value = &*member;
        } else if (value->is_array() && !name.empty() &&
                   name.find_first_not_of("0123456789") == std::string::npos && name.size() < 10) {
            const std::size_t index = std::stoul(name);
            if (index >= value->size()) {
                return nullptr;
            }
            value = &(*value)[index];
        } else {
            return nullptr;
        }
    }
    return value;
}

} // namespace

std::string JsonReader::text(std::string_view path) const
{
    const Json* value = document_ ? find(document_->root, path) : nullptr;
    if (value == nullptr) {
        return {};
    }
    if (value->is_string()) {
        return utf8ToGbk(value->get_ref<const std::string&>());
    }
    if (value->is_binary()) {
        const auto& bytes = value->get_binary();
        return std::string(bytes.begin(), bytes.end());
    }
    if (value->is_boolean()) {
        return value->get<bool>() ? "true" : "false";
    }
    return {};
}

bool JsonReader::has(std::string_view path) const
{
    return document_ != nullptr && find(document_->root, path) != nullptr;
}

} // namespace orvane
