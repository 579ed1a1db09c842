#pragma once
// base::Table<T, N>: the fixed-capacity, N-dimensional table of the procedures.
//
// Every dimension has inclusive lower and upper bounds. The first index runs
// fastest in memory (column-major), as the record writers expect. Access is
// bounds-checked and raises run-time error 9. ReDim clears; ReDimPreserve may
// change only the upper bound of the last dimension and keeps the values.
// A floating-point index is rounded half to even, as the classic tables do.
#include "base/run_error.h"

#include <QtCore/QByteArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace base {

struct Bounds {
    int lo = 0;
    int hi = -1;  // empty
    int size() const { return hi >= lo ? hi - lo + 1 : 0; }
};

template <typename T, int N>
class Table {
    static_assert(N >= 1 && N <= 4);

public:
    Table() { bounds_.fill(Bounds{}); }

    // ReDim(hi1, hi2, ...) with lower bounds 0, or ReDim({lo,hi}, {lo,hi}, ...).
    template <typename... H>
        requires(sizeof...(H) == N && (std::is_convertible_v<H, int> && ...))
    void ReDim(H... his) {
        std::array<Bounds, N> b{Bounds{0, static_cast<int>(his)}...};
        reshape(b);
    }
    void ReDim(const std::array<Bounds, N>& b) { reshape(b); }

    // Changes the upper bound of the last dimension, keeping the values.
    void ReDimPreserve(int lastHi) {
        if (N > 1 && data_.empty() && total(bounds_) == 0) {
            Raise(err::Subscript);
        }
        std::array<Bounds, N> b = bounds_;
        if (lastHi < b[N - 1].lo - 1) Raise(err::Subscript);
        b[N - 1].hi = lastHi;
        const std::size_t keep = std::min<std::size_t>(total(b), data_.size());
        std::vector<T> next(total(b), T{});
        std::copy(data_.begin(), data_.begin() + static_cast<std::ptrdiff_t>(keep), next.begin());
        data_.swap(next);
        bounds_ = b;
    }

    void Erase() { data_.assign(data_.size(), T{}); }

    template <typename... I>
        requires(sizeof...(I) == N)
    T& operator()(I... idx) {
        return data_[offset({toIndex(idx)...})];
    }
    template <typename... I>
        requires(sizeof...(I) == N)
    const T& operator()(I... idx) const {
        return data_[offset({toIndex(idx)...})];
    }

    template <typename... I>
        requires(sizeof...(I) == N)
    bool InBounds(I... idx) const {
        std::array<long long, N> i{inRangeIndex(idx)...};
        for (int d = 0; d < N; ++d)
            if (i[d] < bounds_[d].lo || i[d] > bounds_[d].hi) return false;
        return true;
    }

    int LBound(int dim = 1) const { return dimension(dim).lo; }
    int UBound(int dim = 1) const { return dimension(dim).hi; }
    const std::array<Bounds, N>& bounds() const { return bounds_; }
    std::size_t size() const { return data_.size(); }
    bool empty() const { return data_.empty(); }
    T* data() { return data_.data(); }
    const T* data() const { return data_.data(); }

    // The whole table as little-endian bytes, first index fastest.
    QByteArray ToBytes() const
        requires(std::is_arithmetic_v<T>)
    {
        QByteArray out(static_cast<qsizetype>(data_.size() * sizeof(T)), '\0');
        char* p = out.data();
        for (const T& v : data_) {
            putLE(p, v);
            p += sizeof(T);
        }
        return out;
    }
    // Fills the table from little-endian bytes; a short input leaves the rest zero.
    void FromBytes(const QByteArray& bytes)
        requires(std::is_arithmetic_v<T>)
    {
        const std::size_t n = std::min<std::size_t>(data_.size(), static_cast<std::size_t>(bytes.size()) / sizeof(T));
        std::fill(data_.begin(), data_.end(), T{});
        const char* p = bytes.constData();
        for (std::size_t i = 0; i < n; ++i, p += sizeof(T)) data_[i] = getLE(p);
    }

private:
    const Bounds& dimension(int dim) const {
        if (dim < 1 || dim > N) Raise(err::Subscript);
        return bounds_[static_cast<std::size_t>(dim - 1)];
    }
    // An index as a whole number; a value outside the int range can never be
    // inside the bounds, so it maps to a value that fails the bounds check.
    template <typename I>
    static long long inRangeIndex(I idx) {
        if constexpr (std::is_floating_point_v<I>) {
            const double r = std::nearbyint(static_cast<double>(idx));
            if (!(r >= -2147483648.0 && r <= 2147483647.0)) return static_cast<long long>(INT32_MIN) - 1;
            return static_cast<long long>(r);
        } else {
            const long long v = static_cast<long long>(idx);
            if (v < INT32_MIN || v > INT32_MAX) return static_cast<long long>(INT32_MIN) - 1;
            return v;
        }
    }
    template <typename I>
    static int toIndex(I idx) {
        const long long v = inRangeIndex(idx);
        if (v < INT32_MIN) Raise(err::Subscript);
        return static_cast<int>(v);
    }
    static std::size_t total(const std::array<Bounds, N>& b) {
        std::size_t t = 1;
        for (const auto& x : b) t *= static_cast<std::size_t>(x.size());
        return t;
    }
    void reshape(const std::array<Bounds, N>& b) {
        for (const auto& x : b)
            if (x.hi < x.lo - 1) Raise(err::Subscript);
        bounds_ = b;
        data_.assign(total(b), T{});
    }
    std::size_t offset(const std::array<int, N>& i) const {
        std::size_t off = 0, stride = 1;
        for (int d = 0; d < N; ++d) {
            if (i[d] < bounds_[d].lo || i[d] > bounds_[d].hi) Raise(err::Subscript);
            off += static_cast<std::size_t>(i[d] - bounds_[d].lo) * stride;
            stride *= static_cast<std::size_t>(bounds_[d].size());
        }
        return off;
    }
    static void putLE(char* p, T v) {
        using U = std::conditional_t<sizeof(T) == 1, uint8_t,
                  std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
        U u;
        std::memcpy(&u, &v, sizeof(T));
        for (std::size_t k = 0; k < sizeof(T); ++k) p[k] = static_cast<char>((u >> (8 * k)) & 0xFF);
    }
    static T getLE(const char* p) {
        using U = std::conditional_t<sizeof(T) == 1, uint8_t,
                  std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
        U u = 0;
        for (std::size_t k = 0; k < sizeof(T); ++k) u |= static_cast<U>(static_cast<uint8_t>(p[k])) << (8 * k);
        T v;
        std::memcpy(&v, &u, sizeof(T));
        return v;
    }

    std::array<Bounds, N> bounds_{};
    std::vector<T> data_;
};

}  // namespace base
