/*
 * Keys are looked up by open addressing: a slot holds half a hash and a place in the chunks, where
 * the whole key is compared. Judgements and Nearings keep their results in a vector beside such a
 * table, the key's word giving the index, so the two are emptied together. Siblings uses a fixed
 * array instead, where a new generation makes old slots count as free. Transpositions keeps its
 * number in the word itself, and takes no new keys once full.
 */
#include "core/solver/caches.h"

#include <algorithm>
#include <bit>

namespace quandor::solver {

/* ---- Tables of whole keys */

std::uint32_t* KeyTable::find(const Key& key) {
    const std::uint64_t stored = slots_[slotOf(key, hash(key.data(), key.size()))];
    // Skips the length and the key to reach the word, which the caller may change in place, as
    // Transpositions::remember does.
    return stored == 0 ? nullptr : placed(stored) + key.size() + 1;
}

void KeyTable::add(const Key& key, std::uint32_t word) {
    // At most half the slots are taken, so slotOf always meets a free one and ends. With 1024
    // slots the 513th key doubles them. This comes before slotOf, since growing moves the slots.
    if (2 * (kept_ + 1) > slots_.size())
        grow();
    const std::uint64_t h = hash(key.data(), key.size());
    const std::size_t need = key.size() + 2;
    // Staying within the reserved capacity keeps the chunk from reallocating, and starting below
    // MostChunkWords lets the offset fit in 20 bits.
    if (chunks_.empty() ||
        chunks_.back().size() + need > std::min(chunks_.back().capacity(), MostChunkWords)) {
        const std::size_t size =
            chunks_.empty() ? 1024 : std::min(2 * chunks_.back().capacity(), MostChunkWords);
        chunks_.emplace_back().reserve(std::max(size, need));
        words_ += chunks_.back().capacity();
    }
    std::vector<std::uint32_t>& chunk = chunks_.back();
    // Taken before the pushes below change the size. Offset 5 in chunk 2 gives 2097157, stored as
    // 2097158, so that 0 can mean a free slot.
    const std::uint64_t place = (chunks_.size() - 1) << 20 | chunk.size();
    slots_[slotOf(key, h)] = tag(h) | (place + 1);
    chunk.push_back(static_cast<std::uint32_t>(key.size()));
    chunk.insert(chunk.end(), key.begin(), key.end());
    chunk.push_back(word);
    ++kept_;
}

void KeyTable::clear() {
    chunks_.clear();
    words_ = 0;
    std::fill(slots_.begin(), slots_.end(), 0);
    kept_ = 0;
}

std::uint64_t KeyTable::hash(const std::uint32_t* key, std::size_t size) {
    std::uint64_t h = 0x9e3779b97f4a7c15;
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ key[i]) * 0xff51afd7ed558ccd;
    // Folds high bits into the low ones, which choose the slot.
    return h ^ h >> 29;
}

std::uint32_t* KeyTable::placed(std::uint64_t stored) {
    const std::uint64_t place = (stored & 0xffffffff) - 1;
    return chunks_[place >> 20].data() + (place & (MostChunkWords - 1));
}

std::size_t KeyTable::slotOf(const Key& key, std::uint64_t h) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = h & mask;; s = (s + 1) & mask) {
        const std::uint64_t stored = slots_[s];
        if (stored == 0)
            return s;
        const std::uint32_t* kept = placed(stored);
        // The length is compared first, so equal never reads past the kept key.
        if (tag(stored) == tag(h) && kept[0] == key.size() &&
            std::equal(key.begin(), key.end(), kept + 1))
            return s;
    }
}

void KeyTable::grow() {
    slots_.assign(slots_.size() * 2, 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
        const std::vector<std::uint32_t>& chunk = chunks_[c];
        // Steps over the length, the key and its word: a key of 3 words at 0 puts the next at 5.
        for (std::size_t at = 0; at < chunk.size(); at += chunk[at] + 2) {
            const std::uint64_t h = hash(chunk.data() + at + 1, chunk[at]);
            std::size_t s = h & mask;
            while (slots_[s] != 0)
                s = (s + 1) & mask;
            slots_[s] = tag(h) | ((c << 20 | at) + 1);
        }
    }
}

/* ---- Judgements and nearing cells of lines */

