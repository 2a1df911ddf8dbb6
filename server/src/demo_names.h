#pragma once

#include <string>
#include <vector>

namespace korax::server::demo {

enum class Species { Bovine, Pork, Poultry };

struct Warehouse
{
    int code;
    const char *name;
};

struct Company
{
    int code;
    const char *name;
    const char *cnpj;
};

const std::vector<Warehouse> &warehouses();
const std::vector<Company> &companies();
// Warehouse where a species' chilled boxes are kept; frozen ones may also go to the freezer store.
int homeWarehouse(Species species);
int freezerWarehouse();

struct ProductName
{
    std::string description;
    Species species;
    bool frozen;
};
// The n-th product of the catalogue (n from 0); names repeat with a lot suffix past the list.
ProductName productName(int n);

} // namespace korax::server::demo
