#pragma once
// Value operations of the framework.
//   EqualityOperator, BitwiseOperator, MathematicalOperator    operator enums
//   ICondition, ICommand, IEquality<T>, IBitwise<...>, IMathematical<...>, IBuilder<...>,
//   IConditionResult                                           interfaces
//   EqualityComparer<T>, Condition<T>, ConditionBuilder,
//   ConditionResult, Bitwise, Mathematical                     implementations
// A generic operation of an interface becomes an interface template over the value type; an
// interface that joins several such instances (IBitwise, IMathematical) is the template with no
// argument, IBitwise<>, and likewise the marker IBuilder<> under IBuilder<T>.
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>

namespace Velmora::Common::Api {

/// Comparison chosen by Check.
enum class EqualityOperator : std::int32_t {
    Equal = 0,
    NotEqual = 1,
    GreaterThan = 2,
    LessThan = 3,
    GreaterThanOrEqual = 4,
    LessThanOrEqual = 5
};
/// Bitwise operation names (no operation takes this enum).
enum class BitwiseOperator : std::int32_t { Not = 0, Or = 1, And = 2, Xor = 3 };
/// Arithmetic chosen by Calculate.
enum class MathematicalOperator : std::int32_t { Add = 0, Subtract = 1, Multiply = 2, Divide = 3 };

/// A yes/no test.
class ICondition {
  public:
    virtual ~ICondition() = default;
    /// Evaluates the condition.
    virtual bool Check() = 0;
};

/// An undoable action.
class ICommand {
  public:
    virtual ~ICommand() = default;
    virtual void Execute() = 0;
    virtual void Undo() = 0;
};

/// Comparisons of two values of type T by T's three-way comparison.
template <class T>
class IEquality {
  public:
    virtual ~IEquality() = default;
    virtual bool Equal(const T& value1, const T& value2) = 0;
    virtual bool NotEqual(const T& value1, const T& value2) = 0;
    virtual bool GreaterThan(const T& value1, const T& value2) = 0;
    virtual bool LessThan(const T& value1, const T& value2) = 0;
    virtual bool GreaterThanOrEqual(const T& value1, const T& value2) = 0;
    virtual bool LessThanOrEqual(const T& value1, const T& value2) = 0;
    /// The comparison named by `type`; a value outside 1..5 compares for equality.
    virtual bool Check(EqualityOperator type, const T& value1, const T& value2) = 0;
};

/// IBitwise<T>: bitwise operations on T; IBitwise<> joins them for bool and the integer types.
template <class... T>
class IBitwise;

template <class T>
class IBitwise<T> {
  public:
    virtual ~IBitwise() = default;
    virtual T Not(T value) = 0;
    virtual T Or(T value1, T value2) = 0;
    virtual T And(T value1, T value2) = 0;
    virtual T Xor(T value1, T value2) = 0;
};

template <>
class IBitwise<> : public IBitwise<bool>,
                   public IBitwise<std::uint8_t>,
                   public IBitwise<std::int8_t>,
                   public IBitwise<std::int32_t>,
                   public IBitwise<std::uint32_t>,
                   public IBitwise<std::int64_t>,
                   public IBitwise<std::uint64_t> {
  public:
#define VELMORA_JOIN_BITWISE(T) \
    using IBitwise<T>::Not;     \
    using IBitwise<T>::Or;      \
    using IBitwise<T>::And;     \
    using IBitwise<T>::Xor;
    VELMORA_JOIN_BITWISE(bool)
    VELMORA_JOIN_BITWISE(std::uint8_t)
    VELMORA_JOIN_BITWISE(std::int8_t)
    VELMORA_JOIN_BITWISE(std::int32_t)
    VELMORA_JOIN_BITWISE(std::uint32_t)
    VELMORA_JOIN_BITWISE(std::int64_t)
    VELMORA_JOIN_BITWISE(std::uint64_t)
#undef VELMORA_JOIN_BITWISE
};

/// IMathematical<T>: arithmetic on T; IMathematical<> joins it for int32, float, double, uint8.
template <class... T>
class IMathematical;

template <class T>
class IMathematical<T> {
  public:
    virtual ~IMathematical() = default;
    virtual T Add(T value1, T value2) = 0;
    virtual T Subtract(T value1, T value2) = 0;
    virtual T Multiply(T value1, T value2) = 0;
    virtual T Divide(T value1, T value2) = 0;
    /// Subtract (1), Multiply (2) or Divide (3); any other value adds.
    virtual T Calculate(MathematicalOperator type, T value1, T value2) = 0;
};

template <>
class IMathematical<> : public IMathematical<std::int32_t>,
                        public IMathematical<float>,
                        public IMathematical<double>,
                        public IMathematical<std::uint8_t> {
  public:
#define VELMORA_JOIN_MATH(T)          \
    using IMathematical<T>::Add;      \
    using IMathematical<T>::Subtract; \
    using IMathematical<T>::Multiply; \
    using IMathematical<T>::Divide;   \
    using IMathematical<T>::Calculate;
    VELMORA_JOIN_MATH(std::int32_t)
    VELMORA_JOIN_MATH(float)
    VELMORA_JOIN_MATH(double)
    VELMORA_JOIN_MATH(std::uint8_t)
#undef VELMORA_JOIN_MATH
};

/// IBuilder<>: marker of builders; IBuilder<T> builds a T.
template <class... T>
class IBuilder;

template <>
class IBuilder<> {
  public:
    virtual ~IBuilder() = default;
};

template <class T>
class IBuilder<T> : public IBuilder<> {
  public:
    virtual T Build() = 0;
};

}  // namespace Velmora::Common::Api

