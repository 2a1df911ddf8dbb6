#include "pg_demo_writer.h"

#include "pg_connection.h"
#include "pg_time.h"

#include "dialect/ora_errors.h"

#include <libpq-fe.h>

#include <charconv>

namespace korax::server::pg {

namespace {

constexpr std::size_t kFlushBytes = 4u << 20;

const char *const kTargets[] = {
    "korax_mat.almoxarifado (codigo_almoxarifado, nome)",
    "korax_fis.empresa (codigo_empresa, razao_social, cnpj)",
    "korax_ven.produto (sequencial_produto, codigo_produto, descricao, unidade, ativo)",
    "korax_pcp.lote_entrada (id_lote_entrada, sequencial_produto, codigo_almoxarifado,"
    " numero_caixa, peso, data_etiqueta, data_movimentacao_entrada, data_movimentacao_saida)",
    "korax_pcp.inventario (id_inventario, data, data_inicio_contagem, data_fim_contagem,"
    " data_base_estoque, situacao, codigo_almoxarifado, observacao)",
    "korax_pcp.inventario_produto (id_inventario_produto, id_inventario, sequencial_produto)",
    "korax_pcp.inventario_contagem (id_inventario_produto, id_lote_entrada, leitura, data_leitura)",
    "korax_fis.contabilizacao_pendente (id_contabilizacao_pendente, codigo_empresa, data, chave,"
    " especie, documento, descricao_erro)",
};

// One row of COPY's text format.
class Row
{
public:
    Row &number(long long v) { return field(std::to_string(v)); }
    Row &real(double v)
    {
        // The shortest text that reads back as the same double, with a "." whatever the
        // process's locale (snprintf writes the plant's decimal comma).
        char buf[40];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        return field(std::string(buf, r.ptr));
    }
    Row &date(double dayCount) { return field(timestampText(dayCount)); }
    Row &date(const std::optional<double> &dayCount)
    {
        return dayCount ? date(*dayCount) : field("\\N");
    }
    Row &text(const std::string &v)
    {
        std::string escaped;
        escaped.reserve(v.size());
        for (char c : v) {
            switch (c) {
            case '\\': escaped += "\\\\"; break;
            case '\t': escaped += "\\t"; break;
            case '\n': escaped += "\\n"; break;
            case '\r': escaped += "\\r"; break;
            default: escaped += c;
            }
        }
        return field(escaped);
    }
    std::string done() { return m_line + '\n'; }

private:
    Row &field(const std::string &v)
    {
        if (!m_first)
            m_line += '\t';
        m_first = false;
        m_line += v;
        return *this;
    }
    std::string m_line;
    bool m_first = true;
};

} // namespace

PgDemoWriter::PgDemoWriter(Connection &conn)
    : m_conn(conn)
{
}

void PgDemoWriter::start()
{
    const auto present = m_conn.value("SELECT (SELECT count(*) FROM korax_ven.produto)"
                                      " + (SELECT count(*) FROM korax_pcp.inventario)");
    if (present && *present != "0")
        throw oraError(Ora::DemoDataPresent);
}

void PgDemoWriter::add(Table table, std::string row)
{
    m_pending += row.size();
    m_rows[table] += row;
    if (m_pending >= kFlushBytes)
        flush();
}

void PgDemoWriter::flush()
{
    for (int t = 0; t < Count; ++t) {
        if (m_rows[t].empty())
            continue;
        m_conn.copyRows(kTargets[t], m_rows[t]);
        m_rows[t].clear();
    }
    m_pending = 0;
}

void PgDemoWriter::warehouse(int code, const std::string &name)
{
    add(Warehouse, Row().number(code).text(name).done());
}

void PgDemoWriter::company(int code, const std::string &name, const std::string &cnpj)
{
    add(Company, Row().number(code).text(name).text(cnpj).done());
}

void PgDemoWriter::product(std::int64_t sequencial, std::int64_t code, const std::string &description,
                           bool active)
{
    add(Product, Row().number(sequencial).number(code).text(description).text("KG").number(active ? 1 : 0).done());
}

void PgDemoWriter::box(const Box &b)
{
    add(Box_, Row()
                  .number(b.id)
                  .number(b.product)
                  .number(b.warehouse)
                  .number(b.number)
                  .real(b.weight)
                  .date(b.label)
                  .date(b.entry)
                  .date(b.exit)
                  .done());
}

void PgDemoWriter::inventory(const Inventory &inv)
{
    add(Inventory_, Row()
                        .number(inv.id)
                        .date(inv.data)
                        .date(inv.start)
                        .date(inv.end)
                        .date(inv.base)
                        .number(inv.state)
                        .number(inv.warehouse)
                        .text(inv.note)
                        .done());
}

void PgDemoWriter::inventoryProduct(std::int64_t id, std::int64_t inventory, std::int64_t product)
{
    add(InventoryProduct, Row().number(id).number(inventory).number(product).done());
}

void PgDemoWriter::reading(std::int64_t inventoryProduct, std::int64_t box, char kind, double when)
{
    add(Reading, Row().number(inventoryProduct).number(box).text(std::string(1, kind)).date(when).done());
}

void PgDemoWriter::pendingPosting(const PendingPosting &p)
{
    add(Posting, Row()
                     .number(p.id)
                     .number(p.company)
                     .date(p.date)
                     .number(p.key)
                     .text(p.kind)
                     .text(p.document)
                     .text(p.finding)
                     .done());
}

void PgDemoWriter::finish()
{
    flush();
}

} // namespace korax::server::pg
