/*
 * Implements integer conditions, branching on their outcome, and the bitwise and arithmetic
 * operations. ConditionBuilder edits one shared condition, and ConditionResult checks a condition
 * and runs the matching branch. Calculate goes through a shared template to the operation for its
 * value type, so the overflow and zero-divisor rules live only in those operations.
 */
#include "framework/common/Conditions.h"

#include <limits>
#include <stdexcept>

namespace Velmora::Common::Impl {

// _equality is declared before _condition in the class, so it is ready when the condition copies
// the pointer.
ConditionBuilder::ConditionBuilder()
    : _equality(std::make_shared<EqualityComparer<int>>()),
      _condition(std::make_shared<Condition<int>>(_equality)) {}

// WithEquality(GreaterThan, 5, 3) makes Check return true. Before the first call the condition
// compares 0 with 0 for equality, which is also true.
ConditionBuilder& ConditionBuilder::WithEquality(EqualityOperator type, int value1, int value2) {
    _condition->SetType(type);
    _condition->SetValue1(value1);
    _condition->SetValue2(value2);
    return *this;
}

// The caller shares ownership, so the condition may outlive the builder.
std::shared_ptr<Api::ICondition> ConditionBuilder::Build() {
    return _condition;
}

void ConditionResult::Result(Api::ICondition& condition, const std::function<void()>& isTrue,
                             const std::function<void()>& isFalse) {
    // Only the chosen branch is tested for presence, so the other may be empty without an error.
    if (condition.Check()) {
        if (!isTrue) throw std::invalid_argument("isTrue");
        isTrue();
    } else {
        if (!isFalse) throw std::invalid_argument("isFalse");
        isFalse();
    }
}

// The commands are borrowed, not owned, and Undo is not called here.
void ConditionResult::Result(Api::ICondition& condition, Api::ICommand* isTrue, Api::ICommand* isFalse) {
    if (condition.Check()) {
        if (!isTrue) throw std::invalid_argument("isTrue");
        isTrue->Execute();
    } else {
        if (!isFalse) throw std::invalid_argument("isFalse");
        isFalse->Execute();
    }
}

// ---- Bitwise ----

bool Bitwise::Not(bool value) {
    // The bool overloads stay outside the macro below because ~true is the int -2, which converts
    // back to true.
    return !value;
}
bool Bitwise::Or(bool value1, bool value2) {
    return value1 || value2;
}
bool Bitwise::And(bool value1, bool value2) {
    return value1 && value2;
}
bool Bitwise::Xor(bool value1, bool value2) {
    return value1 != value2;
}

// Operands narrower than int are promoted first, so the cast brings the result back to T: for
// uint8, ~15 is -16 and becomes 240.
#define VELMORA_BITWISE_DEF(T)                  \
    T Bitwise::Not(T value) {                   \
        return static_cast<T>(~value);          \
    }                                           \
    T Bitwise::Or(T value1, T value2) {         \
        return static_cast<T>(value1 | value2); \
    }                                           \
    T Bitwise::And(T value1, T value2) {        \
        return static_cast<T>(value1 & value2); \
    }                                           \
    T Bitwise::Xor(T value1, T value2) {        \
        return static_cast<T>(value1 ^ value2); \
    }
// This list must match VELMORA_BITWISE_DECL in the header, or a declared override has no
// definition.
VELMORA_BITWISE_DEF(std::uint8_t)
VELMORA_BITWISE_DEF(std::int8_t)
VELMORA_BITWISE_DEF(std::int32_t)
VELMORA_BITWISE_DEF(std::uint32_t)
VELMORA_BITWISE_DEF(std::int64_t)
VELMORA_BITWISE_DEF(std::uint64_t)
#undef VELMORA_BITWISE_DEF

// ---- Mathematical ----

namespace {
// Both values have type T, so overload resolution picks T's own operation on m.
template <class T, class M>
T calculate(M& m, MathematicalOperator type, T value1, T value2) {
    switch (type) {
        case MathematicalOperator::Subtract:
            return m.Subtract(value1, value2);
        case MathematicalOperator::Multiply:
            return m.Multiply(value1, value2);
        case MathematicalOperator::Divide:
            return m.Divide(value1, value2);
        default:
            return m.Add(value1, value2);
    }
}
// Two's-complement wrap-around without signed overflow.
std::int32_t wrap(std::uint32_t v) {
    // The conversion is modulo 2^32: 2147483647 + 1 is 2147483648 unsigned and becomes
    // -2147483648.
    return static_cast<std::int32_t>(v);
}
}  // namespace

std::int32_t Mathematical::Add(std::int32_t value1, std::int32_t value2) {
    return wrap(static_cast<std::uint32_t>(value1) + static_cast<std::uint32_t>(value2));
}
std::int32_t Mathematical::Subtract(std::int32_t value1, std::int32_t value2) {
    return wrap(static_cast<std::uint32_t>(value1) - static_cast<std::uint32_t>(value2));
}
// Signed and unsigned products share their low 32 bits, so -2 * 3 still gives -6.
std::int32_t Mathematical::Multiply(std::int32_t value1, std::int32_t value2) {
    return wrap(static_cast<std::uint32_t>(value1) * static_cast<std::uint32_t>(value2));
}
std::int32_t Mathematical::Divide(std::int32_t value1, std::int32_t value2) {
    // Both guards avoid undefined integer division: by zero, and the minimum over -1, whose
    // quotient 2147483648 does not fit.
    if (value2 == 0) return 0;
    if (value1 == std::numeric_limits<std::int32_t>::min() && value2 == -1) return value1;
    return value1 / value2;
}
std::int32_t Mathematical::Calculate(MathematicalOperator type, std::int32_t value1, std::int32_t value2) {
    return calculate(*this, type, value1, value2);
}

float Mathematical::Add(float value1, float value2) {
    return value1 + value2;
}
float Mathematical::Subtract(float value1, float value2) {
    return value1 - value2;
}
float Mathematical::Multiply(float value1, float value2) {
    return value1 * value2;
}
// Needs no zero guard: 1/0 gives infinity and 0/0 gives NaN.
float Mathematical::Divide(float value1, float value2) {
    return value1 / value2;
}
float Mathematical::Calculate(MathematicalOperator type, float value1, float value2) {
    return calculate(*this, type, value1, value2);
}

double Mathematical::Add(double value1, double value2) {
    return value1 + value2;
}
double Mathematical::Subtract(double value1, double value2) {
    return value1 - value2;
}
double Mathematical::Multiply(double value1, double value2) {
    return value1 * value2;
}
double Mathematical::Divide(double value1, double value2) {
    return value1 / value2;
}
double Mathematical::Calculate(MathematicalOperator type, double value1, double value2) {
    return calculate(*this, type, value1, value2);
}

// The sum is computed as int and then cut to 8 bits, so 250 + 10 gives 4.
std::uint8_t Mathematical::Add(std::uint8_t value1, std::uint8_t value2) {
    return static_cast<std::uint8_t>(value1 + value2);
}
// A negative difference wraps: 3 - 5 gives 254.
std::uint8_t Mathematical::Subtract(std::uint8_t value1, std::uint8_t value2) {
    return static_cast<std::uint8_t>(value1 - value2);
}
// Keeps the low 8 bits: 16 * 20 is 320 and gives 64.
std::uint8_t Mathematical::Multiply(std::uint8_t value1, std::uint8_t value2) {
    return static_cast<std::uint8_t>(value1 * value2);
}
std::uint8_t Mathematical::Divide(std::uint8_t value1, std::uint8_t value2) {
    // The quotient never exceeds value1, so this cast loses nothing.
    return value2 == 0 ? std::uint8_t{0} : static_cast<std::uint8_t>(value1 / value2);
}
std::uint8_t Mathematical::Calculate(MathematicalOperator type, std::uint8_t value1, std::uint8_t value2) {
    return calculate(*this, type, value1, value2);
}

}  // namespace Velmora::Common::Impl
