#pragma once
// Shop content records kept for the authored data: nothing fills or reads them while the
// game runs.

#include <string>
#include <vector>

#include "engine/json/Record.h"

namespace KelvadoPuzzle {

struct Pack {
    std::string id;
    std::string title;
    int coin = 0;
    int shuffle = 0;
    int recolor = 0;
    int undo = 0;
    int addbox = 0;
    int livestime = 0;
    std::string amount;  // price label
};
KELVADO_JSON_RECORD(Pack, JSON_FIELD(id), JSON_FIELD(title), JSON_FIELD(coin), JSON_FIELD(shuffle),
                    JSON_FIELD(recolor), JSON_FIELD(undo), JSON_FIELD(addbox), JSON_FIELD(livestime),
                    JSON_FIELD(amount));

struct Coin {
    std::string id;
    int coin = 0;
    std::string amount;
};
KELVADO_JSON_RECORD(Coin, JSON_FIELD(id), JSON_FIELD(coin), JSON_FIELD(amount));

struct ShopData {
    std::vector<Pack> packs;
    std::vector<Coin> coins;
};
KELVADO_JSON_RECORD(ShopData, JSON_FIELD(packs), JSON_FIELD(coins));

}  // namespace KelvadoPuzzle
