#include "ora_errors.h"

#include <algorithm>
#include <cstdlib>

namespace korax::server {

const char *oraText(Ora code)
{
    switch (code) {
#define KORAX_ORA_TEXT(name, number, text) \
    case Ora::name:                        \
        return text;
        KORAX_ORA_ERRORS(KORAX_ORA_TEXT)
#undef KORAX_ORA_TEXT
    }
    return "unknown error";
}

std::string oraMessage(Ora code, std::initializer_list<std::string_view> details)
{
    const std::string_view text = oraText(code);
    std::string out;
    out.reserve(text.size() + 32);
    size_t used = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const size_t index = size_t(text[i + 1] - '1');
            if (index < details.size())
                out += details.begin()[index];
            used = std::max(used, index + 1);
            ++i;
        } else {
            out += text[i];
        }
    }
    for (size_t i = used; i < details.size(); ++i) {
        out += ": ";
        out += details.begin()[i];
    }
    return out;
}

Error oraError(Ora code, std::initializer_list<std::string_view> details)
{
    return Error(static_cast<int>(code), oraMessage(code, details));
}

Error oraErrorAt(size_t offset, Ora code, std::initializer_list<std::string_view> details)
{
    Error e = oraError(code, details);
    e.setOffset(static_cast<long long>(offset));
    return e;
}

std::optional<Error> reraised(std::string_view text)
{
    if (text.size() <= 10 || text.substr(0, 4) != "ORA-" || text[9] != ':')
        return std::nullopt;
    for (size_t i = 4; i < 9; ++i)
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    const int code = std::atoi(std::string(text.substr(4, 5)).c_str());
    std::string_view rest = text.substr(10);
    if (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    return Error(code, std::string(rest));
}

} // namespace korax::server
