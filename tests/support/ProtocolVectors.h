#pragma once
// The known answers of tests/data/protocol-vectors.json: requests of each family as bytes on the
// wire, the pairs a server decodes from them, request keys, and answers with their decoded GBK
// texts. A script of its own writes them (tests/data/README.md), so the client's and the
// sandbox's tests can check the codec against bytes that it did not make itself.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvane::support {

struct VectorParam {
    std::string name;
    std::string valueGbk;     // the value as the wrapper hands it over
    bool throughUtf8 = false; // sent as the escapes of its UTF-8 bytes
    bool tokenSlot = false;   // where an action request carries its token
};

struct RequestVector {
    std::string title;
    std::string family; // "form", "formGet" (form on the session transport as GET), "action", "sealed"
    std::string query;  // form: "?t=money"
    std::string action; // action: "getPhone"
    std::string token;  // action
    std::vector<VectorParam> params;
    std::string requestLine; // "POST /api/?t=money HTTP/1.1"
    std::string body;
    std::string plain; // sealed: the form text before sealing
    // What a server reads: the query's pairs, then the body's (sealed: the unsealed body's).
    std::vector<std::pair<std::string, std::string>> serverPairs;
};

struct AnswerVector {
    std::string title;
    std::string family; // "form", "action", "sealed", "referral", "apiAccount"
    std::string body;   // the bytes on the wire
    std::string textGbk;
    // The UTF-8 answer text whose encoding as a server writes it is exactly body, where there is one.
    std::optional<std::string> serverText;
};

struct RequestKeyVector {
    std::string accountGbk;
    std::string passwordGbk;
    std::string key;
};

// A request to a freshly seeded sandbox and the answer its world gives.
struct SandboxVector {
    std::string title;
    RequestVector request;
    std::string answerBody;
};

struct ProtocolVectors {
    std::string salt;
    std::string accountPath; // "/api/"
    std::string codePath;    // "/api/cv1/"
    std::vector<RequestKeyVector> requestKeys;
    std::vector<RequestVector> requests;
    std::vector<AnswerVector> answers;
    std::vector<SandboxVector> sandbox;
};

// Read once; a file that is missing or malformed fails the calling test with a message.
const ProtocolVectors& protocolVectors();

} // namespace orvane::support
