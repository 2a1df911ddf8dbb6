#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korax::server::demo {

// Where the demo generator puts its rows: the embedded server's files or a PostgreSQL
// server. Dates are day counts. Rows arrive parents first.
class DemoWriter
{
public:
    struct Box
    {
        std::int64_t id;
        std::int64_t product;
        int warehouse;
        std::int64_t number;
        double weight;
        double label;
        double entry;
        std::optional<double> exit;
    };
    struct Inventory
    {
        std::int64_t id;
        double data;
        std::optional<double> start;
        std::optional<double> end;
        std::optional<double> base;
        int state;
        int warehouse;
        std::string note;
    };
    struct PendingPosting
    {
        int id;
        int company;
        double date;
        std::int64_t key;
        std::string kind;
        std::string document;
        std::string finding;
    };

    virtual ~DemoWriter() = default;

    // Opens the load; refuses (ORA-20002) a server that holds plant data already.
    virtual void start() = 0;
    virtual void warehouse(int code, const std::string &name) = 0;
    virtual void company(int code, const std::string &name, const std::string &cnpj) = 0;
    virtual void product(std::int64_t sequencial, std::int64_t code, const std::string &description,
                         bool active) = 0;
    virtual void box(const Box &box) = 0;
    virtual void inventory(const Inventory &inventory) = 0;
    virtual void inventoryProduct(std::int64_t id, std::int64_t inventory, std::int64_t product) = 0;
    virtual void reading(std::int64_t inventoryProduct, std::int64_t box, char kind, double when) = 0;
    virtual void pendingPosting(const PendingPosting &posting) = 0;
    // Everything written: indexes, statistics, commit.
    virtual void finish() = 0;
};

} // namespace korax::server::demo
