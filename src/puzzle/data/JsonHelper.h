#pragma once
// The {"Items":[...]} wrapper in which the level list and the undo log are stored.

#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"

namespace KelvadoPuzzle {

template <class T>
struct ItemsWrapper {
    std::vector<T> Items;
    KELVADO_JSON_MEMBERS(ItemsWrapper, JSON_FIELD(Items));
};

struct JsonHelper {
    // The array under "Items" (empty when the member is absent); a failure says what was wrong.
    template <class T>
    static engine::json::ParseResult<std::vector<T>> FromJson(std::string_view json) {
        auto wrapper = engine::json::Parse<ItemsWrapper<T>>(json, engine::json::Profile::Plain);
        if (!wrapper) return engine::Error(wrapper.error());
        if (!*wrapper) return std::optional<std::vector<T>>();
        return std::optional<std::vector<T>>(std::move((*wrapper)->Items));
    }

    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint) {
        engine::json::Value wrapper = engine::json::Value::object();
        wrapper["Items"] = engine::json::ToValue(array);
        return engine::json::Dump(wrapper, prettyPrint ? engine::json::Indent::Pretty : engine::json::Indent::Compact);
    }
};

}  // namespace KelvadoPuzzle
