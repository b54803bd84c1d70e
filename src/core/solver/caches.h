// What the search keeps so as not to work it out again: tables of whole keys, the judgements of
// lines and their nearing cells, the verdicts shared by sibling positions, and the positions
// searched. Each has a size past which it forgets (docs/solver.md, claim 16).
#pragma once

#include "core/solver/bits.h"
#include "core/solver/routes.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quandor::solver {

// Words kept by keys of words, the keys kept whole, so that two keys are never taken for one.
// The keys lie in chunks, each filled before the next is taken, so that none is ever copied as
// the table grows: a key's place is its chunk << 20 | where it starts in it.
class KeyTable {
public:
    using Key = std::vector<std::uint32_t>;

    // The word kept for the key, or nothing.
    std::uint32_t* find(const Key& key);
    // Keeps a word for a key not kept yet.
    void add(const Key& key, std::uint32_t word);

    std::size_t size() const { return kept_; }
    std::size_t words() const { return words_; } // the words of the chunks taken
    void clear();

private:
    static constexpr std::size_t MostChunkWords = std::size_t{1} << 20;

    static std::uint64_t hash(const std::uint32_t* key, std::size_t size);
    // The high half of the hash tells most different keys apart without reading them.
    static std::uint64_t tag(std::uint64_t h) { return h & ~std::uint64_t{0xffffffff}; }
    // Where a stored slot's key starts: its length, then its words.
    std::uint32_t* placed(std::uint64_t stored);
    // The slot of the key, or the free slot where it belongs.
    std::size_t slotOf(const Key& key, std::uint64_t h);
    void grow();

    std::vector<std::vector<std::uint32_t>> chunks_; // each key's length, the key, then its word
    std::size_t words_ = 0;
    std::vector<std::uint64_t> slots_ = std::vector<std::uint64_t>(1024, 0); // place + 1, or 0
    std::size_t kept_ = 0;
};

// Judgements of lines already made, each kept with all that it read: the search meets the same
// diamonds before the same blocks again and again, behind hits elsewhere on the board. A verdict
// kept is a word, its low bit the verdict and the rest where its routes start, plus one.
class Judgements {
public:
    // maxWords of keys and maxRoutes routes at the most; past that, all are forgotten and judged
    // again when met. None: nothing is kept.
    Judgements(std::size_t maxWords, std::size_t maxRoutes)
        : maxWords_(maxWords), maxRoutes_(maxRoutes) {}

    bool keeps() const { return maxWords_ > 0 && maxRoutes_ > 0; }
    std::optional<std::uint32_t> find(const KeyTable::Key& key, const RouteQuery*& routes);
    // Keeps the routes too when there are any, and gives where they are now kept.
    const RouteQuery* keep(const KeyTable::Key& key, std::uint32_t verdict,
                           const std::vector<RouteQuery>& routes);

private:
    std::size_t maxWords_;
    std::size_t maxRoutes_;
    KeyTable table_;
    std::vector<RouteQuery> routes_;
};

// The nearing cells of lines already worked out (LineBound::nearingCells), each kept with all that
// its judgement read, a row's two words for each row that has any.
class Nearings {
public:
    // maxWords of keys and cells at the most; past that, all are forgotten. None: nothing is kept.
    explicit Nearings(std::size_t maxWords) : maxWords_(maxWords) {}

    bool keeps() const { return maxWords_ > 0; }
    bool find(const KeyTable::Key& key, Reads& cells);
    void keep(const KeyTable::Key& key, const Reads& cells, int rows);

private:
    std::size_t maxWords_;
    KeyTable table_;
    std::vector<std::uint32_t> cells_;
};

// Verdicts on lines after a hit, kept for the positions beside the one it was made from (claim
// 14). A verdict kept under a key stands unless one of two cells is among those it read.
class Siblings {
public:
    struct Verdict {
        bool inReach;
        bool routed;
    };

    // slots: a power of two, or 0 to keep none.
    explicit Siblings(std::size_t slots);

    void forget() { ++generation_; }
    // The verdict kept under key, if it read neither cell.
    std::optional<Verdict> find(std::uint64_t key, Cell first, Cell second) const;
    // reads: every cell the verdict read.
    void keep(std::uint64_t key, Verdict verdict, const CellBits& reads);

private:
    static constexpr std::size_t Probes = 4;
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t generation = 0;
        Verdict verdict{};
        CellBits reads{};
    };

    std::size_t slotOf(std::uint64_t key) const {
        return shift_ >= 64 ? 0 : static_cast<std::size_t>((key * 0x9e3779b97f4a7c15u) >> shift_);
    }

    std::size_t size_;
    int shift_;
    std::vector<Slot> slots_; // made at the first verdict kept
    std::uint32_t generation_ = 1;
};

// Remembers, for positions searched to the end, how many more moves are known not to clear the
// stage from them (claim 3).
class Transpositions {
public:
    static constexpr int Never = 255; // no number of moves clears the stage from there

    // maxWords of keys at the most; past that, new positions are searched again when met.
    explicit Transpositions(std::size_t maxWords) : maxWords_(maxWords) {}

    // The moves known not to suffice from the position; -1 when it was not searched.
    int shortOf(const KeyTable::Key& key) {
        const std::uint32_t* moves = table_.find(key);
        return moves == nullptr ? -1 : static_cast<int>(*moves);
    }
    // moves: up to Never - 1, or Never.
    void remember(const KeyTable::Key& key, int moves);

private:
    std::size_t maxWords_;
    KeyTable table_;
};

} // namespace quandor::solver
