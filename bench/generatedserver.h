#pragma once

#include <QString>

#include <cstdint>
#include <utility>

namespace bench {

inline constexpr const char *kUser = "bench";
inline constexpr const char *kPassword = "bench-password";
inline constexpr const char *kRolePassword = "bench-role";

// A demo server of `products` x `boxesPerProduct` boxes in root/name, generated once and
// reused by later runs; a generation that did not finish is made again. With
// oneWarehouse every box lies in one warehouse, so each inventory holds every product.
QString generatedServer(const QString &root, const QString &name, int products, int boxesPerProduct,
                        std::uint64_t seed, bool oneWarehouse = false);

// The plant of the summary benchmarks: every product in every inventory, shared by the
// programs that measure the summary (same name, users and sizes).
QString summaryServer(const QString &root, int products, int boxesPerProduct, std::uint64_t seed);

// The counted inventory with the most products in the server of `dir`, and how many it has;
// the lowest id among equals (on the summary's plants, the one still counting, whose label
// list prints few labels).
std::pair<int, int> largestCountedInventory(const QString &dir);
// The same among finished inventories, whose label list prints every label read.
std::pair<int, int> largestFinishedInventory(const QString &dir);

} // namespace bench
