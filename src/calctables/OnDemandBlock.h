#pragma once
// A block of figures that is stored only once something may be written to
// it.
//
// A balance row can carry thousands of sub-accounts, and a load fills few
// of each one's figures: the trial balance fills the current year's debit
// and credit, while the earlier years' periods, the budgets and the flags
// stay zero unless an accumulation asks for them. Kept inline, those blocks
// made every sub-account some two kilobytes, allocated and zeroed whether
// used or not. Here a block that was never touched is a null pointer: a
// read through a const object gives the zeros an untouched block holds,
// while a non-const index (which may be written through) makes the block
// first. Copies are deep, so a copied row never shares its figures.
//
// Block is a std::array or a TIndexedAmounts; the operations are those the
// calculations use on either.

#include <memory>
#include <utility>

template <class Block>
class TOnDemandBlock final {
public:
    TOnDemandBlock() = default;
    TOnDemandBlock(const TOnDemandBlock& other)
        : block_(other.block_ ? std::make_unique<Block>(*other.block_) : nullptr)
    {}
    TOnDemandBlock& operator=(const TOnDemandBlock& other)
    {
        if (this != &other)
            block_ = other.block_ ? std::make_unique<Block>(*other.block_) : nullptr;
        return *this;
    }
    TOnDemandBlock(TOnDemandBlock&&) noexcept = default;
    TOnDemandBlock& operator=(TOnDemandBlock&&) noexcept = default;
    ~TOnDemandBlock() = default;

    // Whether the block has been made (tests and measurements ask).
    bool Made() const noexcept { return block_ != nullptr; }

    // The block to write to, made zero on first use.
    Block& Get()
    {
        if (!block_)
            block_ = std::make_unique<Block>();
        return *block_;
    }
    // The block to read: the shared zero block while none was made.
    const Block& Get() const { return block_ ? *block_ : Zero(); }

    template <class Index>
    decltype(auto) operator[](Index index)
    {
        return Get()[index];
    }
    template <class Index>
    decltype(auto) operator[](Index index) const
    {
        return Get()[index];
    }

    auto begin() { return Get().begin(); }
    auto end() { return Get().end(); }
    auto begin() const { return Get().begin(); }
    auto end() const { return Get().end(); }

    // Back to zero: the block is released.
    void Clear() noexcept { block_.reset(); }
    // Every figure the value; zero releases the block, as Clear does.
    template <class Value>
    void fill(const Value& value)
    {
        if (value == Value{})
            Clear();
        else
            Get().fill(value);
    }

private:
    static const Block& Zero()
    {
        static const Block zero{};
        return zero;
    }

    std::unique_ptr<Block> block_;
};
