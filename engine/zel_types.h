// Shared vocabulary of the calculation engine: life-cycle state, calculation
// rules, and the fixed arrays of the ten duty-cycle points and the seven
// payback columns.
#pragma once

#include <array>
#include <bitset>
#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

// Every engine object keeps one of these; a query on an object that is not
// Initialized answers its neutral value and a command does nothing.
enum TZelClassState : std::uint8_t { Uninitialized = 0, Initializing = 1, Initialized = 2 };

// Which calculation rules the system analysis follows. The program always runs
// in bcmZelwood; bcmMorlund differs in the hp/kW factor and a few analysis rules.
enum TZelCompatibilityMode : std::uint8_t { bcmZelwood = 0, bcmMorlund = 1 };

// A fixed-size array addressed from 1 to N, the way the duty-cycle points and
// payback columns are numbered everywhere in the program. Callers check their
// indexes; an index outside 1..N here is a programming error.
template <typename T, int N> class TZelFixedArray {
public:
    static constexpr int Low = 1;
    static constexpr int High = N;

    static constexpr bool InRange(int index) { return index >= Low && index <= High; }

    T& operator[](int index) {
        assert(InRange(index));
        return m_items[static_cast<std::size_t>(index - 1)];
    }
    const T& operator[](int index) const {
        assert(InRange(index));
        return m_items[static_cast<std::size_t>(index - 1)];
    }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    void Fill(const T& value) { m_items.fill(value); }

    friend bool operator==(const TZelFixedArray&, const TZelFixedArray&) = default;

private:
    std::array<T, N> m_items{};
};

// Number of duty-cycle points of a system and of payback columns of a table.
inline constexpr int FlowPointCount = 10;
inline constexpr int PaybackColumnCount = 7;

using TFlowPercentArray_Boolean = TZelFixedArray<bool, FlowPointCount>;
using TFlowPercentArray_Word = TZelFixedArray<std::uint16_t, FlowPointCount>;
using TFlowPercentArray_String = TZelFixedArray<std::string, FlowPointCount>;
using TFlowPercentArray_Single = TZelFixedArray<float, FlowPointCount>;
using TPaybackYearArray_Single = TZelFixedArray<float, PaybackColumnCount>;

// Growable array of strings, indexed from 0.
using TZelStringArray = std::vector<std::string>;

// A set of byte values.
using TZelByteSet = std::bitset<256>;
