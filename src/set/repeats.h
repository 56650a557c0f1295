// The patterns of a set that are byte for byte another's, with the same
// flags: a group of them matches exactly the same subjects, so one answer
// serves them all. Each group's members are filed alike (the filing reads
// only the text and the flags), so they would come in the same ranges of
// candidates; only the lowest (the leader) and the highest are filed at all:
// `first` reads a range upwards and meets the leader before the others,
// `last` reads it downwards and meets the highest first, and either stops
// there if it matches, or else no member matches; `matches` decides the
// leader and reports every member from its answer, passing the highest by.
// So a group of a thousand costs what a group of two does, and leaves out no
// match. Two bits a pattern say what it is in its group; the members are
// listed by leader, and a leader's list is found by its rank among the
// leaders, counted from the role bits (with the count before every word of
// them kept: one bit a pattern), not by a search. Built once, only read while
// matching.
#ifndef STRMATCH_SET_REPEATS_H
#define STRMATCH_SET_REPEATS_H

#include "set/hash.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace strmatch_detail {

class Repeats {
  public:
    // From the patterns' texts and flags, by index: text(id, &len) returns
    // a pointer and a length, flags(id) the flags. The patterns are sorted
    // by a hash of both, so that only patterns of one hash are compared
    // (most often the members of one group). False when out of memory.
    template <class Text, class Flags> bool build(std::uint32_t n, Text text, Flags flags) {
        Buffer<Hashed> order;
        Buffer<unsigned char> grouped; // of each place in order, once its group is made
        Buffer<std::uint32_t> group;
        if (!order.reserve(n) || !grouped.assign(n, 0) || !bits_.assign((std::size_t{n} + 31) / 32, 0))
            return false;
        for (std::uint32_t id = 0; id < n; ++id) {
            std::size_t len = 0;
            const byte *p = text(id, &len);
            order.push(Hashed{mix_bits(hash_bytes<ExactFold>(p, len) ^ (std::uint64_t{flags(id)} << 40)), id});
        }
        std::sort(order.begin(), order.end(),
                  [](const Hashed &a, const Hashed &b) { return a.hash != b.hash ? a.hash < b.hash : a.id < b.id; });
        for (std::uint32_t i = 0; i < n;) {
            std::uint32_t end = i + 1;
            while (end < n && order[end].hash == order[i].hash)
                ++end;
            // Within one hash, each group from its lowest member up.
            for (std::uint32_t a = i; end - i > 1 && a < end; ++a) {
                if (grouped[a] != 0)
                    continue;
                group.truncate(0);
                if (!group.push(order[a].id))
                    return false;
                for (std::uint32_t b = a + 1; b < end; ++b) {
                    if (grouped[b] == 0 && same(order[a].id, order[b].id, text, flags)) {
                        grouped[b] = 1;
                        if (!group.push(order[b].id))
                            return false;
                    }
                }
                if (group.size() > 1 && !add_group(group.data(), group.size()))
                    return false;
            }
            i = end;
        }
        std::sort(groups_.begin(), groups_.end(), [](const Group &a, const Group &b) { return a.leader < b.leader; });
        if (!leaders_before_.assign(bits_.size(), 0))
            return false;
        std::uint32_t leaders = 0;
        for (std::size_t w = 0; w < bits_.size(); ++w) {
            leaders_before_[w] = leaders;
            leaders += count_leaders(bits_[w]);
        }
        return true;
    }

    // Whether a lower pattern is the same as pattern `id`.
    bool repeats(std::uint32_t id) const { return (role(id) & kRepeat) != 0; }
    // Whether higher patterns are the same as pattern `id`.
    bool repeated(std::uint32_t id) const { return role(id) == kLeader; }

    // Both of the above from one read of the role bits.
    struct Role {
        unsigned bits;
        bool repeats() const { return (bits & kRepeat) != 0; }
        bool repeated() const { return bits == kLeader; }
    };
    Role role_of(std::uint32_t id) const { return Role{role(id)}; }
    // Whether pattern `id` is filed: it is alone, a leader or the highest of its group.
    bool filed(std::uint32_t id) const { return role(id) != kBetween; }

    // The patterns that repeat the leader `id` (repeated(id)), ascending.
    struct Members {
        const std::uint32_t *begin;
        const std::uint32_t *end;
    };
    Members members(std::uint32_t id) const {
        const Group &g = groups_[leader_rank(id)];
        return Members{members_.data() + g.begin, members_.data() + g.end};
    }

  private:
    // The role of a pattern, two bits.
    static constexpr unsigned kAlone = 0, kLeader = 1, kRepeat = 2, kHighest = kRepeat, kBetween = kRepeat | 1;

    struct Group {
        std::uint32_t leader;
        std::uint32_t begin, end; // its repeats in members_
    };

    struct Hashed {
        std::uint64_t hash;
        std::uint32_t id;
    };

    template <class Text, class Flags> static bool same(std::uint32_t a, std::uint32_t b, Text &text, Flags &flags) {
        std::size_t na = 0;
        std::size_t nb = 0;
        const byte *pa = text(a, &na);
        const byte *pb = text(b, &nb);
        return flags(a) == flags(b) && na == nb && (na == 0 || std::memcmp(pa, pb, na) == 0);
    }

    // ids[0, count), ascending, the first the leader.
    bool add_group(const std::uint32_t *ids, std::size_t count) {
        const auto at = static_cast<std::uint32_t>(members_.size());
        if (!members_.append(ids + 1, count - 1) ||
            !groups_.push(Group{ids[0], at, at + static_cast<std::uint32_t>(count - 1)}))
            return false;
        set_role(ids[0], kLeader);
        for (std::size_t k = 1; k < count; ++k)
            set_role(ids[k], k + 1 == count ? kHighest : kBetween);
        return true;
    }

    // The leaders among the 32 roles of a word of bits_: a bit at the low
    // place of each role that is kLeader (01), counted in parallel.
    static std::uint32_t count_leaders(std::uint64_t roles) {
        std::uint64_t x = roles & ~(roles >> 1) & 0x5555555555555555u; // a count of 0 or 1 in each 2 bits
        x = (x & 0x3333333333333333u) + (x >> 2 & 0x3333333333333333u);
        x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
        return static_cast<std::uint32_t>((x * 0x0101010101010101u) >> 56);
    }

    // The place of the leader `id` among the leaders, ascending: that of
    // its group, as the groups are sorted by leader once built.
    std::uint32_t leader_rank(std::uint32_t id) const {
        const std::uint64_t below = (std::uint64_t{1} << (2 * (id % 32))) - 1; // the roles of lower ids
        return leaders_before_[id / 32] + count_leaders(bits_[id / 32] & below);
    }

    unsigned role(std::uint32_t id) const { return bits_[id / 32] >> (2 * (id % 32)) & 3; }
    void set_role(std::uint32_t id, unsigned r) { bits_[id / 32] |= std::uint64_t{r} << (2 * (id % 32)); }

    Buffer<std::uint64_t> bits_;
    Buffer<std::uint32_t> leaders_before_; // of each word of bits_, the leaders in the words before
    Buffer<std::uint32_t> members_;
    Buffer<Group> groups_;
};

} // namespace strmatch_detail

#endif
