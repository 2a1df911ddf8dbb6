#include "summaryfixture.h"

#include "tempserver.h"

#include "korax/server/session.h"
#include "korax/server/settings.h"

#include <QMap>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace summaryfixture {

namespace {

using korax::server::dayCount;

constexpr double kMinute = 1.0 / 1440;

double inventory10Base() { return dayCount(2026, 3, 1, 12, 0); }
double inventory20End() { return dayCount(2026, 3, 5, 16, 0); }

std::vector<Box> makeBoxes()
{
    std::vector<Box> list;
    int id = 0;
    auto add = [&](int product, double peso, double etiqueta, double entrada, std::optional<double> saida,
                   int inventory = 0, char leitura = 0) {
        ++id;
        list.push_back({id, product, 100000 + id, peso, etiqueta, entrada, saida, inventory, leitura});
    };
    const double before = dayCount(2026, 2, 20, 10, 0);
    const double base = inventory10Base();
    const double mLimit10 = std::floor(base) + 0.99998;

    // Corte 01: two boxes in stock, seven read by hand during the count.
    add(1, 20.5, before, before, std::nullopt);
    add(1, 19.25, before, before, std::nullopt);
    for (int i = 0; i < 7; ++i)
        add(1, 10 + i + 0.5, before, before + 1, std::nullopt, 10, 'M');
    // Corte 02: 1.500,00 kg in two boxes before the count, one box of 265,50 kg read.
    add(2, 1000, before, before, std::nullopt);
    add(2, 500, before, before, std::nullopt);
    add(2, 265.5, before, dayCount(2026, 3, 2, 9, 0), std::nullopt, 10, 'M');
    // Corte 03: the limits of the reading rule. 'M': label date up to the base day's end
    // (counts), a minute later (does not). 'A': left at the base date (does not), a minute
    // after it (counts). The box that left at the base date is no longer in stock then.
    add(3, 11, mLimit10, before, std::nullopt, 10, 'M');
    add(3, 12, mLimit10 + kMinute, before, std::nullopt, 10, 'M');
    add(3, 13, before, before, base, 10, 'A');
    add(3, 14, before, before, base + kMinute, 10, 'A');
    // Cortes 04 to 40: one box in stock, one read.
    for (int product = 4; product <= 40; ++product) {
        add(product, 8 + product * 0.37, before, before, std::nullopt);
        add(product, 9 + product * 0.41, before, before, std::nullopt, 10, 'M');
    }
    // A box in another cold room never counts in this one's stock.
    add(4, 999, before, before, std::nullopt);
    list.back().caixa = 999999;

    // Inventory 20: limit of 'M' is the end of the day before the count ended.
    const double mLimit20 = std::floor(inventory20End()) + 0.99999 - 1;
    add(5, 21, mLimit20, before, std::nullopt, 20, 'M');
    add(5, 22, mLimit20 + kMinute, before, std::nullopt, 20, 'M');
    add(5, 23, before, before, dayCount(2026, 3, 5, 10, 0), 20, 'A');
    add(6, 24.75, before, before, std::nullopt, 20, 'M');
    return list;
}

std::vector<Inventory> makeInventories()
{
    Inventory first{10, dayCount(2026, 3, 2, 8, 0), dayCount(2026, 3, 2, 8, 0), dayCount(2026, 3, 2, 17, 30),
                    inventory10Base(), 2, {}};
    for (int product = 1; product <= 40; ++product)
        first.products.push_back(product);
    Inventory second{20, dayCount(2026, 3, 5, 7, 0), dayCount(2026, 3, 5, 7, 15), inventory20End(),
                     std::nullopt, 1, {5, 6, 7}};
    return {first, second};
}

bool inStock(const Box &box, double at)
{
    return box.entrada <= at && (!box.saida || *box.saida > at);
}

bool counts(const Box &box, const Inventory &inventory)
{
    if (box.leitura == 'M') {
        const double limit = inventory.base ? std::floor(*inventory.base) + 0.99998
                                            : std::floor(inventory.fim) + 0.99999 - 1;
        return box.etiqueta <= limit;
    }
    return box.leitura == 'A' && inventory.base && box.saida && *box.saida > *inventory.base;
}

// The box that sits in another cold room.
int warehouseOf(const Box &box)
{
    return box.caixa == 999999 ? 2 : kWarehouse;
}

} // namespace

const std::vector<Inventory> &inventories()
{
    static const std::vector<Inventory> list = makeInventories();
    return list;
}

const std::vector<Box> &boxes()
{
    static const std::vector<Box> list = makeBoxes();
    return list;
}

