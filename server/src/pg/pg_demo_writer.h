#pragma once

#include "demo_writer.h"

#include <array>
#include <string>

namespace korax::server::pg {

class Connection;

// Demo rows into a PostgreSQL server with COPY, in the transaction the caller holds open:
// rows wait per table and go in parents first whenever one table has enough of them.
class PgDemoWriter : public demo::DemoWriter
{
public:
    explicit PgDemoWriter(Connection &conn);

    void start() override;
    void warehouse(int code, const std::string &name) override;
    void company(int code, const std::string &name, const std::string &cnpj) override;
    void product(std::int64_t sequencial, std::int64_t code, const std::string &description,
                 bool active) override;
    void box(const Box &box) override;
    void inventory(const Inventory &inventory) override;
    void inventoryProduct(std::int64_t id, std::int64_t inventory, std::int64_t product) override;
    void reading(std::int64_t inventoryProduct, std::int64_t box, char kind, double when) override;
    void pendingPosting(const PendingPosting &posting) override;
    void finish() override;

private:
    // In the order their rows go in: a table's parents before it.
    enum Table { Warehouse, Company, Product, Box_, Inventory_, InventoryProduct, Reading, Posting, Count };
    void add(Table table, std::string row);
    void flush();

    Connection &m_conn;
    std::array<std::string, Count> m_rows;
    std::size_t m_pending = 0;
};

} // namespace korax::server::pg
