/*
 * Compiles index key expressions against a table's record link and evaluates them on either the
 * current record buffer or its before-image. TIndexRecordSource holds the link, both buffers and
 * optional hooks, and Compile hands each TCompiledKey a reference back to it, so the source must
 * outlive every key it compiles. Each key also works out which record bytes it reads, so a caller
 * can compare those bytes alone to learn whether the key is the same on both images.
 */
#include "dbf/indexexprsource.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

#include "dbf/dbvariant.h"
#include "dbf/exprhandler.h"

namespace hb {
namespace {

class TCompiledKey : public TIndexExpression {
 public:
  TCompiledKey(TIndexRecordSource& source, TExpUserLink* link, const std::string& text)
      : source_(source), handler_(link, text) {
    for (const std::string& name : handler_.FieldNames()) {
      // Keeps only the part after the first dot, so "CUST.NAME" is looked up as "NAME"; a name
      // without a dot is used whole.
      std::string plain = name.substr(name.find('.') == std::string::npos ? 0 : name.find('.') + 1);
      int field = source_.Link().FieldNumber(plain);
      // Names the link does not know (field number 0 or less) are skipped rather than treated as
      // nullable.
      if (field > 0 && source_.Link().FieldNullable(field)) nullable_.push_back(field);
    }
    // Must run after nullable_ is filled, because FindRecordBytes gives up as soon as any nullable
    // field is present.
    FindRecordBytes(text);
  }

  bool UsesNullable() const override { return !nullable_.empty(); }

  bool SameOnBothImages() const override {
    // False here means "cannot tell", not "differs": the byte ranges are unknown or a buffer is
    // missing.
    if (!knownBytes_) return false;
    const char* now = source_.Buffer();
    const char* before = source_.BeforeImage();
    if (!now || !before) return false;
    for (const auto& [offset, length] : bytes_)
      if (std::memcmp(now + offset, before + offset, size_t(length)) != 0) return false;
    return true;
  }

  TIndexValue Evaluate(bool beforeImage) override {
    TDbVariant v;
    TIndexValue out;
    if (beforeImage) {
      // Point the fields at the before-image for this one evaluation.
      source_.Link().SetRecord(source_.BeforeImage());
      try {
        handler_.Evaluate(v);
        // Null is read while the link still points at the before-image, so the flags come from
        // that image too.
        out.Null = AnyNull();
      } catch (...) {
        // The link is pointed back at the current buffer on both the throwing and the normal path,
        // so later evaluations never read the before-image by accident.
        source_.Link().SetRecord(source_.Buffer());
        throw;
      }
      source_.Link().SetRecord(source_.Buffer());
    } else {
      handler_.Evaluate(v);
      out.Null = AnyNull();
    }
    switch (v.Kind()) {
      case TDbVariant::dvText:
      case TDbVariant::dvRaw:
        out.Kind = TIndexValueKind::Text;
        out.Text = v.AsBytes();
        break;
      case TDbVariant::dvNumber:
        out.Kind = TIndexValueKind::Number;
        out.Number = v.AsNumber();
        break;
      case TDbVariant::dvDate:
        out.Kind = TIndexValueKind::Date;
        out.Number = static_cast<double>(v.AsDate());
        break;
      case TDbVariant::dvLogical:
        out.Kind = TIndexValueKind::Logical;
        out.Logical = v.AsLogical();
        break;
      // Any other variant kind leaves out with its default kind and value.
      default:
        break;
    }
    return out;
  }

 private:
  bool AnyNull() const {
    for (int f : nullable_)
      if (source_.Link().FieldIsNull(f)) return true;
    return false;
  }

  // The record bytes the value depends on: the fields it names, and the deletion byte when
  // it may ask DELETED(). Unknown (no comparison) for a field of another table or of
  // another name, and for fields that may be null, whose flags live elsewhere in the record.
  void FindRecordBytes(const std::string& text) {
    if (!nullable_.empty()) return;
    std::vector<std::pair<int, int>> ranges;
    const auto& defs = source_.Link().Fields();
    for (const std::string& name : handler_.FieldNames()) {
      // A qualified name may belong to another table, so the byte ranges stay unknown and
      // knownBytes_ stays false.
      if (name.find('.') != std::string::npos || name.find("->") != std::string::npos) return;
      int field = source_.Link().FieldNumber(name);
      if (field <= 0 || size_t(field) > defs.size()) return;
      const TExpFieldDef& def = defs[size_t(field - 1)];
      ranges.emplace_back(def.Offset, def.Width);
    }
    std::string upper = text;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A plain substring test, so "DELETED" anywhere in the text, even inside a literal, adds the
    // deletion byte; an extra byte only makes the comparison stricter.
    if (upper.find("DELETED") != std::string::npos) ranges.emplace_back(0, 1);
    std::sort(ranges.begin(), ranges.end());
    // A field named twice, as in NAME+NAME, yields one range instead of two.
    ranges.erase(std::unique(ranges.begin(), ranges.end()), ranges.end());
    bytes_ = std::move(ranges);
    knownBytes_ = true;
  }

  TIndexRecordSource& source_;
  TExpHandler handler_;
  std::vector<int> nullable_;  // fields of the expression that may be null
  std::vector<std::pair<int, int>> bytes_;  // offset and length in the record
  bool knownBytes_ = false;
};

}  // namespace

TIndexRecordSource::TIndexRecordSource(TExpRecordLink& link, const char* buffer, const char* before,
                                       TTableHooks hooks)
    : link_(link),
      userLink_(std::make_unique<TExpUserLink>(link)),
      buffer_(buffer),
      before_(before),
      hooks_(std::move(hooks)) {
  // The link reads the current buffer from the start, so a compiled key can be evaluated before
  // any LoadRecord.
  link_.SetRecord(buffer_);
}

TIndexRecordSource::~TIndexRecordSource() = default;

std::unique_ptr<TIndexExpression> TIndexRecordSource::Compile(const std::string& text) {
  return std::make_unique<TCompiledKey>(*this, userLink_.get(), text);
}

void TIndexRecordSource::LoadRecord(uint32_t recNo) {
  if (hooks_.LoadRecord) hooks_.LoadRecord(recNo);
  // The link is pointed at buffer_ again after the hook, so keys read the loaded bytes whatever
  // record the hook left set.
  link_.SetRecord(buffer_);
}

void TIndexRecordSource::ReportStatus(int stat1, int stat2, int stat3) {
  if (hooks_.ReportStatus) hooks_.ReportStatus(stat1, stat2, stat3);
}

void TIndexRecordSource::MarkOwnIndex() {
  if (hooks_.MarkOwnIndex) hooks_.MarkOwnIndex();
}

}  // namespace hb
