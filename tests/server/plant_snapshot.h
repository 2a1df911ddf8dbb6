#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korax::server::test {

// The plant's raw rows read straight from the schema files with plain SQLite,
// so that expected figures never go through the server under test.
struct PlantSnapshot
{
    struct Inventory
    {
        long long id;
        int state;
        int warehouse;
        double data;
        std::optional<double> base;
        std::optional<double> end;
    };
    struct Box
    {
        long long id;
        long long product;
        int warehouse;
        long long number;
        double weight;
        double label;
        double entry;
        std::optional<double> exit;
    };
    struct Reading
    {
        long long inventoryProduct;
        long long box;
        char kind;
    };
    struct Product
    {
        long long code;
        std::string description;
    };

    std::map<long long, Inventory> inventories;
    std::map<long long, std::pair<long long, long long>> inventoryProducts; // id -> (inventory, product)
    std::map<long long, Product> products;
    std::map<long long, Box> boxes;
    std::map<int, std::string> warehouses;
    std::vector<Reading> readings;

    static PlantSnapshot read(const std::string &dataDir);

    // Stock time of the previous balance; now when the inventory has neither date.
    static double stockTime(const Inventory &inv, double now);
    // The label limit of 'M' readings; none without base date and count end.
    static std::optional<double> labelLimit(const Inventory &inv);
    static bool readingCounts(const Inventory &inv, const Reading &r, const Box &box);
};

} // namespace korax::server::test
