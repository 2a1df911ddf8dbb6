/*
 * Supplies the fixed vocabulary of the demo plant: warehouses, companies and product descriptions,
 * all from built-in tables. Nothing here draws random numbers, so an index yields the same product
 * on each call. productName reads its index as mixed digits over cut, temperature and pack, and
 * the cut's species and gender decide the endings. The codes from homeWarehouse and
 * freezerWarehouse match rows of warehouses(), so both must change together.
 */
#include "demo_names.h"

namespace korax::server::demo {

namespace {

struct Cut
{
    const char *name;
    Species species;
    // Grammatical gender of the name: the adjectives appended later must agree, as in PICANHA
    // BOVINA but LOMBO SUÍNO.
    bool feminine;
};

// Order matters: productName picks by position, so inserting or moving an entry renames existing
// indexes. The first 36 entries rotate bovine, pork, poultry, which keeps a small catalogue mixed.
const std::vector<Cut> &cuts()
{
    static const std::vector<Cut> list{
        {"PICANHA", Species::Bovine, true},       {"LOMBO", Species::Pork, false},
        {"PEITO DE FRANGO", Species::Poultry, false},
        {"ALCATRA", Species::Bovine, true},       {"PERNIL", Species::Pork, false},
        {"COXA DE FRANGO", Species::Poultry, true},
        {"CONTRAFILÉ", Species::Bovine, false},   {"PALETA", Species::Pork, true},
        {"SOBRECOXA DE FRANGO", Species::Poultry, true},
        {"FILÉ MIGNON", Species::Bovine, false},  {"COSTELA", Species::Pork, true},
        {"ASA DE FRANGO", Species::Poultry, true},
        {"MAMINHA", Species::Bovine, true},       {"BARRIGA", Species::Pork, true},
        {"COXINHA DA ASA DE FRANGO", Species::Poultry, true},
        {"FRALDINHA", Species::Bovine, true},     {"COPA", Species::Pork, true},
        {"FILÉ DE PEITO DE FRANGO", Species::Poultry, false},
        {"COXÃO MOLE", Species::Bovine, false},   {"FILÉ MIGNON", Species::Pork, false},
        {"MOELA DE FRANGO", Species::Poultry, true},
        {"COXÃO DURO", Species::Bovine, false},   {"PANCETA", Species::Pork, true},
        {"CORAÇÃO DE FRANGO", Species::Poultry, false},
        {"PATINHO", Species::Bovine, false},      {"JOELHO", Species::Pork, false},
        {"FÍGADO DE FRANGO", Species::Poultry, false},
        {"LAGARTO", Species::Bovine, false},      {"TOUCINHO", Species::Pork, false},
        {"FRANGO INTEIRO", Species::Poultry, false},
        {"ACÉM", Species::Bovine, false},         {"CARRÉ", Species::Pork, false},
        {"DORSO DE FRANGO", Species::Poultry, false},
        {"CUPIM", Species::Bovine, false},        {"ORELHA", Species::Pork, true},
        {"PÉ DE FRANGO", Species::Poultry, false},
        {"MÚSCULO", Species::Bovine, false},      {"COSTELA", Species::Bovine, true},
        {"CAPA DE FILÉ", Species::Bovine, true},  {"PEITO", Species::Bovine, false},
    };
    return list;
}

// The empty first entry leaves products 0 to 79 without a pack suffix.
const char *const kPacks[] = {"", " - CX 20KG", " - CX 18KG", " - VÁCUO", " - PCT 1KG",
                              " - IQF", " - BANDEJA", " - EXPORTAÇÃO"};

} // namespace

const std::vector<Warehouse> &warehouses()
{
    static const std::vector<Warehouse> list{
        {1, "Câmara Fria 01 - Bovinos"},
        {2, "Câmara Fria 02 - Suínos"},
        {3, "Câmara Fria 03 - Aves"},
        {4, "Câmara de Estocagem 04 - Congelados"},
        {5, "Túnel de Congelamento 05"},
        {6, "Expedição - Câmara 06"},
    };
    return list;
}

const std::vector<Company> &companies()
{
    static const std::vector<Company> list{
        {1, "Frigorífico Korax Ltda", "12.345.678/0001-90"},
        {2, "Korax Alimentos S.A.", "23.456.789/0001-01"},
        {3, "Indústria de Carnes São João Ltda", "34.567.890/0001-12"},
    };
    return list;
}

int homeWarehouse(Species species)
{
    switch (species) {
    case Species::Bovine: return 1;
    case Species::Pork: return 2;
    case Species::Poultry: return 3;
    }
    // Reached only by a value outside the enumeration.
    return 1;
}

int freezerWarehouse()
{
    return 4;
}

// With 40 cuts and 8 packs, a full round is 40 * 2 * 8 = 640 products. Index 121 gives cut 1, 121
// / 40 = 3 so frozen, and pack 1: LOMBO SUÍNO CONGELADO - CX 20KG. n must not be negative, as its
// remainder indexes the table.
ProductName productName(int n)
{
    const auto &list = cuts();
    const int cutCount = int(list.size());
    const int packCount = int(sizeof kPacks / sizeof kPacks[0]);
    const Cut &cut = list[std::size_t(n % cutCount)];
    const bool frozen = (n / cutCount) % 2 == 1;
    const int pack = (n / (cutCount * 2)) % packCount;
    const int lot = n / (cutCount * 2 * packCount);

    std::string name = cut.name;
    switch (cut.species) {
    case Species::Bovine: name += cut.feminine ? " BOVINA" : " BOVINO"; break;
    case Species::Pork: name += cut.feminine ? " SUÍNA" : " SUÍNO"; break;
    // Poultry names already contain FRANGO, so they need no species word.
    case Species::Poultry: break;
    }
    if (frozen)
        name += cut.feminine ? " CONGELADA" : " CONGELADO";
    else
        name += cut.feminine ? " RESFRIADA" : " RESFRIADO";
    name += kPacks[pack];
    // Index 640 repeats the name of index 0 and is told apart by LINHA 2.
    if (lot > 0)
        name += " - LINHA " + std::to_string(lot + 1);
    return {name, cut.species, frozen};
}

} // namespace korax::server::demo
