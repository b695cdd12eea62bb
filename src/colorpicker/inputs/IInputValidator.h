#pragma once

namespace hideout {

// A part that checks and applies what the user typed.
template <class T>
class IInputValidator {
public:
    virtual ~IInputValidator() = default;
    virtual void Validate(const T& input) = 0;
};

} // namespace hideout
