// NLS date and number text and the date and number SQL functions. The input is a
// selector byte and two texts separated by a NUL byte: a value and a model.
#include "fixture.h"
#include "nls_date.h"

#include "korax/server/error.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

using korax::server::sqlite::DateFormat;
using korax::server::sqlite::OraFailure;

namespace {

const char *const kStatements[] = {
    "select to_date(:a, :b) x from dual",
    "select to_char(to_date(:a, :b), :b) x from dual",
    "select to_char(to_date(:a), :b) x from dual",
    "select to_number(:a) x from dual",
    "select to_char(to_number(:a)) x from dual",
    "select trunc(to_date(:a), :b) x, round(to_date(:a), :b) y from dual",
    "select add_months(to_date(:a), to_number(:b)) x, last_day(:a) y from dual",
    "select trunc(to_number(:a), to_number(:b)) x, round(to_number(:a), to_number(:b)) y from dual",
    "select mod(to_number(:a), to_number(:b)) x from dual",
    "select to_date(:a) + to_number(:b) x, to_date(:a) - to_date(:b) y from dual",
    "select upper(to_date(:a)) x from dual where to_date(:a) between :b and sysdate",
    "select nvl(:a, :b) || substr(:a, to_number(:b)) x from dual",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1 || size > 4096)
        return -1;
    const std::string rest(reinterpret_cast<const char *>(data) + 1, size - 1);
    const std::size_t nul = rest.find('\0');
    const std::string a = rest.substr(0, nul);
    const std::string b = nul == std::string::npos ? std::string() : rest.substr(nul + 1);

    // The date models on their own: read, and render any day count.
    try {
        const DateFormat model(b);
        std::string out;
        try {
            const double days = model.parse(a, 46371.5);
            model.render(days, out);
        } catch (const OraFailure &) {
        }
        if (a.size() >= sizeof(double)) {
            double days;
            std::memcpy(&days, a.data(), sizeof days);
            out.clear();
            model.render(days, out);
        }
    } catch (const OraFailure &) {
    }

    static korax::server::dialect::test::Fixture f;
    const char *sql = kStatements[data[0] % (sizeof kStatements / sizeof kStatements[0])];
    try {
        f.query(sql, {{"a", a}, {"b", b}});
    } catch (const korax::server::Error &) {
    } catch (const std::runtime_error &) {
    }
    return 0;
}