std::optional<std::uint32_t> Judgements::find(const KeyTable::Key& key, const RouteQuery*& routes) {
    const std::uint32_t* word = table_.find(key);
    if (word == nullptr)
        return std::nullopt;
    // A word of 7 means verdict 1 and routes from index 2, as 7 >> 1 is 3.
    routes = (*word >> 1) == 0 ? nullptr : routes_.data() + (*word >> 1) - 1;
    return *word & 1;
}

const RouteQuery* Judgements::keep(const KeyTable::Key& key, std::uint32_t verdict,
                                   const std::vector<RouteQuery>& routes) {
    if (table_.words() + key.size() + 2 > maxWords_ ||
        routes_.size() + routes.size() > maxRoutes_) {
        table_.clear();
        routes_.clear();
    }
    if (routes.empty()) {
        table_.add(key, verdict);
        return nullptr;
    }
    const std::size_t start = routes_.size();
    table_.add(key, verdict | static_cast<std::uint32_t>(start + 1) << 1);
    routes_.insert(routes_.end(), routes.begin(), routes.end());
    // Only the start is kept in the word, so this flag marks where the run ends.
    routes_.back().last = true;
    // Holds only until the next keep, which may move or clear the routes.
    return routes_.data() + start;
}

bool Nearings::find(const KeyTable::Key& key, Reads& cells) {
    const std::uint32_t* at = table_.find(key);
    if (at == nullptr)
        return false;
    const std::uint32_t* row = cells_.data() + *at;
    for (std::uint32_t n = *row++; n > 0; --n, row += 2) {
        // Adds to what cells already holds. The row is in the top 8 bits, its crossed columns in
        // the low 24.
        cells.crossed[row[0] >> 24] |= row[0] & 0xffffff;
        cells.stops[row[0] >> 24] |= row[1];
    }
    return true;
}

void Nearings::keep(const KeyTable::Key& key, const Reads& cells, int rows) {
    // Reckons with the worst case, two words for every row and one for the count.
    if (table_.words() + key.size() + 2 > maxWords_ || cells_.size() + 2 * rows + 1 > maxWords_) {
        table_.clear();
        cells_.clear();
    }
    table_.add(key, static_cast<std::uint32_t>(cells_.size()));
    const std::size_t count = cells_.size();
    cells_.push_back(0);
    for (int r = 0; r < rows; ++r) {
        const auto at = static_cast<std::size_t>(r);
        if ((cells.crossed[at] | cells.stops[at]) == 0)
            continue;
        cells_.push_back(static_cast<std::uint32_t>(r) << 24 | cells.crossed[at]);
        cells_.push_back(cells.stops[at]);
        // Reached by index, as the pushes may have moved the vector.
        ++cells_[count];
    }
}

/* ---- Verdicts shared by siblings */

Siblings::Siblings(std::size_t slots)
    : size_(slots), shift_(64 - std::countr_zero(std::max<std::size_t>(slots, 1))) {}

std::optional<Siblings::Verdict> Siblings::find(std::uint64_t key, Cell first, Cell second) const {
    if (slots_.empty())
        return std::nullopt;
    for (std::size_t i = 0, at = slotOf(key); i < Probes; ++i, at = (at + 1) % size_) {
        const Slot& slot = slots_[at];
        if (slot.generation != generation_)
            return std::nullopt;
        if (slot.key == key) {
            // No further probe is needed: within a generation a key has one slot at most.
            if (isSet(slot.reads, first) || isSet(slot.reads, second))
                return std::nullopt;
            return slot.verdict;
        }
    }
    return std::nullopt;
}

void Siblings::keep(std::uint64_t key, Verdict verdict, const CellBits& reads) {
    if (size_ == 0)
        return;
    if (slots_.empty())
        slots_.resize(size_);
    // When all the slots probed hold other keys of this generation, the verdict is dropped.
    for (std::size_t i = 0, at = slotOf(key); i < Probes; ++i, at = (at + 1) % size_) {
        Slot& slot = slots_[at];
        if (slot.generation != generation_ || slot.key == key) {
            slot = {key, generation_, verdict, reads};
            return;
        }
    }
}

/* ---- Positions already searched */

void Transpositions::remember(const KeyTable::Key& key, int moves) {
    // A known position is only ever raised, even when the table is full.
    if (std::uint32_t* known = table_.find(key))
        *known = std::max(*known, static_cast<std::uint32_t>(moves));
    else if (table_.words() < maxWords_)
        table_.add(key, static_cast<std::uint32_t>(moves));
}

} // namespace quandor::solver
