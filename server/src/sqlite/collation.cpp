#include "collation.h"

#include "functions.h"

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>

namespace korax::server::sqlite {

namespace {

struct SortCollation
{
    FunctionContext *context = nullptr;
    UCollator *portuguese = nullptr;  // one connection, one thread at a time
};

int byCodePoint(int n1, const void *a, int n2, const void *b)
{
    // UTF-8 bytes compare in code point order.
    const int c = std::memcmp(a, b, size_t(std::min(n1, n2)));
    if (c)
        return c;
    return n1 < n2 ? -1 : n1 > n2 ? 1 : 0;
}

int compare(void *arg, int n1, const void *a, int n2, const void *b)
{
    auto *s = static_cast<SortCollation *>(arg);
    if (s->context->linguisticSort()) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r = ucol_strcollUTF8(s->portuguese, static_cast<const char *>(a), n1,
                                                    static_cast<const char *>(b), n2, &status);
        // Texts equal to the collation still get one order, the code points'.
        if (U_SUCCESS(status) && r != UCOL_EQUAL)
            return r == UCOL_LESS ? -1 : 1;
    }
    return byCodePoint(n1, a, n2, b);
}

void destroy(void *arg)
{
    auto *s = static_cast<SortCollation *>(arg);
    ucol_close(s->portuguese);
    delete s;
}

} // namespace

bool registerSortCollation(sqlite3 *db, FunctionContext *context)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator *portuguese = ucol_open("pt_BR", &status);
    if (U_FAILURE(status) || !portuguese)
        return false;
    auto *s = new SortCollation{context, portuguese};
    if (sqlite3_create_collation_v2(db, kSortCollation, SQLITE_UTF8, s, compare, destroy) == SQLITE_OK)
        return true;
    // A refused registration leaves its data to the caller.
    destroy(s);
    return false;
}

} // namespace korax::server::sqlite
