#include "server_url.h"

#include <cctype>

namespace korax::server::tool {

namespace {

std::string percentDecoded(const std::string &text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1]))
            && std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string trimmedLower(const std::string &text)
{
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    const std::size_t end = text.find_last_not_of(" \t");
    std::string out = text.substr(begin, end - begin + 1);
    for (char &c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

bool urlHoldsPassword(const std::string &url)
{
    const std::size_t scheme = url.find("://");
    const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t end = std::min(url.find('/', start), url.find('?', start));
    const std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos && authority.find(':') < at)
        return true;

    const std::size_t query = url.find('?', start);
    if (query == std::string::npos)
        return false;
    std::size_t from = query + 1;
    while (from <= url.size()) {
        std::size_t amp = url.find('&', from);
        if (amp == std::string::npos)
            amp = url.size();
        const std::string pair = url.substr(from, amp - from);
        if (trimmedLower(percentDecoded(pair.substr(0, pair.find('=')))) == "password")
            return true;
        from = amp + 1;
    }
    return false;
}

} // namespace korax::server::tool
