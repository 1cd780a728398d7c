#pragma once
// A dictionary that the scene data stores as two parallel lists. Before the scene is
// stored the lists are refreshed from the dictionary; after the scene is loaded the
// dictionary is rebuilt from them. While `ready` is false neither step does anything.
// Both steps hold one lock per key/value type pair, shared by every table of those types.
//
// A key that occurs twice, or a key without a value, makes the load fail at that key: the
// pairs before it stay, and the failure is thrown to the caller (our scene builders turn it
// into a build error naming the object).

#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace game {

template <class K, class V>
class EditableDictionary : public std::unordered_map<K, V> {
public:
    std::vector<K> keys;
    std::vector<V> values;
    bool ready = false;

    EditableDictionary() { this->reserve(20); }

    void onBeforeSerialize() {
        if (!ready) return;
        std::lock_guard<std::mutex> lock(thisLock());
        keys.clear();
        values.clear();
        std::vector<K> k;
        std::vector<V> v;
        k.reserve(this->size());
        v.reserve(this->size());
        for (const auto& [key, value] : *this) {
            k.push_back(key);
            v.push_back(value);
        }
        keys = std::move(k);
        values = std::move(v);
    }

    void onAfterDeserialize() {
        if (!ready) return;
        std::lock_guard<std::mutex> lock(thisLock());
        this->clear();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i >= values.size()) throw std::out_of_range("table entry without a value");
            if (!this->emplace(keys[i], values[i]).second) throw std::invalid_argument("table key appears twice");
        }
    }

    static std::mutex& thisLock() {
        static std::mutex m;
        return m;
    }
};

} // namespace game