namespace Velmora::Common::Impl {

using Api::EqualityOperator;
using Api::MathematicalOperator;

/// Runs one of two branches on a condition's outcome.
class IConditionResult {
  public:
    virtual ~IConditionResult() = default;
    /// Checks `condition` once and calls `isTrue` or `isFalse`; the chosen one must be given.
    virtual void Result(Api::ICondition& condition, const std::function<void()>& isTrue,
                        const std::function<void()>& isFalse) = 0;
    /// Checks `condition` once and executes `isTrue` or `isFalse`; the chosen one must be given.
    virtual void Result(Api::ICondition& condition, Api::ICommand* isTrue, Api::ICommand* isFalse) = 0;
};

/// IEquality<T> by T's own three-way comparison (<=>). Values that are unordered (NaN) are
/// neither equal, less nor greater, so only NotEqual holds for them.
template <class T>
class EqualityComparer : public Api::IEquality<T> {
  public:
    bool Equal(const T& value1, const T& value2) override { return (value1 <=> value2) == 0; }
    bool NotEqual(const T& value1, const T& value2) override { return (value1 <=> value2) != 0; }
    bool GreaterThan(const T& value1, const T& value2) override { return (value1 <=> value2) > 0; }
    bool LessThan(const T& value1, const T& value2) override { return (value1 <=> value2) < 0; }
    bool GreaterThanOrEqual(const T& value1, const T& value2) override { return (value1 <=> value2) >= 0; }
    bool LessThanOrEqual(const T& value1, const T& value2) override { return (value1 <=> value2) <= 0; }
    bool Check(EqualityOperator type, const T& value1, const T& value2) override {
        switch (type) {
            case EqualityOperator::NotEqual:
                return NotEqual(value1, value2);
            case EqualityOperator::GreaterThan:
                return GreaterThan(value1, value2);
            case EqualityOperator::LessThan:
                return LessThan(value1, value2);
            case EqualityOperator::GreaterThanOrEqual:
                return GreaterThanOrEqual(value1, value2);
            case EqualityOperator::LessThanOrEqual:
                return LessThanOrEqual(value1, value2);
            default:
                return Equal(value1, value2);
        }
    }
};

/// A comparison of two stored values, evaluated on each Check.
template <class T>
class Condition : public Api::ICondition {
  public:
    /// `equality` must be given; the operator starts as Equal.
    explicit Condition(std::shared_ptr<Api::IEquality<T>> equality) : _equality(std::move(equality)) {}

    void SetType(EqualityOperator type) { _type = type; }
    void SetValue1(const T& value) { _value1 = value; }
    void SetValue2(const T& value) { _value2 = value; }
    bool Check() override { return _equality->Check(_type, _value1, _value2); }

  private:
    std::shared_ptr<Api::IEquality<T>> _equality;
    EqualityOperator _type = EqualityOperator::Equal;
    T _value1{};
    T _value2{};
};

/// Builds one integer condition; every Build returns that same condition object.
class ConditionBuilder : public Api::IBuilder<> {
  public:
    ConditionBuilder();
    /// Sets the operator and both values of the condition; returns the builder.
    ConditionBuilder& WithEquality(EqualityOperator type, int value1, int value2);
    /// The builder's one condition (later WithEquality calls change it too).
    std::shared_ptr<Api::ICondition> Build();

  private:
    std::shared_ptr<Api::IEquality<int>> _equality;
    std::shared_ptr<Condition<int>> _condition;
};

/// IConditionResult: a missing chosen branch is an std::invalid_argument naming it.
class ConditionResult : public IConditionResult {
  public:
    void Result(Api::ICondition& condition, const std::function<void()>& isTrue,
                const std::function<void()>& isFalse) override;
    void Result(Api::ICondition& condition, Api::ICommand* isTrue, Api::ICommand* isFalse) override;
};

/// Logical operations on bool, bitwise ones on the integer types (results keep the type's width).
class Bitwise : public Api::IBitwise<> {
  public:
    bool Not(bool value) override;
    bool Or(bool value1, bool value2) override;
    bool And(bool value1, bool value2) override;
    bool Xor(bool value1, bool value2) override;
#define VELMORA_BITWISE_DECL(T)         \
    T Not(T value) override;            \
    T Or(T value1, T value2) override;  \
    T And(T value1, T value2) override; \
    T Xor(T value1, T value2) override;
    VELMORA_BITWISE_DECL(std::uint8_t)
    VELMORA_BITWISE_DECL(std::int8_t)
    VELMORA_BITWISE_DECL(std::int32_t)
    VELMORA_BITWISE_DECL(std::uint32_t)
    VELMORA_BITWISE_DECL(std::int64_t)
    VELMORA_BITWISE_DECL(std::uint64_t)
#undef VELMORA_BITWISE_DECL
};

/// Arithmetic: int32 wraps in two's complement and divides toward zero (a zero divisor gives 0,
/// the smallest value over -1 gives the dividend); uint8 works modulo 256 (a zero divisor gives 0);
/// float and double follow IEEE rules.
class Mathematical : public Api::IMathematical<> {
  public:
#define VELMORA_MATH_DECL(T)                 \
    T Add(T value1, T value2) override;      \
    T Subtract(T value1, T value2) override; \
    T Multiply(T value1, T value2) override; \
    T Divide(T value1, T value2) override;   \
    T Calculate(MathematicalOperator type, T value1, T value2) override;
    VELMORA_MATH_DECL(std::int32_t)
    VELMORA_MATH_DECL(float)
    VELMORA_MATH_DECL(double)
    VELMORA_MATH_DECL(std::uint8_t)
#undef VELMORA_MATH_DECL
};

}  // namespace Velmora::Common::Impl
