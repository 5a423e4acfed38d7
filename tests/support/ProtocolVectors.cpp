#include "support/ProtocolVectors.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace orvane::support {

namespace {

using nlohmann::json;

// Hex digits to bytes, written here rather than taken from the codec under test.
std::string bytesOfHex(const std::string& hex)
{
    if (hex.size() % 2 != 0) {
        throw std::runtime_error("odd hex text: " + hex);
    }
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

// A member given either as ASCII text under name or as hex under name + "Hex".
std::string wireBytes(const json& object, const std::string& name)
{
    if (object.contains(name)) {
        return object.at(name).get<std::string>();
    }
    return bytesOfHex(object.at(name + "Hex").get<std::string>());
}

std::string textOr(const json& object, const char* name)
{
    return object.contains(name) ? object.at(name).get<std::string>() : std::string();
}

RequestVector requestOf(const json& item)
{
    RequestVector request;
    request.title = textOr(item, "title");
    request.family = item.at("family").get<std::string>();
    request.query = textOr(item, "query");
    request.action = textOr(item, "action");
    request.token = textOr(item, "token");
    for (const json& param : item.at("params")) {
        VectorParam p;
        if (param.value("tokenSlot", false)) {
            p.tokenSlot = true;
        } else {
            p.name = param.at("name").get<std::string>();
            p.valueGbk = bytesOfHex(param.at("valueGbkHex").get<std::string>());
            p.throughUtf8 = param.at("through").get<std::string>() == "utf8";
        }
        request.params.push_back(p);
    }
    request.requestLine = item.at("requestLine").get<std::string>();
    request.body = item.at("body").get<std::string>();
    request.plain = textOr(item, "plain");
    for (const json& pair : item.at("serverPairs")) {
        request.serverPairs.emplace_back(pair.at(0).get<std::string>(),
                                         bytesOfHex(pair.at(1).get<std::string>()));
    }
    return request;
}

ProtocolVectors load()
{
    const std::string path = std::string(ORVANE_TEST_DATA_DIR) + "/protocol-vectors.json";
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    const json root = json::parse(file);
    ProtocolVectors vectors;
    vectors.salt = root.at("salt").get<std::string>();
    vectors.accountPath = root.at("accountPath").get<std::string>();
    vectors.codePath = root.at("codePath").get<std::string>();
    for (const json& item : root.at("requestKeys")) {
        vectors.requestKeys.push_back({bytesOfHex(item.at("accountGbkHex").get<std::string>()),
                                       bytesOfHex(item.at("passwordGbkHex").get<std::string>()),
                                       item.at("key").get<std::string>()});
    }
    for (const json& item : root.at("requests")) {
        vectors.requests.push_back(requestOf(item));
    }
    for (const json& item : root.at("answers")) {
        AnswerVector answer{item.at("title").get<std::string>(), item.at("family").get<std::string>(),
                            wireBytes(item, "body"), bytesOfHex(item.at("textGbkHex").get<std::string>()),
                            std::nullopt};
        if (item.contains("serverText")) {
            answer.serverText = item.at("serverText").get<std::string>();
        }
        vectors.answers.push_back(std::move(answer));
    }
    for (const json& item : root.at("sandbox")) {
        vectors.sandbox.push_back({item.at("title").get<std::string>(), requestOf(item.at("request")),
                                   wireBytes(item, "answerBody")});
    }
    return vectors;
}

} // namespace

const ProtocolVectors& protocolVectors()
{
    static const ProtocolVectors vectors = [] {
        try {
            return load();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "protocol vectors: " << error.what();
            return ProtocolVectors{};
        }
    }();
    return vectors;
}

} // namespace orvane::support
