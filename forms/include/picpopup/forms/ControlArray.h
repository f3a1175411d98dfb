#pragma once

#include <picpopup/Error.h>
#include <picpopup/forms/Arith.h>
#include <picpopup/forms/Control.h>
#include <picpopup/forms/Error.h>

#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace picpopup::forms {

// Windowless controls of one kind sharing a name, told apart by a 16-bit element index.
// Element 0 comes from the form's template and is the model of every element loaded later.
template <class T>
class ControlArray {
public:
    template <class... Args>
    explicit ControlArray(DisplayList& list, Args&&... args)
    {
        elements_.push_back(std::make_unique<T>(list, int16_t{0}, std::forward<Args>(args)...));
        elements_.front()->setHandlers(&handlers_);
    }
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    // Element access; fails with Overflow outside 16 bits and with "element doesn't exist".
    T& operator()(int32_t index) const
    {
        const int16_t i = ToInt16(index);
        if (i < 0 || static_cast<size_t>(i) >= elements_.size() || !elements_[static_cast<size_t>(i)])
            RaiseElementMissing(i);
        return *elements_[static_cast<size_t>(i)];
    }

    bool Exists(int32_t index) const
    {
        return index >= 0 && static_cast<size_t>(index) < elements_.size() && elements_[static_cast<size_t>(index)];
    }

    // Creates element n as an invisible copy of element 0's current properties.
    void Load(int32_t index)
    {
        const int16_t i = ToInt16(index);
        if (i < 0)
            RaiseElementMissing(i);
        const auto slot = static_cast<size_t>(i);
        if (Exists(i))
            Raise(ErrAlreadyLoaded);
        const T& model = (*this)(LBound());
        try {
            if (slot >= elements_.size())
                elements_.resize(slot + 1);
            elements_[slot] = std::make_unique<T>(model, i);
        } catch (const std::bad_alloc&) {
            Raise(ErrOutOfMemory);
        }
        if (i > ubound_)
            ubound_ = i;
    }

    int16_t LBound() const { return 0; }
    int16_t UBound() const { return ubound_; }

    // Handlers of every element, present and future.
    PointerHandlers& Handlers() { return handlers_; }

private:
    PointerHandlers handlers_;
    std::vector<std::unique_ptr<T>> elements_;
    int16_t ubound_ = 0;
};

}  // namespace picpopup::forms
