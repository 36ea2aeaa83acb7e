/*
 * Operators of a compiled expression are evaluated here, along with the function-call, field,
 * parenthesis and number-literal nodes. Each node's depth is the longest path to a leaf, computed
 * once when it is built. A TExpOperator gets its operands through Bind, which also sets up the
 * direct comparison of a table field's stored text with a text literal. Evaluate first checks that
 * both operand types agree. It then hands the work to the boolean, numeric or text routine, and
 * errors are raised through RaiseExprError. Functions read their arguments lazily through
 * FetchArgument.
 */
#include "dbf/exprnodes.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "dbf/exprlink.h"
#include "dbf/funcreg.h"

namespace hb {

// Relations and "$" fall to the default, level 5, together with any code not listed.
int OperatorLevel(TExpOpCode code) {
  switch (code) {
    case opPower:
      return 2;
    case opMultiply:
    case opDivide:
      return 3;
    case opAdd:
    case opSubtract:
      return 4;
    case opNot:
      return 6;
    case opAnd:
      return 7;
    case opOr:
      return 8;
    default:
      return 5;
  }
}

const char* OperatorName(TExpOpCode code) {
  switch (code) {
    case opPower:
      return "^";
    case opMultiply:
      return "*";
    case opDivide:
      return "/";
    case opAdd:
      return "+";
    case opSubtract:
      return "-";
    case opEqual:
      return "=";
    case opNotEqual:
      return "#";
    case opGreater:
      return ">";
    case opLess:
      return "<";
    case opGreaterEqual:
      return ">=";
    case opLessEqual:
      return "<=";
    case opContained:
      return "in string";
    case opNot:
      return ".NOT.";
    case opAnd:
      return ".AND.";
    case opOr:
      return ".OR.";
  }
  return "?";
}

namespace {

// Spelling of an operator when a tree renders its text.
const char* OperatorSpelling(TExpOpCode code) {
  switch (code) {
    case opNotEqual:
      return "<>";
    case opContained:
      return "$";
    default:
      return OperatorName(code);
  }
}

// Depends on the enum order: opEqual through opLessEqual are consecutive, so opContained is not a
// relation.
bool IsRelation(TExpOpCode code) {
  return code >= opEqual && code <= opLessEqual;
}
// The codes opPower through opSubtract, the first five of the enum.
bool IsArithmetic(TExpOpCode code) {
  return code <= opSubtract;
}

// cmp is a three-way result: negative, zero or positive.
bool Relation(TExpOpCode code, int cmp) {
  switch (code) {
    case opEqual:
      return cmp == 0;
    case opNotEqual:
      return cmp != 0;
    case opGreater:
      return cmp > 0;
    case opLess:
      return cmp < 0;
    case opGreaterEqual:
      return cmp >= 0;
    case opLessEqual:
      return cmp <= 0;
    default:
      return false;
  }
}

[[noreturn]] void RequiredButInvalid(const char* what) {
  RaiseExprError("A %s value is required but invalid", {what});
}

}  // namespace

// The depth is 1 plus the deeper operand. For example, a field (depth 1) compared with a literal
// (depth 1) gives 2, and a missing operand counts as 0.
void TExpOperator::Bind(TExpNode left, TExpNode right) {
  left_ = std::move(left);
  right_ = std::move(right);
  bound_ = true;
  depth_ = 1 + std::max(left_ ? left_->Depth() : 0, right_ ? right_->Depth() : 0);
  textField_ = nullptr;
  textLiteral_ = nullptr;
  // The fast path is set up only for a field on the left and a text literal on the right, and only
  // when the field is a table field. 'X' = KLANT, the other way round, takes the general path.
  if (IsRelation(code_) && left_ && right_) {
    auto* field = dynamic_cast<TExpFieldvar*>(left_.get());
    auto* literal = dynamic_cast<TExpTextLit*>(right_.get());
    if (field && literal) {
      textField_ = dynamic_cast<TTableFieldVar*>(field->Var());
      if (textField_) textLiteral_ = &literal->Value();
    }
  }
}

// A negation needs only the right operand. Every other operator needs both, otherwise an error is
// raised before anything is evaluated.
void TExpOperator::Evaluate(TExpValue& out) const {
  if (!right_ || (code_ != opNot && !left_))
    RaiseExprError("Target value missing for %s operation", {OperatorName(code_)});
  if (code_ == opNot) {
    right_->Evaluate(out);
    if (out.Type != etBoolean) RequiredButInvalid("boolean");
    out.Bool = !out.Bool;
    return;
  }
  if (textField_) {
    // What the general path below gives for a text field and a text literal.
    std::string_view text;
    // When the field's value is not its stored text (TextView gives false), the general path below
    // evaluates both sides.
    if (textField_->TextView(text)) {
      // Equality compares without ordering. Only <, >, <= and >= ask CompareExprText for an order.
      const bool order = code_ != opEqual && code_ != opNotEqual;
      out.SetBool(Relation(code_, CompareExprText(text, *textLiteral_, options_, order)));
      return;
    }
  }
  // Both sides are evaluated: AND and OR do not short-circuit.
  left_->Evaluate(out);
  TExpValue right;
  right_->Evaluate(right);
  // The left value is evaluated straight into out, so each branch below receives out as both the
  // left operand and the result.
  if (!TypesAgree(out.Type, right.Type))
    RaiseExprError("The two sides of an operation do not match");
  if (out.Type == etBoolean)
    EvaluateBoolean(out, right, out);
  else if (IsNumericType(out.Type))
    EvaluateNumeric(out, right, out);
  else if (out.Type == etText || out.Type == etMemo)
    EvaluateText(out, right, out);
  else
    RequiredButInvalid("assigned");
}

// Only =, #, AND and OR apply to booleans. An arithmetic operator is reported as needing a number,
// and any other as an invalid assignment.
void TExpOperator::EvaluateBoolean(const TExpValue& left, const TExpValue& right,
                                   TExpValue& out) const {
  switch (code_) {
    case opEqual:
      out.SetBool(left.Bool == right.Bool);
      return;
    case opNotEqual:
      out.SetBool(left.Bool != right.Bool);
      return;
    case opAnd:
      out.SetBool(left.Bool && right.Bool);
      return;
    case opOr:
      out.SetBool(left.Bool || right.Bool);
      return;
    default:
      RequiredButInvalid(IsArithmetic(code_) ? "number" : "assigned");
  }
}

// For relations, the sign of l - r decides the result. With 5 and 3, d is 2, so ">" gives true and
// "=" gives false.
void TExpOperator::EvaluateNumeric(const TExpValue& left, const TExpValue& right,
                                   TExpValue& out) const {
  const double l = left.Num, r = right.Num;
  if (IsRelation(code_)) {
    const double d = l - r;
    // A difference that is not a number (infinities of one sign) satisfies only "#".
    if (d != d)
      out.SetBool(code_ == opNotEqual);
    else
      out.SetBool(Relation(code_, d > 0 ? 1 : (d < 0 ? -1 : 0)));
    return;
  }
  double value;
  switch (code_) {
    case opAdd:
      value = l + r;
      break;
    case opSubtract:
      value = l - r;
      break;
    case opMultiply:
      value = l * r;
      break;
    case opDivide:
      // Division by exactly zero throws EZeroDivide instead of producing an infinity.
      if (r == 0) throw EZeroDivide();
      value = l / r;
      break;
    case opPower:
      value = std::pow(l, r);
      break;
    // RequiredButInvalid never returns, so these cases do not reach the default.
    case opAnd:
    case opOr:
      RequiredButInvalid("boolean");
    default:
      RequiredButInvalid("assigned");
  }
  // An arithmetic result carries the type of the right operand.
  out.SetNumber(value, right.Type);
}

// left is taken by non-const reference because it is also out. The concatenations below build the
// result in place.
void TExpOperator::EvaluateText(TExpValue& left, const TExpValue& right, TExpValue& out) const {
  if (IsRelation(code_)) {
    const bool order = code_ != opEqual && code_ != opNotEqual;
    out.SetBool(Relation(code_, CompareExprText(left.Text, right.Text, options_, order)));
    return;
  }
  switch (code_) {
    case opContained:
      // "$" is true when the left text occurs anywhere in the right text, so an empty left text is
      // always contained.
      out.SetBool(right.Text.find(left.Text) != std::string::npos);
      return;
    case opAdd:
      // The combined length is checked before the strings are joined.
      CheckTextLength(static_cast<double>(left.Text.size()) + right.Text.size(), "+");
      left.Text += right.Text;
      break;
    case opSubtract: {
      // The left text without its trailing spaces, the right text, then spaces up to the
      // length of both operands together.
      const std::size_t total = left.Text.size() + right.Text.size();
      CheckTextLength(static_cast<double>(total), "-");
      std::size_t n = left.Text.size();
      while (n > 0 && left.Text[n - 1] == ' ') --n;
      left.Text.resize(n);
      left.Text += right.Text;
      left.Text.resize(total, ' ');
      break;
    }
    default:
      RequiredButInvalid("assigned");
  }
  // The move happens only when out is a separate value. In Evaluate, out is left and the text is
  // already in place.
  if (&out != &left) out.Text = std::move(left.Text);
  out.Type = etText;
}

std::string TExpOperator::Text() const {
  std::string s;
  if (left_) s = left_->Text() + " ";
  s += OperatorSpelling(code_);
  if (right_) s += " " + right_->Text();
  return s;
}

// Left before right, so names come in the order they are written.
void TExpOperator::CollectFields(std::vector<std::string>& names) const {
  if (left_) left_->CollectFields(names);
  if (right_) right_->CollectFields(names);
}

TExpFunction::TExpFunction(TUserDefFunction* function, std::string name, std::vector<TExpNode> args)
    : function_(function), name_(std::move(name)), args_(std::move(args)) {
  // A call with no arguments has depth 1.
  int deepest = 0;
  for (const auto& a : args_) deepest = std::max(deepest, a->Depth());
  depth_ = 1 + deepest;
}

void TExpFunction::Evaluate(TExpValue& out) const {
  function_->Execute(*this, out);
}

std::string TExpFunction::Text() const {
  std::string s = name_ + "(";
  for (std::size_t i = 0; i < args_.size(); ++i) {
    if (i) s += ", ";
    s += args_[i]->Text();
  }
  return s + ")";
}

void TExpFunction::CollectFields(std::vector<std::string>& names) const {
  for (const auto& a : args_) a->CollectFields(names);
}

// An out-of-range index gives nullptr, which FetchArgument reads as an empty argument.
const TExpBaseObject* TExpFunction::Arg(int index) const {
  if (index < 0 || index >= ArgCount()) return nullptr;
  return args_[static_cast<std::size_t>(index)].get();
}

// A missing argument is given the empty value and then type-checked like any other. The number in
// the message counts from 1. etAny skips the check.
int FetchArgument(const TExpFunction& call, int index, int expected, TExpValue& value) {
  if (const TExpBaseObject* arg = call.Arg(index))
    arg->Evaluate(value);
  else
    value.SetEmpty();
  if (expected != etAny && !TypesAgree(expected, value.Type))
    RaiseExprError("%s needed for Argument %d of %s",
                   {ExpTypeName(expected), std::to_string(index + 1), call.Name()});
  return value.Type;
}

void TExpFieldvar::Evaluate(TExpValue& out) const {
  var_->GetValue(out);
}

void TExpFieldvar::CollectFields(std::vector<std::string>& names) const {
  // Only variables of kind field are collected. Other named values are left out.
  if (var_->VarKind() == kVarKindField) names.push_back(var_->VarName());
}

TExpContainer::TExpContainer(TExpNode inner) : inner_(std::move(inner)) {
  depth_ = 1 + inner_->Depth();
}

// For example, "+12.50" is read as s = "12.50", decimals_ = 2 and value 12.5.
TExpNumLit::TExpNumLit(std::string written) : written_(std::move(written)) {
  std::string_view s = written_;
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  const std::size_t point = s.find('.');
  // Decimals are counted from the text even when the number later proves invalid.
  if (point != std::string_view::npos) decimals_ = static_cast<int>(s.size() - point - 1);
  double v = 0;
  // Digits and points only: from_chars reads them without regard to the process locale.
  const bool onlyDigits =
      !s.empty() && s.find_first_not_of("0123456789.") == std::string_view::npos;
  // A lone "." holds only allowed characters but no digit, so it stays 0.
  if (onlyDigits && s != ".") {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    // A second point, as in "1.2.3", stops the parse early. The end check then rejects it, and the
    // value is 0.
    if (ec != std::errc() || end != s.data() + s.size()) v = 0;
  }
  value_ = negative ? -v : v;
}

}  // namespace hb
