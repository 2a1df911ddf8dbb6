#pragma once

#include "demo_writer.h"
#include "sqlite_util.h"

namespace korax::server::demo {

// Demo rows into the schema files of a data directory: one transaction, indexes built after
// the load, a failure leaves the files as they were.
class SqliteDemoWriter : public DemoWriter
{
public:
    explicit SqliteDemoWriter(const std::string &dataDir);
    ~SqliteDemoWriter() override;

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
    sqlite3_stmt *statement(StmtHandle &handle, const char *sql);

    DbHandle m_db;
    bool m_open = false;
    StmtHandle m_warehouse, m_company, m_product, m_box, m_inventory, m_inventoryProduct, m_reading,
        m_posting;
};

} // namespace korax::server::demo
