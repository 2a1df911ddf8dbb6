#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A small plant written straight into a fresh server: one cold room, forty products and two
// physical inventories, with the boxes chosen so that every rule of the summary shows.
//
//   inventory 10  finished, stock base date 01/03/2026 12:00, counted 02/03/2026 08:00-17:30.
//                 "Corte 01" has seven labels read; "Corte 02" ends 1.234,50 kg and one box
//                 short; "Corte 03" has readings exactly at and one minute past each limit.
//   inventory 20  started, no stock base date, count ending 05/03/2026 16:00; 'M' readings
//                 at and past the day-before limit, an 'A' reading (never counted without a
//                 stock base date).
//
// The expected figures are worked out here from the boxes, by the plant's rules, not read
// back from the server.
namespace summaryfixture {

struct Box
{
    int id;
    int product;       // sequencial_produto
    int caixa;
    double peso;
    double etiqueta;   // day counts
    double entrada;
    std::optional<double> saida;
    int inventory = 0; // 0: not read in any inventory
    char leitura = 0;  // 'M' or 'A' when read
};

struct Inventory
{
    int id;
    double data;
    double inicio;
    double fim;
    std::optional<double> base;
    int situacao;
    std::vector<int> products; // sequencial_produto of its inventory products
};

struct ProductLine
{
    int idInventarioProduto;
    int codigo;
    QString descricao;
    double anteriorKg = 0;
    long long anteriorUn = 0;
    double contagemKg = 0;
    long long contagemUn = 0;
    QStringList caixas; // box numbers read, in the order the rule lets them through
};

constexpr int kWarehouse = 1;
const QString kWarehouseName = QStringLiteral("Câmara Fria 1");

const std::vector<Inventory> &inventories();
const std::vector<Box> &boxes();
QString productName(int sequencial);
int productCode(int sequencial);
int inventoryProductId(int inventory, int sequencial);

// The summary's lines of an inventory, ordered by product description.
std::vector<ProductLine> expectedLines(int inventory);

// Creates the server in dataDir (user "plant", password "plant-pw", role password "role-pw")
// and writes the plant.
void createServer(const QString &dataDir);

inline const char *kUser = "plant";
inline const char *kPassword = "plant-pw";
inline const char *kRolePassword = "role-pw";

} // namespace summaryfixture
