#include "Options.h"

#include <charconv>

namespace orvane::sandbox {

namespace {

constexpr int kLongestSmsDelay = 24 * 3600;

std::optional<int> parseNumber(const std::string& text, int lowest, int highest)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < lowest || value > highest) {
        return std::nullopt;
    }
    return value;
}

// A version is written into the configuration answer, so it may not hold the answer's markers.
bool isVersionText(const std::string& text)
{
    if (text.empty() || text.size() > 32) {
        return false;
    }
    for (const char c : text) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             c == '.' || c == '-' || c == '_';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

} // namespace

ParsedOptions parseOptions(const std::vector<std::string>& arguments)
{
    ParsedOptions parsed;
    Options& options = parsed.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        if (const std::size_t equals = name.find('=');
            name.starts_with("--") && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        const bool takesValue = name == "--port" || name == "--bind" || name == "--data" ||
                                name == "--config" || name == "--sms-delay" || name == "--client-version" ||
                                name == "--offer-update" || name == "--update-key";
        if (!takesValue) {
            if (inlineValue) {
                parsed.error = "option '" + name + "' takes no value";
            } else if (name == "--reset") {
                options.reset = true;
            } else if (name == "--help" || name == "-h") {
                options.help = true;
            } else if (name == "--version" || name == "-v") {
                options.version = true;
            } else {
                parsed.error = "unknown option '" + name + "'";
            }
            if (!parsed.error.empty()) {
                return parsed;
            }
            continue;
        }
        if (!inlineValue && i + 1 >= arguments.size()) {
            parsed.error = "option '" + name + "' needs a value";
            return parsed;
        }
        const std::string value = inlineValue ? *inlineValue : arguments[++i];
        if (name == "--port") {
            options.port = parseNumber(value, 0, 65535);
            if (!options.port) {
                parsed.error = "--port wants a port number from 0 to 65535, not '" + value + "'";
            }
        } else if (name == "--sms-delay") {
            const std::optional<int> delay = parseNumber(value, 0, kLongestSmsDelay);
            if (delay) {
                options.smsDelaySeconds = *delay;
            } else {
                parsed.error = "--sms-delay wants whole seconds from 0 to " +
                               std::to_string(kLongestSmsDelay) + ", not '" + value + "'";
            }
        } else if (value.empty()) {
            parsed.error = "option '" + name + "' needs a non-empty value";
        } else if (name == "--bind") {
            options.bind = value;
        } else if (name == "--data") {
            options.dataFile = value;
        } else if (name == "--config") {
            options.configFile = value;
        } else if (name == "--offer-update") {
            options.offerUpdate = value;
        } else if (name == "--update-key") {
            options.updateKey = value;
        } else if (!isVersionText(value)) {
            parsed.error =
                "--client-version wants up to 32 letters, digits, '.', '-' or '_', not '" + value + "'";
        } else {
            options.clientVersion = value;
        }
        if (!parsed.error.empty()) {
            return parsed;
        }
    }
    if (!options.updateKey.empty() && options.offerUpdate.empty()) {
        parsed.error = "--update-key signs an offered update: it needs --offer-update";
    }
    return parsed;
}

std::string usageText()
{
    return "Usage: orvane-sandbox [options]\n"
           "A local stand-in of the SMS platform: accounts, projects, numbers and their SMS.\n"
           "\n"
           "  --port N            port to listen on (0: any free port); default: the port of the\n"
           "                      account API base of --config, else the built-in sandbox port\n"
           "  --bind ADDR         address to listen on (default 127.0.0.1)\n"
           "  --data FILE         the sandbox's SQLite file (default sandbox.db); created and\n"
           "                      seeded with the demo world when new\n"
           "  --config FILE       a platform.ini: salt, configuration placeholder and API paths\n"
           "                      shared with the client (default: the built-in values)\n"
           "  --sms-delay SECONDS time from taking a number to its SMS (default 5)\n"
           "  --client-version V  the client version the configuration names (default v1;\n"
           "                      with --offer-update: the offered version, default v2)\n"
           "  --offer-update FILE offer FILE as the newer client, signed, at /update/; the\n"
           "                      configuration names it until its signature was fetched\n"
           "  --update-key FILE   the Ed25519 seed (64 hex digits) that signs the offer;\n"
           "                      default: the public demo key, for a local sandbox only\n"
           "  --reset             throw the data file's contents away and seed afresh\n"
           "  -h, --help          show this text\n"
           "  -v, --version       show the version\n"
           "\n"
           "Once ready it prints \"listening on http://ADDR:PORT\". See sandbox/README.md.\n";
}

} // namespace orvane::sandbox
