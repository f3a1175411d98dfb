#pragma once

#include <picpopup/Error.h>
#include <picpopup/forms/Arith.h>
#include <picpopup/forms/Control.h>
#include <picpopup/forms/Error.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace picpopup::forms {

// Windowless controls of one kind sharing a name, told apart by a 16-bit element index.
// Element 0 comes from the form's template and is the model of every element loaded later.
//
// Elements are built in place in blocks of kBlock neighbouring indexes, allocated when the first
// of them is loaded: a menu row's controls cost no allocation of their own, sit next to their
// neighbours', and keep their address for their life (the display list holds pointers to them).
template <class T>
class ControlArray {
public:
    template <class... Args>
    explicit ControlArray(DisplayList& list, Args&&... args)
    {
        T* first = Emplace(0, list, int16_t{0}, std::forward<Args>(args)...);
        first->setHandlers(&handlers_);
    }
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;
    ~ControlArray()
    {
        // In index order, as the elements were listed.
        for (Block& block : blocks_)
            for (size_t k = 0; k < kBlock; ++k)
                if (block.loaded & (Mask{1} << k))
                    block.At(k)->~T();
    }

    // Element access; fails with Overflow outside 16 bits and with "element doesn't exist".
    T& operator()(int32_t index) const
    {
        const int16_t i = ToInt16(index);
        T* element = i < 0 ? nullptr : Find(static_cast<size_t>(i));
        if (!element)
            RaiseElementMissing(i);
        return *element;
    }

    bool Exists(int32_t index) const { return index >= 0 && Find(static_cast<size_t>(index)) != nullptr; }

    // Creates element n as an invisible copy of element 0's current properties.
    void Load(int32_t index)
    {
        const int16_t i = ToInt16(index);
        if (i < 0)
            RaiseElementMissing(i);
        if (Exists(i))
            Raise(ErrAlreadyLoaded);
        const T& model = (*this)(LBound());
        try {
            Emplace(static_cast<size_t>(i), model, i);
        } catch (const std::bad_alloc&) {
            Raise(ErrOutOfMemory);
        }
        if (i > ubound_)
            ubound_ = i;
    }

    int16_t LBound() const { return 0; }
    int16_t UBound() const { return ubound_; }
    // How many elements exist: UBound() + 1 when none is missing.
    int32_t Count() const { return count_; }

    // Handlers of every element, present and future.
    PointerHandlers& Handlers() { return handlers_; }

private:
    // Sixteen rows of a menu per block: a few kilobytes, so that a menu of a few rows does not
    // hold many empty slots either.
    static constexpr size_t kBlock = 16;
    using Mask = uint32_t;
    static_assert(kBlock <= sizeof(Mask) * 8);

    struct Storage {
        alignas(T) std::byte bytes[kBlock * sizeof(T)];
    };
    // The mask sits beside the block's address, so that a look-up reads the element's own
    // memory and nothing else of the block.
    struct Block {
        std::unique_ptr<Storage> storage;
        Mask loaded = 0;  // bit k: slot k holds an element
        T* At(size_t k) const { return std::launder(reinterpret_cast<T*>(storage->bytes + k * sizeof(T))); }
    };

    T* Find(size_t slot) const
    {
        const size_t b = slot / kBlock, k = slot % kBlock;
        if (b >= blocks_.size() || !(blocks_[b].loaded & (Mask{1} << k)))
            return nullptr;
        return blocks_[b].At(k);
    }

    // Builds the element of `slot`, which must be free; a failing constructor leaves it free.
    template <class... Args>
    T* Emplace(size_t slot, Args&&... args)
    {
        const size_t b = slot / kBlock, k = slot % kBlock;
        if (b >= blocks_.size())
            blocks_.resize(b + 1);
        Block& block = blocks_[b];
        if (!block.storage)
            block.storage.reset(new Storage);  // the slots stay untouched until loaded
        T* element = new (block.storage->bytes + k * sizeof(T)) T(std::forward<Args>(args)...);
        block.loaded |= Mask{1} << k;
        ++count_;
        return element;
    }

    PointerHandlers handlers_;
    std::vector<Block> blocks_;
    int16_t ubound_ = 0;
    int32_t count_ = 0;
};

}  // namespace picpopup::forms