QString productName(int sequencial)
{
    return QStringLiteral("Corte %1").arg(sequencial, 2, 10, QLatin1Char('0'));
}

int productCode(int sequencial)
{
    return 5000 + sequencial * 7;
}

int inventoryProductId(int inventory, int sequencial)
{
    return inventory * 1000 + sequencial;
}

std::vector<ProductLine> expectedLines(int inventoryId)
{
    const auto found = std::find_if(inventories().begin(), inventories().end(),
                                    [&](const Inventory &i) { return i.id == inventoryId; });
    if (found == inventories().end())
        return {};
    const Inventory &inventory = *found;
    const double stockAt = inventory.base ? *inventory.base : std::floor(inventory.fim) + 0.99999 - 1;
    std::vector<ProductLine> lines;
    for (int product : inventory.products) {
        ProductLine line;
        line.idInventarioProduto = inventoryProductId(inventory.id, product);
        line.codigo = productCode(product);
        line.descricao = productName(product);
        for (const Box &box : boxes()) {
            if (box.product != product)
                continue;
            if (warehouseOf(box) == kWarehouse && inStock(box, stockAt)) {
                line.anteriorKg += box.peso;
                ++line.anteriorUn;
            }
            if (box.inventory == inventory.id && counts(box, inventory)) {
                line.contagemKg += box.peso;
                ++line.contagemUn;
                line.caixas << QString::number(box.caixa);
            }
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end(),
              [](const ProductLine &a, const ProductLine &b) { return a.descricao < b.descricao; });
    return lines;
}

void createServer(const QString &dataDir)
{
    using korax::server::Value;
    korax::test::ServerOptions options;
    options.user = kUser;
    options.password = kPassword;
    options.rolePassword = kRolePassword;
    korax::test::createServer(dataDir, options);

    auto session = korax::server::Session::login(dataDir.toStdString(), kUser, kPassword);
    auto run = [&](const std::string &sql, const std::vector<std::pair<std::string, Value>> &binds = {}) {
        auto statement = session->prepare(sql);
        for (const auto &[name, value] : binds)
            statement->bind(name, value);
        statement->execute();
    };
    auto date = [](const std::optional<double> &value) { return value ? Value::date(*value) : Value::null(); };
    auto integer = [](long long value) { return Value::integer(value); };

    run("insert into korax_mat.almoxarifado values (1, 'Câmara Fria 1')");
    run("insert into korax_mat.almoxarifado values (2, 'Câmara Fria 2')");
    for (int product = 1; product <= 40; ++product) {
        run("insert into korax_ven.produto (sequencial_produto, codigo_produto, descricao)"
            " values (:seq, :codigo, :descricao)",
            {{"seq", integer(product)}, {"codigo", integer(productCode(product))},
             {"descricao", Value::text(productName(product).toStdString())}});
    }
    for (const Inventory &inventory : inventories()) {
        run("insert into korax_pcp.inventario (id_inventario, data, data_inicio_contagem, data_fim_contagem,"
            " data_base_estoque, situacao, codigo_almoxarifado)"
            " values (:id, :data, :inicio, :fim, :base, :situacao, :almoxarifado)",
            {{"id", integer(inventory.id)}, {"data", date(inventory.data)}, {"inicio", date(inventory.inicio)},
             {"fim", date(inventory.fim)}, {"base", date(inventory.base)}, {"situacao", integer(inventory.situacao)},
             {"almoxarifado", integer(kWarehouse)}});
        for (int product : inventory.products) {
            run("insert into korax_pcp.inventario_produto values (:id, :inventario, :seq)",
                {{"id", integer(inventoryProductId(inventory.id, product))}, {"inventario", integer(inventory.id)},
                 {"seq", integer(product)}});
        }
    }
    int reading = 0;
    for (const Box &box : boxes()) {
        run("insert into korax_pcp.lote_entrada values (:id, :seq, :almoxarifado, :caixa, :peso, :etiqueta,"
            " :entrada, :saida)",
            {{"id", integer(box.id)}, {"seq", integer(box.product)}, {"almoxarifado", integer(warehouseOf(box))},
             {"caixa", integer(box.caixa)}, {"peso", Value::real(box.peso)}, {"etiqueta", date(box.etiqueta)},
             {"entrada", date(box.entrada)}, {"saida", date(box.saida)}});
        if (box.inventory) {
            run("insert into korax_pcp.inventario_contagem values (:id, :produto, :lote, :leitura, null)",
                {{"id", integer(++reading)}, {"produto", integer(inventoryProductId(box.inventory, box.product))},
                 {"lote", integer(box.id)}, {"leitura", Value::text(std::string(1, box.leitura))}});
        }
    }
}

} // namespace summaryfixture
